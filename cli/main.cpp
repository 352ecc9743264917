// zandrel-cli: the terminal front end on the core library. Each command is one row of the table
// below; adding a command means writing its run function and adding its row.
#include <array>
#include <iostream>
#include <string_view>

#include "account_commands.h"
#include "commands.h"
#include "item_commands.h"
#include "platform/process_hardening.h"
#include "send_commands.h"
#include "transfer_commands.h"
#include "vault_commands.h"

namespace zandrel::cli {
namespace {

struct Command {
  std::string_view name;
  std::string_view usage;  // the lines of --help after "zandrel-cli "
  int (*run)(Arguments&, const Output&);
};

constexpr std::array kCommands = {
    Command{"generate",
            "generate password [--length N] [--uppercase|--no-uppercase] [--lowercase|--no-lowercase]\n"
            "                    [--numbers|--no-numbers] [--special|--no-special] [--min-numbers N]\n"
            "                    [--min-special N] [--avoid-ambiguous] [--count N]\n"
            "  generate passphrase [--words N] [--separator S] [--capitalize] [--include-number] [--count N]\n"
            "  generate username [--type word|subaddress|catchall] [--email E] [--domain D] [--capitalize]\n"
            "                    [--include-number] [--count N]",
            runGenerate},
    Command{"totp",
            "totp [KEY] [--at UNIX_MS]             the one-time code and the seconds it has left; without KEY\n"
            "                                        the key is read from the terminal or stdin",
            runTotp},
    Command{"strength",
            "strength [PASSWORD] [--input TEXT]... score, label and bits of a password; without PASSWORD\n"
            "                                        it is read from the terminal or stdin",
            runStrength},
    Command{"ssh-keygen",
            "ssh-keygen [--comment C]              a new Ed25519 key: private key, public key, fingerprint",
            runSshKeygen},
    Command{"ssh-fingerprint", "ssh-fingerprint 'PUBLIC KEY TEXT'      the SHA-256 fingerprint of a public key",
            runSshFingerprint},
    Command{"login",
            "login --email E [--server URL] [--provider N] [--remember]\n"
            "                                        sign in; the master password and a two-step code are read\n"
            "                                        from the terminal or as lines of stdin",
            runLogin},
    Command{"logout", "logout                                remove the signed-in account from this device", runLogout},
    Command{"sync", "sync                                  fetch the vault from the server", runSync},
    Command{"status", "status                                the signed-in account, its server and last sync",
            runStatus},
    Command{"list",
            "list [--search TEXT] [--filter F]     the vault's items (F: all, favorites, totp, trash, type:N,\n"
            "                                        folder:ID|none, collection:ID, org:ID|mine)",
            runList},
    Command{"get",
            "get ID_OR_NAME password|username|totp|notes|item\n"
            "                                        one value of an item, or the whole item",
            runGet},
    Command{"create",
            "create                                a new item from the JSON on stdin (the shape of get ID item\n"
            "                                        --json, id ignored); prints its id",
            runCreate},
    Command{"edit",
            "edit ID                               replace the item's content with the JSON on stdin; members\n"
            "                                        left out keep their value",
            runEdit},
    Command{"delete", "delete ID [--permanent]               move the item to the trash, or delete it for good",
            runDelete},
    Command{"restore", "restore ID                            bring the item back from the trash", runRestore},
    Command{"send",
            "send list                             the sends with their links\n"
            "  send create --text TEXT|--text-stdin|--file PATH [--name N] [--deletion-days D]\n"
            "              [--expiration-days D] [--max-access N] [--password-stdin] [--hide-email] [--hidden]\n"
            "                                        share a text or a file; prints its link (D: 1 to 31,\n"
            "                                        deletion 7 when not given; the send password and the text\n"
            "                                        follow the master password on stdin)\n"
            "  send delete ID                        delete a send\n"
            "  send remove-password ID               let anyone with the link open the send",
            runSend},
    Command{"export",
            "export --format json|csv|encrypted_json [--password-protected] [--output FILE] [--force]\n"
            "                                        the vault to a file (default: its usual name here); asks\n"
            "                                        for the master password, and the file password when protected",
            runExport},
    Command{"import",
            "import --format FORMAT FILE [--folder NAME] [--yes]\n"
            "                                        new items from a file (FORMAT: quorvathjson, quorvathcsv,\n"
            "                                        chromecsv, firefoxcsv, genericcsv), all into folder NAME if\n"
            "                                        given; asks before it uploads unless --yes",
            runImport},
};

void printUsage(std::ostream& stream) {
  stream << "usage: zandrel-cli <command> [options]\n\ncommands:\n";
  for (const Command& command : kCommands) stream << "  " << command.usage << "\n";
  stream << "\noptions of every command:\n"
            "  --json   print one JSON object per value, one per line\n"
            "  --help   print this text\n"
            "  --version   print the version\n"
            "options of the account and vault commands:\n"
            "  --data-dir DIR   where the signed-in state is kept (default: the application's)\n"
            "  --ca-file PATH   a PEM file of certificate authorities to trust for the server as well as\n"
            "                   the system's (default: the one set in the window's server dialog)\n"
            "  the master password, when asked for on stdin, is its first line; create and edit read the\n"
            "  item after it, export the file password, import the file password (when the file needs\n"
            "  one) and then the answer to its question\n";
}

const Command* findCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

int run(Arguments& args) {
  if (args.flag("--help")) {
    printUsage(std::cout);
    return 0;
  }
  if (args.flag("--version")) {
    std::cout << "zandrel-cli " << ZANDREL_VERSION << "\n";
    return 0;
  }
  const Output out(args.flag("--json"));
  const std::string name = args.requireFirst("command");
  const Command* command = findCommand(name);
  if (!command) throw UsageError("unknown command \"" + name + "\"");
  return command->run(args, out);
}

}  // namespace
}  // namespace zandrel::cli

int main(int argc, char** argv) {
  // Signed-in commands hold the user key and decrypted items, like the window does.
  zandrel::disableCoreDumpsAndTracing();
  using namespace zandrel::cli;
  constexpr int kFailure = 1;
  constexpr int kUsageFailure = 2;
  try {
    Arguments args(std::vector<std::string>(argv + 1, argv + argc));
    return run(args);
  } catch (const UsageError& error) {
    std::cerr << "zandrel-cli: " << error.what() << "\nTry 'zandrel-cli --help'.\n";
    return kUsageFailure;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return kFailure;
  }
}
