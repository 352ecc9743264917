/*
 * Checks the send encryption without a server. Derived keys and password hashes are held against
 * values computed outside this code, so a mistake made alike in both directions would still show.
 * The other tests encrypt a form, dress the body up as a server record and decrypt it again, with
 * intact and with spoiled input. Keys come from fixed byte patterns, so separate calls of
 * userKey() give the same key.
 */
#include "sends/send_crypto.h"

#include <gtest/gtest.h>

#include "crypto/enc_string.h"
#include "crypto/encoding.h"

namespace zandrel::test {
namespace {

// Gives 0, 1, 2 and so on; the cast would wrap at 256, beyond the lengths used here.
Bytes countingBytes(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

SymmetricKey userKey() {
  Bytes material = countingBytes(64);
  // Gives 1, 4, 7 up to 63 * 3 + 1 = 190, so it differs from the plain counting bytes that serve
  // as the wrong key below.
  for (auto& byte : material) byte = static_cast<std::uint8_t>(byte * 3 + 1);
  return SymmetricKey(material);
}

// Re-read what encryptSend produced the way the sync answer brings it back.
nlohmann::json asServerRecord(const EncryptedSend& sent, std::string id) {
  // Goes through text because the body is an ordered_json and the record a plain json. Only values
  // the server assigns are added; the encrypted members stay untouched.
  nlohmann::json record = nlohmann::json::parse(sent.body.dump());
  record["id"] = std::move(id);
  record["accessId"] = "acc-1";
  record["accessCount"] = 3;
  return record;
}

TEST(DeriveSendKey, MatchesAnIndependentHkdf) {
  // HKDF-SHA-256 computed with the openssl command line over the same key material, salt and info.
  const SymmetricKey key = deriveSendKey(countingBytes(16));
  // 64 bytes make 128 hex digits, written as two adjacent literals that the compiler joins.
  EXPECT_EQ(toHex(key.key()),
            "063a955a1c01b4e1aacb7cd359c919b2cb61041c0c05c94c0eb76fb9a9e144b3"
            "fbeca074de1437a1a2330ad2833138abf3be2561a3a30ae1f33e15e1a2f7ca04");
}

TEST(EncryptSend, BuildsTheBodyAndDecryptsBack) {
  SendForm form;
  form.name = "Wifi";
  form.text = "the secret text";
  form.hidden = true;
  form.deletionDate = "2030-01-01T00:00:00.000Z";
  form.maxAccessCount = 4;
  const EncryptedSend sent = encryptSend(form, userKey());

  std::vector<std::string> keys;
  for (const auto& [key, value] : sent.body.items()) keys.push_back(key);
  // Compares order as well as names, so it fails if the body loses its insertion order.
  EXPECT_EQ(keys, (std::vector<std::string>{"type", "name", "notes", "key", "maxAccessCount", "expirationDate",
                                            "deletionDate", "disabled", "hideEmail", "password", "text", "file"}));
  // Unset values must be there as null, not be missing.
  EXPECT_TRUE(sent.body["notes"].is_null());
  EXPECT_TRUE(sent.body["password"].is_null());
  EXPECT_TRUE(sent.body["file"].is_null());
  EXPECT_TRUE(sent.body["expirationDate"].is_null());
  EXPECT_EQ(sent.body["maxAccessCount"], 4);
  EXPECT_EQ(sent.keyMaterial.size(), 16u);
  // The wrapped key opens with the user key; the send key is not needed and could not be known
  // yet.
  EXPECT_EQ(decryptBytes(sent.body["key"].get<std::string>(), userKey()), sent.keyMaterial);

  const SendView view = decryptSend(asServerRecord(sent, "send-1").dump(), userKey());
  EXPECT_EQ(view.name, "Wifi");
  // The null notes come back as an empty string, so the view does not tell the two apart.
  EXPECT_EQ(view.notes, "");
  ASSERT_TRUE(view.text);
  EXPECT_EQ(view.text->text, "the secret text");
  EXPECT_TRUE(view.text->hidden);
  EXPECT_EQ(view.keyMaterial, toBase64(sent.keyMaterial));
  EXPECT_EQ(view.accessCount, 3);
  EXPECT_EQ(view.maxAccessCount, 4);
  EXPECT_FALSE(view.hasPassword);
  EXPECT_FALSE(view.file);
}

TEST(EncryptSend, NewSendsGetFreshKeysAndEditedSendsKeepTheirs) {
  SendForm form;
  form.name = "n";
  form.text = "t";
  const EncryptedSend first = encryptSend(form, userKey());
  const EncryptedSend second = encryptSend(form, userKey());
  // Same form, but no key material in it, so each call draws its own 16 random bytes.
  EXPECT_NE(first.keyMaterial, second.keyMaterial);

  form.id = "send-1";
  // This line, not the id above it, makes the edit keep its key.
  form.keyMaterial = toBase64(first.keyMaterial);
  const EncryptedSend edited = encryptSend(form, userKey());
  EXPECT_EQ(edited.keyMaterial, first.keyMaterial);
  EXPECT_EQ(edited.sendKey.key(), first.sendKey.key());
}

TEST(EncryptSend, HashesThePasswordWithTheKeyMaterialAsSalt) {
  SendForm form;
  form.type = SendType::File;
  form.name = "doc";
  form.fileName = "report.pdf";
  form.password = "correct-horse";
  // Fixed key material makes the hash repeatable; random bytes would change the salt on every run.
  form.keyMaterial = toBase64(countingBytes(16));
  const EncryptedSend sent = encryptSend(form, userKey());
  // PBKDF2-SHA-256, 100000 iterations, computed with the openssl command line.
  EXPECT_EQ(sent.body["password"], "MgwZ9N968OnuRISxs4TKM5nkrGuQGFGKVWcovzqQwLJ=");
  EXPECT_TRUE(sent.body["text"].is_null());
  EXPECT_EQ(decryptText(sent.body["file"]["fileName"].get<std::string>(), sent.sendKey), "report.pdf");

  nlohmann::json record = asServerRecord(sent, "send-2");
  // Replaces the uploaded file member, which held only the name, with one that has the id and
  // sizes a server adds.
  record["file"] = {
      {"id", "file-1"}, {"fileName", sent.body["file"]["fileName"]}, {"size", "100"}, {"sizeName", "100 Bytes"}};
  const SendView view = decryptSend(record.dump(), userKey());
  EXPECT_TRUE(view.hasPassword);
  ASSERT_TRUE(view.file);
  EXPECT_EQ(view.file->fileName, "report.pdf");
  EXPECT_EQ(view.file->sizeName, "100 Bytes");
}

TEST(DecryptSend, KeepsAnUndecryptableSendUnderThePlaceholder) {
  SendForm form;
  form.name = "n";
  form.text = "t";
  const EncryptedSend sent = encryptSend(form, userKey());
  nlohmann::json record = asServerRecord(sent, "send-3");

  nlohmann::json wrongUserKey = record;
  // With the wrong user key the unwrapping fails first, so the key material stays empty and the
  // link ends right after the access id.
  SendView view = decryptSend(wrongUserKey.dump(), SymmetricKey(countingBytes(64)));
  EXPECT_EQ(view.name, "[error: cannot decrypt]");
  EXPECT_EQ(view.keyMaterial, "");
  EXPECT_EQ(view.id, "send-3");
  EXPECT_EQ(sendLink("https://vault.example", view), "https://vault.example/#/send/acc-1/");

  nlohmann::json badName = record;
  // Here the key still unwraps and only the name fails, one step later.
  badName["name"] = "2.AAAA|AAAA|AAAA";
  view = decryptSend(badName.dump(), userKey());
  EXPECT_EQ(view.name, "[error: cannot decrypt]");
  EXPECT_EQ(view.keyMaterial, toBase64(sent.keyMaterial));  // filled before the failure
  // Valid JSON but not an object: it reaches the placeholder through the explicit check, not
  // through a parse error.
  EXPECT_EQ(decryptSend("[]", userKey()).name, "[error: cannot decrypt]");
}

TEST(SendLink, PutsTheKeyMaterialInUrlSafeBase64) {
  SendView send;
  send.accessId = "AbC-123";
  // 16 bytes are 128 bits, so 22 characters of 6 bits, plus two '=' in the standard form; the link
  // drops the padding.
  Bytes material(16, 0xFB);  // standard base64 of these bytes holds '+', '/' and '='
  send.keyMaterial = toBase64(material);
  const std::string link = sendLink("https://vault.example", send);
  // Cutting at the last slash works only because the key part holds none, which is checked below.
  const std::string keyPart = link.substr(link.rfind('/') + 1);
  EXPECT_EQ(link.substr(0, link.rfind('/') + 1), "https://vault.example/#/send/AbC-123/");
  EXPECT_EQ(keyPart.size(), 22u);
  EXPECT_EQ(keyPart.find_first_of("+/="), std::string::npos);
  EXPECT_EQ(fromBase64Url(keyPart), material);
}

}  // namespace
}  // namespace zandrel::test
