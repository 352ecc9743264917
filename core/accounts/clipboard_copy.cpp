/*
 * Puts a value on the clipboard and remembers it, so that a timer, a lock or the removal of an
 * account can take it off again. Each of these ends in clearIfStillOurs, which clears only when
 * the clipboard does not hold something else. The timer and the remembered value are shared under
 * timerMutex_.
 */
#include "accounts/clipboard_copy.h"

#include <chrono>
#include <stdexcept>

namespace zandrel {

ClipboardCopy::ClipboardCopy(AppStore& store, Clipboard& clipboard) : store_(store), clipboard_(clipboard) {
  store_.addLifecycleListener(*this);
}

void ClipboardCopy::copy(std::string_view text, const std::optional<std::string>& label) {
  try {
    clipboard_.writeText(text);
  } catch (const std::exception&) {
    // A failed copy leaves the earlier value and its timer as they were.
    store_.toast("Could not copy to clipboard", "error");
    return;
  }
  store_.toast(label ? *label + " copied" : "Copied");

  int clearAfter = store_.snapshot().settings.clearClipboard();
  Scheduler& scheduler = store_.scheduler();
  std::lock_guard lock(timerMutex_);
  lastCopied_ = SecureString(text);
  // Each copy restarts the countdown: with 30 seconds set, copies at 0 and at 20 are cleared at
  // 50, not at 30.
  if (clearTimer_) scheduler.cancel(*clearTimer_);
  clearTimer_.reset();
  // No timer then, but the value stays remembered, so lock and logout still clear it.
  if (clearAfter <= 0) return;
  clearTimer_ = scheduler.after(std::chrono::seconds(clearAfter), [this] { clearIfStillOurs(); });
}

void ClipboardCopy::clearIfStillOurs() {
  std::optional<SecureString> copied;
  {
    std::lock_guard lock(timerMutex_);
    if (clearTimer_) store_.scheduler().cancel(*clearTimer_);
    clearTimer_.reset();
    // The swap empties lastCopied_, so a second call finds nothing to clear.
    copied.swap(lastCopied_);
  }
  if (copied) clearIfStill(*copied);
}

// Something the user copied since then is left alone.
void ClipboardCopy::clearIfStill(const SecureString& copied) {
  auto current = clipboard_.readText();
  // When the clipboard gives no value to compare, it is cleared all the same.
  if (current && *current != copied) return;
  try {
    clipboard_.writeText("");
  } catch (const std::exception& error) {
    store_.diagnostic(std::string("Could not clear the clipboard: ") + error.what());
  }
}

}  // namespace zandrel
