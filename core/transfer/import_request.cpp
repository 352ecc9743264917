#include "transfer/import_request.h"

#include <algorithm>
#include <atomic>

#include "api/json.h"
#include "crypto/enc_string.h"
#include "vault/cipher_encryption.h"
#include "vault/parallel_for.h"

namespace zandrel {
namespace {

void append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Items are encrypted a block at a time, spread over the cores, and each block goes into the
// body at once: the encrypted vault is then held about once, not as parts and as the body.
constexpr std::size_t kItemsPerBlock = 1024;

std::string encryptedCipher(const CipherView& cipher, const KeyRing& ring) {
  if (!cipher.folderId) return encryptCipher(cipher, ring).dump();
  // Folders travel as relationships; an item's own folder id would name a folder of the file.
  CipherView withoutFolder = cipher;
  withoutFolder.folderId.reset();
  return encryptCipher(withoutFolder, ring).dump();
}

// Room for the whole body, judged from the first block; a little over, so that it never grows.
std::size_t expectedBodySize(const Bytes& body, std::size_t itemsSoFar, const ImportResult& result) {
  const std::size_t perItem = body.size() / std::max<std::size_t>(itemsSoFar, 1) + 1;
  const std::size_t items = perItem * result.ciphers.size();
  return items + items / 8 + result.folders.size() * 200 + result.folderRelationships.size() * 24 + 64;
}

void appendCiphers(Bytes& body, const ImportResult& result, const KeyRing& ring, TransferControl* control) {
  const std::size_t total = result.ciphers.size();
  std::vector<std::string> block;
  std::atomic<std::size_t> done{0};
  for (std::size_t first = 0; first < total; first += kItemsPerBlock) {
    block.assign(std::min(kItemsPerBlock, total - first), std::string());
    parallelFor(block.size(), [&](std::size_t, std::size_t index) {
      checkpoint(control, transfer_step::Encrypting, done++, total);
      block[index] = encryptedCipher(result.ciphers[first + index], ring);
    });
    for (std::size_t index = 0; index < block.size(); ++index) {
      if (first + index) body.push_back(',');
      append(body, block[index]);
    }
    if (first == 0) body.reserve(expectedBodySize(body, block.size(), result));
  }
}

}  // namespace

Bytes buildImportRequest(const ImportResult& result, const SymmetricKey& userKey,
                         const std::optional<std::string>& destinationFolderId, TransferControl* control) {
  const KeyRing ring{userKey, {}};
  Bytes body;
  append(body, "{\"ciphers\":[");
  appendCiphers(body, result, ring, control);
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
