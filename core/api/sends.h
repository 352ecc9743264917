#pragma once
// Send endpoints; `sendRequest` is the encrypted send body the sends module builds. Answers are
// the send records as the server returns them.
#include <cstdint>
#include <string_view>

#include "api/api_client.h"

namespace zandrel::api {

Json createSend(ApiClient& client, const Json& sendRequest);
Json updateSend(ApiClient& client, std::string_view id, const Json& sendRequest);
void deleteSend(ApiClient& client, std::string_view id);
Json removeSendPassword(ApiClient& client, std::string_view id);
// Announces a file send (the request followed by `fileLength`); the answer's `sendResponse`
// carries the send `id` and `file.id` the bytes go to.
Json announceFileSend(ApiClient& client, const Json& sendRequest, std::uint64_t encryptedFileLength);
void uploadSendFile(ApiClient& client, std::string_view sendId, std::string_view fileId,
                    std::string_view encryptedFileName, Bytes encryptedFile);

}  // namespace zandrel::api
