#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

#include "api/attachments.h"
#include "api/misc.h"
#include "crypto/enc_string.h"
#include "platform/private_file.h"
#include "vault/key_choice.h"
#include "vault/vault_actions.h"

namespace zandrel {

namespace {

constexpr std::string_view TOO_LARGE = "Maximum file size is 500 MB.";

// The encrypted form of the largest file an attachment may hold: type byte, IV, MAC and a
// ciphertext padded to the next block.
constexpr std::uint64_t kMaxEncryptedAttachmentBytes = kMaxAttachmentBytes + 1 + 16 + 32 + 16;

// The file is read up to the size the item announces for it and no further; an item that
// announces none, or more than any attachment can have, is held to the largest possible one.
std::size_t downloadLimit(const AttachmentView& attachment) {
  std::uint64_t announced = kMaxEncryptedAttachmentBytes;
  const std::string& size = attachment.size;
  const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), announced);
  if (error != std::errc() || end != size.data() + size.size()) announced = kMaxEncryptedAttachmentBytes;
  return static_cast<std::size_t>(std::min(announced, kMaxEncryptedAttachmentBytes));
}

}  // namespace

AttachmentFile readAttachmentFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw std::runtime_error("Could not read " + path.filename().string());
  if (size > kMaxAttachmentBytes) throw std::runtime_error(std::string(TOO_LARGE));

  AttachmentFile file{path.filename().string(), Bytes(static_cast<std::size_t>(size))};
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(file.data.data()), static_cast<std::streamsize>(size)) ||
      in.peek() != std::ifstream::traits_type::eof()) {
    // Unreadable, or changed size while being read: what would be stored is not what was chosen.
    throw std::runtime_error("Could not read " + path.filename().string());
  }
  return file;
}

// The save dialog has already asked before replacing a file of that name.
void writeAttachmentFile(const std::filesystem::path& path, ByteView data) {
  try {
    writePrivateFile(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), true);
  } catch (const std::runtime_error&) {
    throw std::runtime_error("Could not write " + path.filename().string());
  }
}

void VaultActions::addAttachment(const CipherView& view, const AttachmentFile& file) {
  const Owner owner = unlockedOwner();
  if (file.data.size() > kMaxAttachmentBytes) throw std::runtime_error(std::string(TOO_LARGE));

  const SymmetricKey itemKey = cipherKey(*owner.ring, view);
  const SymmetricKey attachmentKey = SymmetricKey::generate();
  Bytes encrypted = encryptFile(file.data, attachmentKey);
  const std::string encryptedName = encryptText(file.name, itemKey);
  const std::string wrappedKey = encryptBytes(attachmentKey.key(), itemKey).toString();

  ApiClient& api = store_.api();
  const std::string attachmentId = api::announceAttachment(api, view.id, wrappedKey, encryptedName, encrypted.size());
  api::uploadAttachment(api, view.id, attachmentId, encryptedName, std::move(encrypted));
  store_.syncSilently();
}

DownloadedAttachment VaultActions::downloadAttachment(const CipherView& view, std::string_view attachmentId) {
  const Owner owner = unlockedOwner();
  auto attachment = std::find_if(view.attachments.begin(), view.attachments.end(),
                                 [&](const AttachmentView& candidate) { return candidate.id == attachmentId; });
  if (attachment == view.attachments.end()) throw std::runtime_error("Attachment not found");

  ApiClient& api = store_.api();
  const Bytes encrypted =
      api::downloadBytes(api, api::attachmentDownloadUrl(api, view.id, attachmentId), downloadLimit(*attachment));
  const bool ownKey = attachment->key && !attachment->key->empty();
  const SymmetricKey key = ownKey ? SymmetricKey::fromB64(*attachment->key) : cipherKey(*owner.ring, view);
  return {attachment->fileName, decryptFile(encrypted, key)};
}

void VaultActions::deleteAttachment(const CipherView& view, std::string_view attachmentId) {
  api::deleteAttachment(store_.api(), view.id, attachmentId);
  store_.syncSilently();
}

}  // namespace zandrel
