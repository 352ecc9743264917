/*
 * Stores, reads and clears passwords through libsecret, turning its asynchronous calls into
 * blocking ones with a deadline. Each operation creates a DeadlineCall, starts the libsecret call
 * with its cancellable and onReady, and hands the result of wait to the matching finish function.
 * The DeadlineCall has to come first, because a completion is delivered to the main context that
 * was the thread's default when the call started. Errors leave through fail as SecretStoreError.
 */
#include "platform/libsecret_secret_store.h"

#include <libsecret/secret.h>

#include <memory>

namespace zandrel {

namespace {

const SecretSchema* schema() {
  // The entry with a null name ends the attribute list. data() serves as a C string only because
  // SCHEMA_NAME views a whole literal.
  static const SecretSchema value = {LibsecretSecretStore::SCHEMA_NAME.data(),
                                     SECRET_SCHEMA_NONE,
                                     {
                                         {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                     },
                                     0,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};
  return &value;
}

struct ErrorDeleter {
  void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorDeleter>;

// Runs one asynchronous libsecret call on a private main context of the calling thread and waits
// for it, cancelling it when the deadline passes. Cancelled calls still finish (with a cancelled
// error), so nothing outlives this object.
class DeadlineCall {
 public:
  explicit DeadlineCall(std::chrono::milliseconds timeout)
      : context_(g_main_context_new()), cancellable_(g_cancellable_new()) {
    // Makes completions arrive on this private context, which wait runs. The destructor has to pop
    // it on the same thread.
    g_main_context_push_thread_default(context_);
    timer_ = g_timeout_source_new(static_cast<guint>(timeout.count()));
    g_source_set_callback(timer_, &DeadlineCall::onDeadline, this, nullptr);
    g_source_attach(timer_, context_);
  }
  ~DeadlineCall() {
    // Destroying the timer stops onDeadline from firing; the unref then drops the reference held
    // since its creation.
    g_source_destroy(timer_);
    g_source_unref(timer_);
    if (result_) g_object_unref(result_);
    g_object_unref(cancellable_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  // The timer and the pending call hold this object's address, so it must stay in one place.
  DeadlineCall(const DeadlineCall&) = delete;
  DeadlineCall& operator=(const DeadlineCall&) = delete;

  GCancellable* cancellable() const { return cancellable_; }
  static void onReady(GObject*, GAsyncResult* result, gpointer self) {
    // The result is only lent for the length of the callback; the extra reference keeps it for the
    // finish function until the destructor drops it.
    static_cast<DeadlineCall*>(self)->result_ = G_ASYNC_RESULT(g_object_ref(result));
  }

  // The deadline does not end this loop by itself: onDeadline only cancels, and the loop stops
  // once the cancelled call reports through onReady.
  GAsyncResult* wait() {
    while (!result_) g_main_context_iteration(context_, TRUE);
    return result_;
  }

  // The timeout is checked first, as the error would then only say the call was cancelled. Taking
  // ownership frees the GError while the exception leaves.
  [[noreturn]] void fail(ErrorPtr error) const {
    if (timedOut_) throw SecretStoreError("The secret store did not answer in time");
    throw SecretStoreError(std::string("The secret store is not available: ") +
                           (error ? error->message : "unknown error"));
  }

 private:
  static gboolean onDeadline(gpointer self) {
    auto* call = static_cast<DeadlineCall*>(self);
    call->timedOut_ = true;
    g_cancellable_cancel(call->cancellable_);
    return G_SOURCE_REMOVE;
  }

  GMainContext* context_;
  GCancellable* cancellable_;
  GSource* timer_ = nullptr;
  GAsyncResult* result_ = nullptr;
  bool timedOut_ = false;
};

}  // namespace

LibsecretSecretStore::LibsecretSecretStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

void LibsecretSecretStore::put(const SecretId& id, std::string_view value) {
  const std::string label = "Zandrel " + id.kind + " (" + id.account + ")";
  // libsecret needs a null-terminated string, which a string_view does not promise.
  const SecureString text(value);
  DeadlineCall call(timeout_);
  secret_password_store(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), call.cancellable(),
                        &DeadlineCall::onReady, &call, "kind", id.kind.c_str(), "account", id.account.c_str(), nullptr);
  GError* error = nullptr;
  if (!secret_password_store_finish(call.wait(), &error)) call.fail(ErrorPtr(error));
}

std::optional<SecureString> LibsecretSecretStore::get(const SecretId& id) {
  DeadlineCall call(timeout_);
  secret_password_lookup(schema(), call.cancellable(), &DeadlineCall::onReady, &call, "kind", id.kind.c_str(),
                         "account", id.account.c_str(), nullptr);
  GError* error = nullptr;
  gchar* found = secret_password_lookup_finish(call.wait(), &error);
  // A null result can mean a failure or no such entry, so the error has to be looked at first.
  if (error) call.fail(ErrorPtr(error));
  if (!found) return std::nullopt;
  SecureString value(found);
  secret_password_free(found);  // wipes libsecret's copy
  return value;
}

void LibsecretSecretStore::remove(const SecretId& id) {
  DeadlineCall call(timeout_);
  secret_password_clear(schema(), call.cancellable(), &DeadlineCall::onReady, &call, "kind", id.kind.c_str(), "account",
                        id.account.c_str(), nullptr);
  GError* error = nullptr;
  // False without an error means there was nothing to remove.
  secret_password_clear_finish(call.wait(), &error);
  if (error) call.fail(ErrorPtr(error));
}

}  // namespace zandrel
