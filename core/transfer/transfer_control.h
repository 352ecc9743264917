#pragma once
// What a long import or export tells its front end while it runs (which step, how far) and how
// the user stops it. The work runs on a worker thread, possibly spread over several; the front end
// reads progress from its listener and may cancel from any thread. Cancelling is honoured only
// before anything leaves the device: once an upload has started it runs to its end.
#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zandrel {

namespace transfer_step {
inline constexpr std::string_view Reading = "reading";
inline constexpr std::string_view DerivingKey = "derivingKey";
inline constexpr std::string_view Encrypting = "encrypting";
inline constexpr std::string_view Writing = "writing";
inline constexpr std::string_view Uploading = "uploading";
inline constexpr std::string_view Syncing = "syncing";
}  // namespace transfer_step

struct TransferProgress {
  std::string_view step;
  std::size_t done = 0;
  std::size_t total = 0;  // 0 when the step's size is not known
};

// What the user reads, in the window and on the terminal: "Encrypting 40%"; a step of unknown
// size has no percentage.
std::string progressText(const TransferProgress& progress);

class TransferCancelled : public std::runtime_error {
 public:
  TransferCancelled() : std::runtime_error("Cancelled") {}
};

class TransferControl {
 public:
  using Listener = std::function<void(const TransferProgress&)>;

  explicit TransferControl(Listener listener = {}) : listener_(std::move(listener)) {}

  void cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_; }

  // Throws TransferCancelled once cancelled; tells the listener of a new step and of every
  // further percent, so a million small steps do not flood a window with events.
  void checkpoint(std::string_view step, std::size_t done, std::size_t total);
  // Starts a step that cannot be cancelled any more (an upload, the sync after it).
  void announce(std::string_view step);

 private:
  void report(const TransferProgress& progress);

  Listener listener_;
  std::atomic<bool> cancelled_{false};
  std::mutex reportMutex_;
  std::string_view lastStep_;
  std::size_t lastPercent_ = 0;
};

// For the pure functions, which may run without anyone watching.
inline void checkpoint(TransferControl* control, std::string_view step, std::size_t done, std::size_t total) {
  if (control) control->checkpoint(step, done, total);
}

}  // namespace zandrel
