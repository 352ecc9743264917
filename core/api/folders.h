#pragma once
// Folder endpoints; `encryptedName` is the folder name as an EncString text under the user key.
// Answers are the folder records (`id`, `name`, `revisionDate`).
#include <string_view>

#include "api/api_client.h"

namespace zandrel::api {

Json createFolder(ApiClient& client, std::string_view encryptedName);
Json updateFolder(ApiClient& client, std::string_view id, std::string_view encryptedName);
void deleteFolder(ApiClient& client, std::string_view id);

}  // namespace zandrel::api
