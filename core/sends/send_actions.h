#pragma once
// The store's actions that change sends on the server. Each blocks the calling worker thread and
// changes nothing on this device until the server has accepted the change; server refusals
// arrive as ApiError and are passed on unchanged.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "sends/send_crypto.h"
#include "sends/send_store.h"

namespace zandrel {

// A larger file is refused before anything is read, encrypted or sent.
inline constexpr std::uint64_t kMaxSendFileBytes = 524288000;
inline constexpr std::string_view kSendFileTooLarge = "Maximum file size is 500 MB.";

// Throws kSendFileTooLarge for a file of more than kMaxSendFileBytes.
void requireSendFileSize(std::uint64_t bytes);

// The ISO-8601 UTC text of `days` whole days (of 86400000 ms) after `nowMs`.
std::string sendDateAfterDays(std::int64_t nowMs, int days);

class SendActions {
 public:
  explicit SendActions(SendStore& store) : store_(store) {}

  // Creates the send (a form without id; `file` for a new file send) or updates it, keeping its
  // key material; gives the send as the server stored it. A file that is too large, vanished or
  // unreadable is refused before the server hears of it; an upload that fails removes the send
  // it was announced for, so that no send without its file is left behind.
  SendView saveSend(const SendForm& form, const std::optional<std::filesystem::path>& file);
  void deleteSend(const std::string& id);
  SendView removeSendPassword(const std::string& id);

  // The share link of a send of the open account.
  std::string link(const SendView& send) const;

 private:
  SendOwner unlockedOwner() const;  // throws "Vault is locked"
  Json createFileSend(const EncryptedSend& encrypted, const std::filesystem::path& file);

  SendStore& store_;
};

}  // namespace zandrel
