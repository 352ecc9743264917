#include "send_commands.h"

#include <iostream>
#include <iterator>
#include <stdexcept>

#include "password_prompt.h"
#include "session.h"

namespace zandrel::cli {
namespace {

constexpr int kDefaultDeletionDays = 7;

// What a list shows of a send: its key material only inside its link.
nlohmann::ordered_json listEntry(const SendView& send, const std::string& link) {
  nlohmann::ordered_json entry = toJson(send);
  entry.erase("keyMaterial");
  entry["link"] = link;
  return entry;
}

int runList(Session& session, const Output& out) {
  session.unlock();
  const auto index = session.store().snapshot().vault;
  SendActions& actions = session.core().sendActions();
  if (out.json()) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const SendView& send : index->vault().sends) entries.push_back(listEntry(send, actions.link(send)));
    std::cout << entries.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return 0;
  }
  for (const SendView& send : index->vault().sends) {
    std::cout << printable(send.name) << '\t' << (send.type == SendType::File ? "file" : "text") << '\t'
              << send.deletionDate << '\t' << send.id << '\t' << actions.link(send) << '\n';
  }
  return 0;
}

// The options of `send create`; the master password, the send's password and the text are read
// from standard input in that order, each only when asked for.
struct CreateOptions {
  SendForm form;
  std::optional<std::filesystem::path> file;
  bool textFromStdin = false;
  bool passwordFromStdin = false;
};

CreateOptions readCreateOptions(Arguments& args, std::int64_t nowMs) {
  CreateOptions options;
  SendForm& form = options.form;
  const auto text = args.value("--text");
  options.textFromStdin = args.flag("--text-stdin");
  if (const auto file = args.value("--file")) options.file = std::filesystem::path(*file);
  if ((text ? 1 : 0) + (options.textFromStdin ? 1 : 0) + (options.file ? 1 : 0) != 1)
    throw UsageError("send create needs exactly one of --text, --text-stdin and --file");
  form.type = options.file ? SendType::File : SendType::Text;
  form.text = text.value_or("");
  if (options.file) form.fileName = options.file->filename().string();
  form.name = args.value("--name").value_or(options.file ? *form.fileName : "");
  const auto deletionDays = args.integer("--deletion-days", 1, 31);
  form.deletionDate = sendDateAfterDays(nowMs, static_cast<int>(deletionDays.value_or(kDefaultDeletionDays)));
  if (const auto days = args.integer("--expiration-days", 1, 31))
    form.expirationDate = sendDateAfterDays(nowMs, static_cast<int>(*days));
  form.maxAccessCount = args.integer("--max-access", 1, 2147483647);
  options.passwordFromStdin = args.flag("--password-stdin");
  form.hideEmail = args.flag("--hide-email");
  form.hidden = args.flag("--hidden");
  args.expectNoMore();
  if (!options.file && !options.textFromStdin && form.text.empty()) throw UsageError("--text must not be empty");
  return options;
}

int runCreate(Session& session, Arguments& args, const Output& out) {
  CreateOptions options = readCreateOptions(args, session.store().clock().nowMs());
  session.unlock();
  if (options.passwordFromStdin) options.form.password = readSecret("Send password: ");
  if (options.textFromStdin) {
    options.form.text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    if (options.form.text.empty()) throw std::runtime_error("Text is required.");
  }
  if (options.form.name.empty()) throw UsageError("send create needs --name");
  SendActions& actions = session.core().sendActions();
  const SendView saved = actions.saveSend(options.form, options.file);
  const std::string link = actions.link(saved);
  out.emit({{"id", saved.id}, {"link", link}}, link);
  return 0;
}

// The send with that id, as the vault holds it.
const SendView& storedSend(const VaultData& vault, const std::string& id) {
  for (const SendView& send : vault.sends) {
    if (send.id == id) return send;
  }
  throw std::runtime_error("Send not found");
}

}  // namespace

int runSend(Arguments& args, const Output& out) {
  const std::string action = args.requirePositional("what to do (list, create, delete or remove-password)");
  Session session(args);
  if (action == "list") {
    args.expectNoMore();
    return runList(session, out);
  }
  if (action == "create") return runCreate(session, args, out);
  if (action != "delete" && action != "remove-password") throw UsageError("unknown send command \"" + action + "\"");
  const std::string id = args.requirePositional("the send's id");
  args.expectNoMore();
  session.unlock();
  const auto index = session.store().snapshot().vault;
  const SendView& send = storedSend(index->vault(), id);
  if (action == "delete") {
    session.core().sendActions().deleteSend(send.id);
  } else {
    session.core().sendActions().removeSendPassword(send.id);
  }
  return 0;
}

}  // namespace zandrel::cli
