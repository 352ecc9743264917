/*
 * Keeps commands by name and takes each call through lookup, argument check and handler. dispatch
 * refuses unknown names and unfit arguments itself, so a handler only sees arguments its schema
 * accepts. Immediate handlers go through answerWith, on the calling thread or on a worker, while
 * deferred ones receive the reply and answer it themselves.
 */
#include "bridge/command_table.h"

#include <exception>
#include <stdexcept>

#include "worker_pool.h"

namespace zandrel::host {

namespace {

void answerWith(const CommandHandler& handler, const nlohmann::json& args, const ReplyPtr& reply) {
  try {
    reply->resolve(handler(args));
  } catch (const std::exception& error) {
    reply->reject(error.what());
  } catch (...) {
    // Anything thrown that is not a std::exception carries no text to pass on, so the page gets a
    // fixed one.
    reply->reject("Command failed");
  }
}

}  // namespace

CommandTable::CommandTable(WorkerPool& workers) : workers_(workers) {}

void CommandTable::add(std::string name, Command command) {
  // The name is copied, not moved, because the error below still needs it. On a duplicate, emplace
  // leaves the first registration in place.
  const auto [_, inserted] = commands_.emplace(name, std::move(command));
  if (!inserted) throw std::logic_error("Command registered twice: " + name);
}

void CommandTable::addOnUiThread(std::string name, ArgSchema schema, CommandHandler handler) {
  add(std::move(name), {std::move(schema), ImmediateCommand{RunsOn::UiThread, std::move(handler)}});
}

void CommandTable::addOnWorker(std::string name, ArgSchema schema, CommandHandler handler) {
  add(std::move(name), {std::move(schema), ImmediateCommand{RunsOn::Worker, std::move(handler)}});
}

void CommandTable::addDeferred(std::string name, ArgSchema schema, DeferredCommandHandler handler) {
  add(std::move(name), {std::move(schema), std::move(handler)});
}

bool CommandTable::contains(std::string_view name) const { return commands_.find(name) != commands_.end(); }

void CommandTable::dispatch(std::string_view name, const nlohmann::json& args, const ReplyPtr& reply) const {
  const auto found = commands_.find(name);
  if (found == commands_.end()) {
    reply->reject("Command " + std::string(name) + " not allowed by ACL");
    return;
  }
  const Command& command = found->second;
  if (auto problem = findArgsProblem(name, command.schema, args)) {
    reply->reject(*problem);
    return;
  }
  if (const auto* deferred = std::get_if<DeferredCommandHandler>(&command.handler)) {
    try {
      (*deferred)(args, reply);
    } catch (const std::exception& error) {
      // Covers a handler that throws while starting its work. If it had already answered,
      // CommandReply's contract makes this a no-op.
      reply->reject(error.what());
    }
    return;
  }
  const auto& immediate = std::get<ImmediateCommand>(command.handler);
  if (immediate.runsOn == RunsOn::UiThread) {
    answerWith(immediate.handler, args, reply);
    return;
  }
  // The job holds its own copies of the handler, arguments and reply, since args belongs to the
  // caller and may be gone by the time a worker runs it.
  workers_.submit([handler = immediate.handler, args, reply] { answerWith(handler, args, reply); });
}

}  // namespace zandrel::host
