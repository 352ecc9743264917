/*
 * Converts a decrypted send to JSON with its keys in the order written here. Absent optional
 * values appear as null instead of being left out, so the set of keys is the same for text sends
 * and file sends.
 */
#include "sends/send_view.h"

namespace zandrel {

namespace {

template <class T>
nlohmann::ordered_json optionalJson(const std::optional<T>& value) {
  // Both branches must have the same type, so the null is wrapped in ordered_json as well.
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json toJson(const SendView& send) {
  // Stays null unless the send has a text part; the file part below works the same way.
  nlohmann::ordered_json text = nullptr;
  if (send.text) text = {{"text", send.text->text}, {"hidden", send.text->hidden}};
  nlohmann::ordered_json file = nullptr;
  if (send.file) {
    file = {{"id", send.file->id},
            {"fileName", send.file->fileName},
            {"size", send.file->size},
            {"sizeName", send.file->sizeName}};
  }
  return {{"id", send.id},
          {"accessId", send.accessId},
          {"type", static_cast<int>(send.type)},
          {"name", send.name},
          {"notes", send.notes},
          {"keyMaterial", send.keyMaterial},
          {"text", std::move(text)},
          {"file", std::move(file)},
          {"maxAccessCount", optionalJson(send.maxAccessCount)},
          {"accessCount", send.accessCount},
          {"disabled", send.disabled},
          {"hideEmail", send.hideEmail},
          {"revisionDate", send.revisionDate},
          {"expirationDate", optionalJson(send.expirationDate)},
          {"deletionDate", send.deletionDate},
          {"hasPassword", send.hasPassword}};
}

}  // namespace zandrel
