// zandrel-demo-seed --server URL --email E --password P [--fast-kdf] [--extra-logins N] [--with-user-key]
// Fills a new account with the demo vault and prints its manifest (JSON) on standard output.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "demo_vault.h"

namespace {

// Turns the command line into seed options, runs the seeding once and prints the resulting
// manifest. Parsing and seeding fail separately: a bad command line exits with 2 and shows the
// usage, while a failed seeding exits with 1 and shows only the error. Errors go to standard
// error, so standard output carries nothing but JSON.
constexpr std::string_view kUsage =
    "usage: zandrel-demo-seed --server URL --email E --password P [--fast-kdf] [--extra-logins N] [--with-user-key]\n";

zandrel::demo::SeedOptions parseOptions(int argc, char** argv) {
  zandrel::demo::SeedOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Flags take no value, so they must be handled before the step below consumes the next
    // argument.
    if (name == "--fast-kdf" || name == "--with-user-key") {
      (name == "--fast-kdf" ? options.fastKdf : options.withUserKey) = true;
      continue;
    }
    if (i + 1 >= argc) throw std::invalid_argument("missing value for " + std::string(name));
    const std::string value = argv[++i];
    if (name == "--server") {
      options.serverUrl = value;
    } else if (name == "--email") {
      options.email = value;
    } else if (name == "--password") {
      options.password = value;
    } else if (name == "--extra-logins") {
      std::size_t used = 0;
      // stoi stops at the first non-digit after the number, so "12x" gives 12 with used = 2, and
      // the comparison with the length 3 rejects it. Text without a number, or one too big for
      // int, makes stoi itself throw, which main reports the same way.
      options.extraLogins = std::stoi(value, &used);
      if (used != value.size() || options.extraLogins < 0)
        throw std::invalid_argument("invalid --extra-logins " + value);
    } else {
      throw std::invalid_argument("unknown option " + std::string(name));
    }
  }
  // An empty value counts as missing, so --email "" is refused too.
  if (options.serverUrl.empty() || options.email.empty() || options.password.empty()) {
    throw std::invalid_argument("--server, --email and --password are required");
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  zandrel::demo::SeedOptions options;
  try {
    options = parseOptions(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "zandrel-demo-seed: " << error.what() << "\n" << kUsage;
    return 2;
  }
  try {
    // The manifest is complete before anything is written, so an exception from seeding leaves
    // standard output empty.
    std::cout << zandrel::demo::seedDemoVault(options).dump(2) << std::endl;
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "zandrel-demo-seed: " << error.what() << "\n";
    return 1;
  }
}
