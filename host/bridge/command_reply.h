#pragma once
// The one answer to one command call. Either method may be called from any thread, once; later
// calls are ignored. A reply dropped without an answer rejects the call, so the page's promise
// never hangs.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace zandrel::host {

class CommandReply {
 public:
  virtual ~CommandReply() = default;
  virtual void resolve(const nlohmann::json& value) = 0;
  virtual void reject(const std::string& message) = 0;
};

using ReplyPtr = std::shared_ptr<CommandReply>;

}  // namespace zandrel::host
