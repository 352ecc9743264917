#pragma once
// Realistic vaults for the benchmarks: items of every type with websites, custom fields,
// password history and attachments, some in organisations and some with their own item keys,
// encrypted with the real EncString code under fixed account keys, written as a sync answer.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crypto/enc_string.h"
#include "crypto/key_ring.h"
#include "crypto/symmetric_key.h"
#include "sends/send_crypto.h"

namespace zandrel::bench {

struct GeneratedVault {
  std::string syncJson;
  KeyRing ring;
};

namespace detail {

inline SymmetricKey fixedKey(std::uint8_t seed) {
  Bytes material(64);
  for (std::size_t i = 0; i < material.size(); ++i) material[i] = static_cast<std::uint8_t>(seed * 31 + i);
  return SymmetricKey(material);
}

class ItemWriter {
 public:
  explicit ItemWriter(std::uint32_t seed) : random_(seed) {}

  std::size_t below(std::size_t limit) { return std::uniform_int_distribution<std::size_t>(0, limit - 1)(random_); }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
  template <std::size_t N>
  const char* pick(const char* const (&words)[N]) {
    return words[below(N)];
  }

  std::string word() {
    static const char* const kWords[] = {"bank",   "mail",    "cloud",       "shop",   "forum",  "news",
                                         "travel", "work",    "home",        "music",  "video",  "photo",
                                         "game",   "school",  "health",      "energy", "phone",  "market",
                                         "garden", "tickets", "Überweisung", "café",   "crédit", "Straße"};
    return pick(kWords);
  }
  std::string phrase(std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) text += (i ? " " : "") + word();
    return text;
  }
  std::string digits(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
    return text;
  }
  std::string password() {
    static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!@#$%^&*";
    std::string text;
    for (std::size_t i = 0; i < 20; ++i) text += kAlphabet[below(sizeof(kAlphabet) - 1)];
    return text;
  }
  std::string date() { return "2024-" + std::to_string(1 + below(12)) + "-1" + digits(1) + "T10:00:00.000Z"; }

 private:
  std::mt19937 random_;
};

}  // namespace detail

