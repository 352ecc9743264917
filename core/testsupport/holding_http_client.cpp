/*
 * Forwards requests and records each answer, parking at most the one request that matches the
 * current hold. The sending thread and the test thread share the hold and the answer list under
 * one mutex, and wake each other through one condition variable.
 */
#include "testsupport/holding_http_client.h"

#include <algorithm>

#include "testsupport/recording_http_client.h"

namespace zandrel::test {

HttpResponse HoldingHttpClient::send(const HttpRequest& request) {
  // Claimed before forwarding, so of two matching requests in flight only the first is held.
  const bool held = takeHold(request);
  // Runs without the lock, so other requests and the test's own calls are not blocked meanwhile.
  HttpResponse response = inner_.send(request);
  std::unique_lock lock(mutex_);
  answered_.emplace_back(request.method, std::string(pathOf(request.url)));
  if (held) hold_->answered = true;
  changed_.notify_all();
  if (!held) return response;
  changed_.wait(lock, [&] { return hold_->released; });
  hold_.reset();
  return response;
}

bool HoldingHttpClient::takeHold(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  if (!hold_ || hold_->taken || request.method != hold_->method) return false;
  hold_->taken = pathOf(request.url).starts_with(hold_->pathPrefix);
  return hold_->taken;
}

void HoldingHttpClient::holdNext(std::string method, std::string pathPrefix) {
  std::lock_guard lock(mutex_);
  // Replaces any earlier hold, so the previous held request must have returned first.
  hold_.emplace();
  hold_->method = std::move(method);
  hold_->pathPrefix = std::move(pathPrefix);
}

void HoldingHttpClient::waitUntilHeld() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return hold_ && hold_->answered; });
}

void HoldingHttpClient::release() {
  std::lock_guard lock(mutex_);
  if (hold_) hold_->released = true;
  changed_.notify_all();
}

void HoldingHttpClient::waitUntilAnswered(const std::string& method, const std::string& pathPrefix) {
  std::unique_lock lock(mutex_);
  // Answers are never removed from the list, so one that came before this call also counts.
  changed_.wait(lock, [&] {
    return std::any_of(answered_.begin(), answered_.end(), [&](const auto& answer) {
      return answer.first == method && answer.second.starts_with(pathPrefix);
    });
  });
}

}  // namespace zandrel::test
