/*
 * Builds the requests for a cipher's attachments and sends them through the caller's `ApiClient`.
 * An upload takes two calls in order: `announceAttachment` posts the metadata and gets back an id,
 * and `uploadAttachment` needs that id for the path it posts the bytes to. For a download, this
 * code fetches the URL but not the bytes.
 */
#include "api/attachments.h"

#include "api/path_segment.h"

namespace zandrel::api {

namespace {

std::string attachmentPath(std::string_view cipherId, std::string_view attachmentId) {
  return "/api/ciphers/" + pathSegment(cipherId) + "/attachment/" + pathSegment(attachmentId);
}

// An absent field and one that is not a string both throw, so a caller never continues with a
// made-up id or URL. An empty string still passes. The 200 in the error is a constant, not a
// status read from the answer.
std::string requiredText(const Json& body, const char* field) {
  const Json* value = firstPresent(body, {field});
  if (!value || !value->is_string()) throw ApiError("The server's answer is missing " + std::string(field), 200, body);
  return value->get<std::string>();
}

}  // namespace

MultipartForm encryptedFileForm(std::string_view encryptedFileName, Bytes encryptedFile) {
  MultipartForm form;
  form.parts.push_back({"data", std::string(encryptedFileName), "application/octet-stream", std::move(encryptedFile)});
  return form;
}

std::string announceAttachment(ApiClient& client, std::string_view cipherId, std::string_view encryptedKey,
                               std::string_view encryptedFileName, std::uint64_t encryptedSize) {
  const Json answer = client.request("POST", "/api/ciphers/" + pathSegment(cipherId) + "/attachment/v2",
                                     jsonBody(Json{{"key", encryptedKey},
                                                   {"fileName", encryptedFileName},
                                                   {"fileSize", encryptedSize},
                                                   {"adminRequest", false}}));
  return requiredText(answer, "attachmentId");
}

void uploadAttachment(ApiClient& client, std::string_view cipherId, std::string_view attachmentId,
                      std::string_view encryptedFileName, Bytes encryptedFile) {
  RequestOptions options;
  // Moved rather than copied, because the buffer can be large and is not needed here afterwards.
  options.raw = encryptedFileForm(encryptedFileName, std::move(encryptedFile));
  client.request("POST", attachmentPath(cipherId, attachmentId), std::move(options));
}

std::string attachmentDownloadUrl(ApiClient& client, std::string_view cipherId, std::string_view attachmentId) {
  return requiredText(client.request("GET", attachmentPath(cipherId, attachmentId)), "url");
}

void deleteAttachment(ApiClient& client, std::string_view cipherId, std::string_view attachmentId) {
  client.request("DELETE", attachmentPath(cipherId, attachmentId));
}

}  // namespace zandrel::api
