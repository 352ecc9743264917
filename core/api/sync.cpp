#include "api/sync.h"

namespace zandrel::api {

std::string fetchSync(ApiClient& client) { return client.requestText("GET", "/api/sync?excludeDomains=true"); }

}  // namespace zandrel::api
