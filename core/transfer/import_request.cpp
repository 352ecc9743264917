/*
 * Encrypts the items of an import in parallel, then joins the finished JSON texts into one request
 * body on the calling thread. Items and folders are written in list order, because the
 * relationships at the end refer to both by position. Progress goes through the TransferControl
 * while items are being encrypted, not while the body is joined.
 */
#include "transfer/import_request.h"

#include <atomic>

#include "api/json.h"
#include "crypto/enc_string.h"
#include "vault/cipher_encryption.h"
#include "vault/parallel_for.h"

namespace zandrel {
namespace {

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

std::vector<std::string> encryptedCiphers(const ImportResult& result, const KeyRing& ring, TransferControl* control) {
  // Sized up front so that each call writes its own slot without a lock, and the order stays that
  // of result.ciphers whichever item finishes first.
  std::vector<std::string> parts(result.ciphers.size());
  // Atomic because the calls run concurrently; done++ passes on the count before this item, so the
  // first report is 0.
  std::atomic<std::size_t> done{0};
  parallelFor(parts.size(), [&](std::size_t, std::size_t index) {
    checkpoint(control, transfer_step::Encrypting, done++, parts.size());
    const CipherView& cipher = result.ciphers[index];
    if (!cipher.folderId) {
      parts[index] = encryptCipher(cipher, ring).dump();
      return;
    }
    // Folders travel as relationships; an item's own folder id would name a folder of the file.
    CipherView withoutFolder = cipher;
    withoutFolder.folderId.reset();
    parts[index] = encryptCipher(withoutFolder, ring).dump();
  });
  return parts;
}

}  // namespace

Bytes buildImportRequest(const ImportResult& result, const SymmetricKey& userKey,
                         const std::optional<std::string>& destinationFolderId, TransferControl* control) {
  const KeyRing ring{userKey, {}};
  std::vector<std::string> ciphers = encryptedCiphers(result, ring, control);
  // The fixed text around the three lists takes 52 characters, which 64 covers; each item adds one
  // for its comma.
  std::size_t size = 64;
  for (const std::string& part : ciphers) size += part.size() + 1;

  Bytes body;
  // The 200 and 24 bytes are estimates per entry. If they fall short the vector grows, at the
  // price of a copy.
  body.reserve(size + result.folders.size() * 200 + result.folderRelationships.size() * 24);
  append(body, "{\"ciphers\":[");
  for (std::size_t index = 0; index < ciphers.size(); ++index) {
    if (index) body.push_back(',');
    append(body, ciphers[index]);
    // Swapping with an empty string frees the item's text at once, where clear() could keep its
    // memory until the end.
    std::string().swap(ciphers[index]);
  }
  append(body, "],\"folders\":[");
  for (std::size_t index = 0; index < result.folders.size(); ++index) {
    if (index) body.push_back(',');
    Json folder = {{"name", encryptText(result.folders[index], userKey)}};
    if (destinationFolderId) folder["id"] = *destinationFolderId;
    append(body, folder.dump());
  }
  append(body, "],\"folderRelationships\":[");
  for (std::size_t index = 0; index < result.folderRelationships.size(); ++index) {
    if (index) body.push_back(',');
    const auto& [cipher, folder] = result.folderRelationships[index];
    append(body, Json{{"key", cipher}, {"value", folder}}.dump());
  }
  append(body, "]}");
  return body;
}

}  // namespace zandrel
