/*
 * Creates, changes and deletes sends through ApiClient. A file send takes two calls:
 * announceFileSend registers the record, and uploadSendFile then posts the bytes under the send
 * and file ids from that answer. A malformed id throws before any request is made.
 */
#include "api/sends.h"

#include "api/attachments.h"
#include "api/path_segment.h"

namespace zandrel::api {

namespace {
std::string sendPath(std::string_view id, std::string_view suffix = {}) {
  return "/api/sends/" + pathSegment(id) + std::string(suffix);
}
}  // namespace

Json createSend(ApiClient& client, const Json& sendRequest) {
  return client.request("POST", "/api/sends", jsonBody(sendRequest));
}

Json updateSend(ApiClient& client, std::string_view id, const Json& sendRequest) {
  return client.request("PUT", sendPath(id), jsonBody(sendRequest));
}

void deleteSend(ApiClient& client, std::string_view id) { client.request("DELETE", sendPath(id)); }

Json removeSendPassword(ApiClient& client, std::string_view id) {
  return client.request("PUT", sendPath(id, "/remove-password"));
}

Json announceFileSend(ApiClient& client, const Json& sendRequest, std::uint64_t encryptedFileLength) {
  Json body = sendRequest;
  // The length of the encrypted bytes, not of the original file; it is set on a copy of the
  // request.
  body["fileLength"] = encryptedFileLength;
  return client.request("POST", "/api/sends/file/v2", jsonBody(std::move(body)));
}

void uploadSendFile(ApiClient& client, std::string_view sendId, std::string_view fileId,
                    std::string_view encryptedFileName, Bytes encryptedFile) {
  RequestOptions options;
  // The file is moved into the form, which avoids a second copy of a large upload.
  options.raw = encryptedFileForm(encryptedFileName, std::move(encryptedFile));
  client.request("POST", sendPath(sendId, "/file/" + pathSegment(fileId)), std::move(options));
}

}  // namespace zandrel::api
