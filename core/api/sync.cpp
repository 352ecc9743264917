#include "api/sync.h"

namespace zandrel::api {

std::string fetchSync(ApiClient& client) {
  RequestOptions options;
  options.maxAnswerBytes = kSyncAnswerLimit;  // the whole vault comes in this one answer
  return client.requestText("GET", "/api/sync?excludeDomains=true", std::move(options));
}

}  // namespace zandrel::api
