#pragma once
// A decrypted send, as the send screens and the vault list it.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zandrel {

enum class SendType : int { Text = 0, File = 1 };

struct SendTextView {
  std::string text;
  bool hidden = false;

  bool operator==(const SendTextView&) const = default;
};

struct SendFileView {
  std::string id;
  std::string fileName;
  std::string size;
  std::string sizeName;

  bool operator==(const SendFileView&) const = default;
};

struct SendView {
  std::string id;
  std::string accessId;
  SendType type = SendType::Text;
  std::string name;
  std::string notes;
  std::string keyMaterial;  // base64 of the 16 bytes the send key is derived from
  std::optional<SendTextView> text;
  std::optional<SendFileView> file;
  std::optional<std::int64_t> maxAccessCount;
  std::int64_t accessCount = 0;
  bool disabled = false;
  bool hideEmail = false;
  std::string revisionDate;
  std::optional<std::string> expirationDate;
  std::string deletionDate;
  bool hasPassword = false;

  bool operator==(const SendView&) const = default;
};

nlohmann::ordered_json toJson(const SendView& send);

}  // namespace zandrel