// `items` items; the same seed gives the same vault (up to the random IVs).
inline GeneratedVault generateVault(std::size_t items, std::uint32_t seed = 7) {
  using nlohmann::json;
  detail::ItemWriter w(seed);
  GeneratedVault out{{}, KeyRing{detail::fixedKey(1), {}}};
  const std::vector<std::string> orgIds = {"org-alpha", "org-beta", "org-gamma"};
  for (std::size_t i = 0; i < orgIds.size(); ++i)
    out.ring.orgKeys.emplace(orgIds[i], detail::fixedKey(static_cast<std::uint8_t>(10 + i)));
  const SymmetricKey& user = out.ring.userKey;

  json folders = json::array();
  for (int i = 0; i < 25; ++i) {
    folders.push_back(
        {{"id", "folder-" + std::to_string(i)}, {"name", encryptText(w.phrase(2), user)}, {"revisionDate", w.date()}});
  }
  json collections = json::array();
  json organizations = json::array();
  for (std::size_t o = 0; o < orgIds.size(); ++o) {
    organizations.push_back(
        {{"id", orgIds[o]}, {"name", "Organisation " + std::to_string(o)}, {"enabled", true}, {"type", o % 4}});
    for (int c = 0; c < 4; ++c) {
      collections.push_back({{"id", orgIds[o] + "-col-" + std::to_string(c)},
                             {"organizationId", orgIds[o]},
                             {"name", encryptText(w.phrase(2), out.ring.orgKeys.at(orgIds[o]))},
                             {"readOnly", c == 3},
                             {"hidePasswords", false},
                             {"manage", c == 0}});
    }
  }

  json ciphers = json::array();
  for (std::size_t index = 0; index < items; ++index) {
    json record = {{"id", "cipher-" + std::to_string(index)}, {"revisionDate", w.date()}, {"creationDate", w.date()}};
    std::optional<std::string> org;
    if (w.chance(20)) org = orgIds[w.below(orgIds.size())];
    const SymmetricKey ownerKey = org ? out.ring.orgKeys.at(*org) : user;
    SymmetricKey key = ownerKey;
    if (w.chance(10)) {
      key = SymmetricKey::generate();
      record["key"] = encryptBytes(key.key(), ownerKey).toString();
    }
    auto enc = [&](const std::string& text) { return encryptText(text, key); };
    record["organizationId"] = org ? json(*org) : json(nullptr);
    record["folderId"] = !org && w.chance(60) ? json("folder-" + std::to_string(w.below(25))) : json(nullptr);
    record["collectionIds"] = org ? json::array({*org + "-col-" + std::to_string(w.below(4))}) : json::array();
    record["favorite"] = w.chance(8);
    record["reprompt"] = w.chance(5) ? 1 : 0;
    record["name"] = enc(w.phrase(1 + w.below(3)) + " " + std::to_string(index));
    record["notes"] = w.chance(35) ? json(enc(w.phrase(6 + w.below(20)))) : json(nullptr);
    const std::size_t kind = w.below(100);
    if (kind < 60) {
      record["type"] = 1;
      json uris = json::array();
      for (std::size_t u = 0, n = 1 + w.below(3); u < n; ++u) {
        std::string host = w.pick({"https://www.", "https://login.", "", "http://"}) + std::string("site") +
                           std::to_string(w.below(5000)) + w.pick({".com", ".de", ".org", ".net"});
        uris.push_back({{"uri", enc(host + "/login")},
                        {"uriChecksum", enc("checksum")},
                        {"match", w.chance(80) ? json(nullptr) : json(1)}});
      }
      record["login"] = {{"username", enc(w.word() + std::to_string(index) + "@example.com")},
                         {"password", enc(w.password())},
                         {"totp", w.chance(25) ? json(enc("otpauth://totp/x?secret=JBSWY3DPEHPK3PXP")) : json(nullptr)},
                         {"passwordRevisionDate", w.date()},
                         {"uris", uris},
                         {"fido2Credentials", json::array()}};
    } else if (kind < 70) {
      record["type"] = 3;
      record["card"] = {{"cardholderName", enc("Card Holder")},
                        {"brand", enc(w.pick({"Visa", "Mastercard", "Amex"}))},
                        {"number", enc("4" + w.digits(15))},
                        {"expMonth", enc(std::to_string(1 + w.below(12)))},
                        {"expYear", enc("20" + std::to_string(26 + w.below(8)))},
                        {"code", enc(w.digits(3))}};
    } else if (kind < 80) {
      record["type"] = 4;
      json identity = json::object();
      for (const char* field : {"title", "firstName", "middleName", "lastName", "address1", "address2", "address3",
                                "city", "state", "postalCode", "country", "company", "email", "phone", "ssn",
                                "username", "passportNumber", "licenseNumber"}) {
        identity[field] = w.chance(50) ? json(enc(w.word())) : json(nullptr);
      }
      record["identity"] = identity;
    } else if (kind < 95) {
      record["type"] = 2;
      record["secureNote"] = {{"type", 0}};
    } else {
      record["type"] = 5;
      record["sshKey"] = {{"privateKey", enc("-----BEGIN OPENSSH PRIVATE KEY-----\n" + w.password() + w.password())},
                          {"publicKey", enc("ssh-ed25519 AAAAC3Nza" + w.password())},
                          {"keyFingerprint", enc("SHA256:" + w.password())}};
    }
    json fields = json::array();
    for (std::size_t f = 0, n = w.chance(30) ? 1 + w.below(3) : 0; f < n; ++f) {
      fields.push_back(
          {{"name", enc(w.word())}, {"value", enc(w.phrase(1))}, {"type", w.below(3)}, {"linkedId", nullptr}});
    }
    record["fields"] = fields.empty() ? json(nullptr) : fields;
    json history = json::array();
    for (std::size_t h = 0, n = w.chance(20) ? 1 + w.below(4) : 0; h < n; ++h) {
      history.push_back({{"password", enc(w.password())}, {"lastUsedDate", w.date()}});
    }
    record["passwordHistory"] = history.empty() ? json(nullptr) : history;
    json attachments = json::array();
    if (w.chance(5)) {
      attachments.push_back({{"id", "att-" + std::to_string(index)},
                             {"url", "https://files.example/a"},
                             {"fileName", enc(w.word() + ".pdf")},
                             {"key", encryptBytes(SymmetricKey::generate().key(), key).toString()},
                             {"size", "52133"},
                             {"sizeName", "50.9 KB"}});
    }
    record["attachments"] = attachments.empty() ? json(nullptr) : attachments;
    record["edit"] = true;
    record["viewPassword"] = true;
    record["organizationUseTotp"] = org.has_value();
    record["deletedDate"] = w.chance(3) ? json(w.date()) : json(nullptr);
    record["object"] = "cipherDetails";
    ciphers.push_back(std::move(record));
  }

  json sends = json::array();
  for (int s = 0; s < 20; ++s) {
    SendForm form;
    form.name = w.phrase(2);
    form.text = w.phrase(12);
    form.deletionDate = "2030-01-01T00:00:00.000Z";
    json record = json::parse(encryptSend(form, user).body.dump());
    record["id"] = "send-" + std::to_string(s);
    record["accessId"] = "access-" + std::to_string(s);
    sends.push_back(std::move(record));
  }

  json sync = {{"object", "sync"},
               {"profile", {{"id", "user-1"}, {"email", "bench@example.com"}, {"organizations", organizations}}},
               {"folders", folders},
               {"collections", collections},
               {"ciphers", ciphers},
               {"sends", sends},
               {"domains", nullptr}};
  out.syncJson = sync.dump();
  return out;
}

}  // namespace zandrel::bench
