#include "testsupport/holding_http_client.h"

#include "testsupport/recording_http_client.h"

namespace zandrel::test {

HttpResponse HoldingHttpClient::send(const HttpRequest& request) {
  const bool held = takeHold(request);
  HttpResponse response = inner_.send(request);
  if (!held) return response;
  std::unique_lock lock(mutex_);
  hold_->answered = true;
  changed_.notify_all();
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

}  // namespace zandrel::test
