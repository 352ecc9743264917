/*
 * Receives script messages from WebKit, hands them to the command table and sends each answer back
 * through the message's own reply object. onMessage wraps that object first, then checks the shown
 * page, parses the text and dispatches, so refusals travel the same path as answers.
 * ScriptMessageReply takes the first answer and delivers it on the UI thread, whichever thread
 * produced it.
 */
#include "bridge/script_bridge.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "ui_thread.h"

namespace zandrel::host {

namespace {

// Answers one page call. WebKit requires the answer value to be made in the JavaScript context of
// the incoming message, and every WebKit call to happen on the UI thread, so both references are
// kept until the answer is sent from there.
class ScriptMessageReply final : public CommandReply {
 public:
  ScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}

  ~ScriptMessageReply() override {
    // No lock is needed: the last shared owner is gone, so no other thread can still be answering.
    if (!answered_) send(Answer{false, "Command ended without an answer"}, reply_, context_);
  }

  void resolve(const nlohmann::json& value) override { answer({true, value.dump()}); }
  void reject(const std::string& message) override { answer({false, message}); }

 private:
  struct Answer {
    bool ok;
    std::string text;
  };

  void answer(Answer result) {
    {
      // Of two threads answering at once, only one gets past the flag, so the references are
      // handed to send a single time. The lock is released before sending, which may deliver right
      // here.
      std::lock_guard lock(mutex_);
      if (answered_) return;
      answered_ = true;
    }
    send(std::move(result), reply_, context_);
  }

  // Takes over both references; drops them on the UI thread after answering.
  static void send(Answer result, WebKitScriptMessageReply* reply, JSCContext* context) {
    // Captures the result and the two pointers but not the reply object, which may already be
    // destroyed when the UI thread runs this.
    auto deliver = [result = std::move(result), reply, context] {
      if (result.ok) {
        JSCValue* value = jsc_value_new_string(context, result.text.c_str());
        webkit_script_message_reply_return_value(reply, value);
        g_object_unref(value);
      } else {
        webkit_script_message_reply_return_error_message(reply, result.text.c_str());
      }
      webkit_script_message_reply_unref(reply);
      g_object_unref(context);
    };
    if (isUiThread()) {
      deliver();
    } else {
      runOnUiThread(std::move(deliver));
    }
  }

  std::mutex mutex_;
  bool answered_ = false;
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

struct CommandCall {
  std::string command;
  nlohmann::json args;
};

// The page sends {"command": name, "args": {...}} as JSON text.
std::optional<CommandCall> parseCall(JSCValue* message) {
  if (!jsc_value_is_string(message)) return std::nullopt;
  char* text = jsc_value_to_string(message);
  const std::size_t length = text != nullptr ? std::strlen(text) : 0;
  // With exceptions off, text that is not JSON gives a discarded value, which the is_object check
  // below turns away.
  nlohmann::json call = nlohmann::json::parse(text, text + length, nullptr, false);
  // Arguments may carry passwords; leave no copy of the raw text behind.
  if (text != nullptr) explicit_bzero(text, length);
  g_free(text);
  if (!call.is_object()) return std::nullopt;
  const auto command = call.find("command");
  if (command == call.end() || !command->is_string()) return std::nullopt;
  const auto args = call.find("args");
  // A call without args gets an empty object, so commands with no required arguments work. Args of
  // another shape, such as an array, pass through here and are refused by findArgsProblem.
  return CommandCall{command->get<std::string>(), args == call.end() ? nlohmann::json::object() : std::move(*args)};
}

}  // namespace

ScriptBridge::ScriptBridge(WebKitUserContentManager* contentManager, const CommandTable& commands,
                           std::function<bool()> isAppPageShown)
    : contentManager_(WEBKIT_USER_CONTENT_MANAGER(g_object_ref(contentManager))),
      commands_(commands),
      isAppPageShown_(std::move(isAppPageShown)) {
  // The detail after "::" limits the signal to messages posted to this one handler name.
  const std::string signal = std::string("script-message-with-reply-received::") + kBridgeHandlerName;
  // Connected before the handler is registered, so no message can arrive while nothing listens.
  signalId_ = g_signal_connect(contentManager_, signal.c_str(), G_CALLBACK(onMessage), this);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(contentManager_, kBridgeHandlerName,
                                                                              nullptr)) {
    throw std::runtime_error("Could not register the command bridge");
  }
}

ScriptBridge::~ScriptBridge() {
  webkit_user_content_manager_unregister_script_message_handler(contentManager_, kBridgeHandlerName);
  // onMessage receives the bridge as a raw pointer, and the content manager may outlive the bridge
  // through other references, so the connection has to end here.
  g_signal_handler_disconnect(contentManager_, signalId_);
  g_object_unref(contentManager_);
}

gboolean ScriptBridge::onMessage(WebKitUserContentManager* /*manager*/, JSCValue* message,
                                 WebKitScriptMessageReply* webkitReply, gpointer self) {
  auto* bridge = static_cast<ScriptBridge*>(self);
  auto reply = std::make_shared<ScriptMessageReply>(webkitReply, jsc_value_get_context(message));
  // Checked on each message and before parsing, because the view can show another page later on.
  if (!bridge->isAppPageShown_()) {
    reply->reject("Commands may only be called by the application page");
    return TRUE;
  }
  auto call = parseCall(message);
  if (!call) {
    reply->reject("Malformed command call");
    return TRUE;
  }
  bridge->commands_.dispatch(call->command, call->args, reply);
  // TRUE tells WebKit the message is handled. The answer may still come later, through the
  // reference the reply holds.
  return TRUE;
}

}  // namespace zandrel::host
