#pragma once
// Attachment endpoints. The bytes themselves are uploaded encrypted and downloaded through
// `downloadBytes` (misc.h) from the URL the server hands out.
#include <cstdint>
#include <string>
#include <string_view>

#include "api/api_client.h"

namespace zandrel::api {

// Announces an attachment (encrypted key and file name, size of the encrypted file) and
// returns the attachment id the bytes go to.
std::string announceAttachment(ApiClient& client, std::string_view cipherId, std::string_view encryptedKey,
                               std::string_view encryptedFileName, std::uint64_t encryptedSize);
void uploadAttachment(ApiClient& client, std::string_view cipherId, std::string_view attachmentId,
                      std::string_view encryptedFileName, Bytes encryptedFile);
// Where the attachment's encrypted bytes can be downloaded.
std::string attachmentDownloadUrl(ApiClient& client, std::string_view cipherId, std::string_view attachmentId);
void deleteAttachment(ApiClient& client, std::string_view cipherId, std::string_view attachmentId);

// One part named `data` holding the encrypted file; the part's file name is the encrypted name.
MultipartForm encryptedFileForm(std::string_view encryptedFileName, Bytes encryptedFile);

}  // namespace zandrel::api
