#pragma once
// How a send is keyed, encrypted for upload and decrypted after sync. The send key is derived
// from 16 bytes of key material that travel wrapped under the user key to the server and in the
// clear only in the fragment of the share link.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"
#include "sends/send_view.h"

namespace zandrel {

// What the send edit screen hands over.
struct SendForm {
  std::optional<std::string> id;
  SendType type = SendType::Text;
  std::string name;
  std::string notes;
  std::string text;
  bool hidden = false;
  std::optional<std::string> fileName;
  std::string deletionDate;
  std::optional<std::string> expirationDate;
  std::optional<std::int64_t> maxAccessCount;
  SecureString password;  // in the clear; empty keeps no password
  bool disabled = false;
  bool hideEmail = false;
  std::optional<std::string> keyMaterial;  // base64; absent for a new send
};

// Throws std::invalid_argument for a non-object.
SendForm sendFormFromJson(const nlohmann::json& json);

struct EncryptedSend {
  nlohmann::ordered_json body;
  SymmetricKey sendKey;
  Bytes keyMaterial;
};

SymmetricKey deriveSendKey(ByteView keyMaterial);

// Never fails: an undecryptable send comes back named "[error: cannot decrypt]".
SendView decryptSend(std::string_view recordJson, const SymmetricKey& userKey);

// An edited send keeps its key material, so its existing link keeps opening it.
EncryptedSend encryptSend(const SendForm& form, const SymmetricKey& userKey);

std::string sendLink(std::string_view baseUrl, const SendView& send);

}  // namespace zandrel
