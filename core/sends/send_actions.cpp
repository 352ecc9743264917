/*
 * Carries each change to a send through in a fixed order: take the owner, encrypt what is to be
 * saved, call the server, and only then let the store apply the result. The owner taken at the
 * start is used to the end, so an answer is applied under the account that asked for it. A new
 * file send takes two requests, an announcement that yields the ids and then the upload. Failures
 * travel as exceptions, so no later step runs on a failed one.
 */
#include "sends/send_actions.h"

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "api/answer_text.h"
#include "api/sends.h"
#include "crypto/file_stream_encryption.h"
#include "generators/generator_history.h"

namespace zandrel {

namespace {

// 64-bit, so that days * kDayMs is too: 30 days are 2592000000 ms, more than a 32-bit int holds.
constexpr std::int64_t kDayMs = 86400000;

// The chosen file, encrypted, read once in bounded chunks. Whatever keeps it from being read as
// it was chosen stops the save before the server hears of it.
Bytes encryptChosenFile(const std::filesystem::path& path, const SymmetricKey& sendKey) {
  const std::string unreadable = "The file " + path.filename().string() + " could not be read.";
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) throw std::runtime_error(unreadable);
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw std::runtime_error(unreadable);
  // Stays outside the try below, which would replace the size message with the "could not be read"
  // one.
  requireSendFileSize(size);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(unreadable);
  try {
    return encryptFileStream(in, size, sendKey);
  } catch (const std::runtime_error&) {
    throw std::runtime_error(unreadable);
  }
}

}  // namespace

void requireSendFileSize(std::uint64_t bytes) {
  if (bytes > kMaxSendFileBytes) throw std::runtime_error(std::string(kSendFileTooLarge));
}

// Keeps the time of day: 0 and 7 give 604800000 ms, which is 1970-01-08T00:00:00.000Z.
std::string sendDateAfterDays(std::int64_t nowMs, int days) {
  return historyDate(std::chrono::system_clock::time_point(std::chrono::milliseconds(nowMs + days * kDayMs)));
}

// Callers go on with the owner checked here instead of asking the store again, so the ring they
// use is the one that was tested.
SendOwner SendActions::unlockedOwner() const {
  SendOwner owner = store_.currentOwner();
  if (!owner.ring) throw std::runtime_error("Vault is locked");
  return owner;
}

// An id in the form wins over `file`: an update changes the record and never uploads contents.
SendView SendActions::saveSend(const SendForm& form, const std::optional<std::filesystem::path>& file) {
  const SendOwner owner = unlockedOwner();
  const EncryptedSend encrypted = encryptSend(form, owner.ring->userKey);
  ApiClient& api = store_.api();
  Json answer;
  if (form.id) {
    answer = api::updateSend(api, *form.id, encrypted.body);
  } else if (file) {
    answer = createFileSend(encrypted, *file);
  } else {
    answer = api::createSend(api, encrypted.body);
  }
  // Called for its check alone. decryptSend turns a bad record into a placeholder instead of
  // failing, so an answer without an id has to be stopped before the store takes it.
  requiredAnswerText(answer, "id");
  SendView saved = decryptSend(answer.dump(), owner.ring->userKey);
  store_.applyAcceptedSend(owner.userId, answer, saved);
  return saved;
}

Json SendActions::createFileSend(const EncryptedSend& encrypted, const std::filesystem::path& file) {
  // encryptSend always writes the "file" member, as null unless a File form has a non-empty file
  // name.
  if (!encrypted.body["file"].is_object()) throw std::runtime_error("A file send needs a file name");
  // Comes before the announcement, which has to state the encrypted length, not the length on
  // disk.
  Bytes data = encryptChosenFile(file, encrypted.sendKey);
  ApiClient& api = store_.api();
  const Json announced = api::announceFileSend(api, encrypted.body, data.size());
  const Json record = announced.is_object() && announced.contains("sendResponse") ? announced["sendResponse"] : Json();
  // Outside the try: without an id there is nothing the clean-up could delete.
  const std::string sendId = requiredAnswerText(record, "id");
  try {
    const std::string fileId = requiredAnswerText(record.value("file", Json()), "id");
    api::uploadSendFile(api, sendId, fileId, encrypted.body["file"]["fileName"].get<std::string>(), std::move(data));
  } catch (...) {
    // A send whose file never arrived would only be an empty link; the upload's own failure is
    // what the user needs to hear, so a failing clean-up stays silent.
    try {
      api::deleteSend(api, sendId);
    } catch (const std::exception&) {
    }
    // The inner handler has ended, so this rethrows the upload's exception, not the clean-up's.
    throw;
  }
  return record;
}

// Works on a locked vault too, since no answer has to be decrypted.
void SendActions::deleteSend(const std::string& id) {
  const SendOwner owner = store_.currentOwner();
  api::deleteSend(store_.api(), id);
  store_.applyDeletedSend(owner.userId, id);
}

// Needs the unlocked ring because the server answers with the whole record, which is decrypted
// again for the store.
SendView SendActions::removeSendPassword(const std::string& id) {
  const SendOwner owner = unlockedOwner();
  const Json answer = api::removeSendPassword(store_.api(), id);
  requiredAnswerText(answer, "id");
  SendView saved = decryptSend(answer.dump(), owner.ring->userKey);
  store_.applyAcceptedSend(owner.userId, answer, saved);
  return saved;
}

std::string SendActions::link(const SendView& send) const {
  return sendLink(store_.api().webVaultUrl(store_.currentOwner().serverUrl), send);
}

}  // namespace zandrel
