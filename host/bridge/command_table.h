#pragma once
// The one list of commands the window may call; a name outside it is refused. Adding a command is
// one line: a name, the shape of its arguments and a handler. A handler answers with a JSON value
// or throws; the exception's text is the rejection message the page sees.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "bridge/arg_schema.h"
#include "bridge/command_reply.h"

namespace zandrel::host {

class WorkerPool;

using CommandHandler = std::function<nlohmann::json(const nlohmann::json& args)>;
// For actions that finish through their own callback (store actions): answer via `reply` later,
// from any thread.
using DeferredCommandHandler = std::function<void(const nlohmann::json& args, ReplyPtr reply)>;

class CommandTable {
 public:
  explicit CommandTable(WorkerPool& workers);

  // Quick work that needs no waiting; runs on the UI thread.
  void addOnUiThread(std::string name, ArgSchema schema, CommandHandler handler);
  // Work that waits (network, disk, the user); runs on a worker, answers on the UI thread.
  void addOnWorker(std::string name, ArgSchema schema, CommandHandler handler);
  // Starts on the UI thread and answers whenever its callback fires.
  void addDeferred(std::string name, ArgSchema schema, DeferredCommandHandler handler);

  bool contains(std::string_view name) const;

  // Called on the UI thread for each call from the page; always answers `reply` exactly once.
  void dispatch(std::string_view name, const nlohmann::json& args, const ReplyPtr& reply) const;

 private:
  enum class RunsOn { UiThread, Worker };
  struct ImmediateCommand {
    RunsOn runsOn;
    CommandHandler handler;
  };
  struct Command {
    ArgSchema schema;
    std::variant<ImmediateCommand, DeferredCommandHandler> handler;
  };

  void add(std::string name, Command command);

  WorkerPool& workers_;
  std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace zandrel::host
