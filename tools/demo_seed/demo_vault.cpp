/*
 * Fills an account with a fixed set of demo data and describes the result as JSON with the ids of
 * what was made. seedDemoVault registers the account, signs in, then creates folders, an
 * organisation, items, a send and optional bulk logins, passing the ids that items need along in
 * Places. When the account exists already, creation is skipped and its contents are just looked
 * up. Both paths end in a sync, after which the manifest finds each record by name, so the name
 * constants tie creation and lookup together.
 */
#include "demo_vault.h"

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <stdexcept>

#include "api/api_error.h"
#include "api/ciphers.h"
#include "api/identity.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "demo_session.h"
#include "generators/password_generator.h"
#include "generators/ssh_key.h"
#include "sends/send_actions.h"
#include "vault/cipher_encryption.h"

namespace zandrel::demo {

namespace {

using nlohmann::ordered_json;

constexpr std::string_view kOrganization = "Acme Co";
constexpr std::array<std::string_view, 2> kFolders = {"Personal", "Work"};
// The first is the collection the organisation is created with.
constexpr std::array<std::string_view, 2> kCollections = {"Engineering", "Marketing"};
// personalItems and sharedWiki spell these names again as literals. A name changed in one place
// alone makes idsByName throw after seeding.
constexpr std::array<std::string_view, 10> kItems = {"GitHub",      "Email",     "Bank",      "Server Admin",
                                                     "Shared Wiki", "Old Forum", "Visa Card", "Jane Doe",
                                                     "Wi-Fi",       "Deploy key"};
constexpr std::string_view kSend = "Welcome note";
// The server refuses larger imports; smaller batches also keep each request body modest.
constexpr std::size_t kImportBatch = 500;

// Used at registration when options.fastKdf is set. It plays no part in signing in to an account
// that exists already.
KdfConfig fastKdf() { return KdfConfig{static_cast<int>(KdfType::Argon2id), 2, 16, 1}; }

// Where the items go, by name.
struct Places {
  // createFolders fills this map and createOrganization the two members below. Lookups use `at`,
  // which throws for a missing name, so both have to run before createItems.
  std::map<std::string, std::string, std::less<>> folders;
  std::string organizationId;
  std::map<std::string, std::string, std::less<>> collections;
};

// Registers the account; gives false when it already exists (and the password opens it).
bool registerAccount(DemoSession& session, const SeedOptions& options) {
  const api::Registration registration{options.email, "Jane Doe", options.password, "",
                                       options.fastKdf ? std::optional(fastKdf()) : std::nullopt};
  try {
    api::registerAccount(session.api(), registration);
    return true;
  } catch (const ApiError& refusal) {
    // Another status, such as 500, says nothing about whether the account exists and goes to the
    // caller as it is.
    if (refusal.status() != 400) throw;
    // Taken, or refused for another reason: signing in tells the two apart.
    try {
      // On success the session stays signed in, which is why seedDemoVault signs in itself only
      // after a fresh registration.
      session.signIn(options.email, options.password);
    } catch (const std::exception&) {
      // Reports why registration was refused. A bare `throw` here would pass on the sign-in error
      // instead, hiding for example a rejected email address behind a failed login.
      throw refusal;
    }
    return false;
  }
}

void createFolders(DemoSession& session, Places& places) {
  for (std::string_view name : kFolders) places.folders.emplace(name, session.actions().saveFolder(std::nullopt, name));
}

// An organisation owned by the account, keyed by the core as the organisation screens key one.
void createOrganization(DemoSession& session, const std::string& email, Places& places) {
  OrganizationActions& organizations = session.organizations();
  places.organizationId = organizations.create({kOrganization, email, kCollections[0]});
  // Starts at 1 because kCollections[0] was made together with the organisation.
  for (std::size_t i = 1; i < kCollections.size(); ++i) {
    if (!organizations.saveCollection(places.organizationId, std::nullopt, kCollections[i]))
      throw std::runtime_error("The new organisation's key is missing after sync");
  }
  // The collection ids are read from the synced vault, so the sync has to come before the loop.
  session.syncNow();
  for (const CollectionView& collection : session.vault()->vault().collections) {
    places.collections.emplace(collection.name, collection.id);
  }
}

// Writing through view.login relies on newCipherView having set up the part that belongs to the
// type; the card, identity and SSH key items below do the same.
CipherView login(std::string name, std::string username, std::string password, std::string website) {
  CipherView view = newCipherView(CipherType::Login);
  view.name = std::move(name);
  view.login->username = std::move(username);
  view.login->password = std::move(password);
  view.login->uris = {{std::move(website), std::nullopt}};
  return view;
}

// `linkedId` is for Linked fields, which point at a part of the login and carry no value of their
// own: the "Password" field of Server Admin has an empty value and kLinkedPassword.
FieldView field(std::string name, std::string value, FieldType type, std::optional<int> linkedId = std::nullopt) {
  return FieldView{std::move(name), std::move(value), type, linkedId};
}

// Covers the item types and the less common settings: a one-time code secret, favourites, a
// password reprompt, custom fields of four types, and items in and out of folders.
std::vector<CipherView> personalItems(const Places& places) {
  CipherView github = login("GitHub", "octocat", "Octo-Cat-Rocks-2030!", "https://github.com");
  github.login->totp = "JBSWY3DPEHPK3PXP";
  github.folderId = places.folders.at("Work");
  github.favorite = true;

  // This website is written without a scheme, and Server Admin's uses ssh, so the vault also holds
  // addresses that are not plain https ones.
  CipherView email = login("Email", "jane@example.com", "Tulip-Lantern-Orbit-42", "mail.example.com");
  email.folderId = places.folders.at("Personal");

  CipherView bank = login("Bank", "jane.doe", "S4fe&Sound-Vault-Key", "https://bank.example.com");
  bank.reprompt = CipherRepromptType::Password;
  bank.favorite = true;

  CipherView admin = login("Server Admin", "root", "Gr4nite-Harbor-Night", "ssh://admin.example.com");
  admin.fields = {field("Hostname", "admin.example.com", FieldType::Text),
                  field("Recovery code", "RC-7731-ALPHA-0042", FieldType::Hidden),
                  field("Root access", "true", FieldType::Boolean),
                  field("Password", "", FieldType::Linked, kLinkedPassword)};

  CipherView forum = login("Old Forum", "jdoe1999", "forum-password-1999", "https://forum.example.org");

  CipherView visa = newCipherView(CipherType::Card);
  visa.name = "Visa Card";
  *visa.card = CardView{"Jane Doe", "Visa", "4111111111111111", "3", "2030", "123"};

  CipherView identity = newCipherView(CipherType::Identity);
  identity.name = "Jane Doe";
  for (const auto& [key, value] :
       std::initializer_list<std::pair<std::string_view, std::string>>{{"title", "Ms"},
                                                                       {"firstName", "Jane"},
                                                                       {"middleName", "Q"},
                                                                       {"lastName", "Doe"},
                                                                       {"address1", "1 Main Street"},
                                                                       {"city", "Springfield"},
                                                                       {"state", "OR"},
                                                                       {"postalCode", "97477"},
                                                                       {"country", "US"},
                                                                       {"company", "Acme Co"},
                                                                       {"email", "jane@example.com"},
                                                                       {"phone", "+1 555 0100"}}) {
    identity.identity->set(key, value);
  }

  CipherView wifi = newCipherView(CipherType::SecureNote);
  wifi.name = "Wi-Fi";
  wifi.notes = "Network: Doe-Home\nPassword: correct-horse-battery\nRouter admin: http://192.168.1.1";

  CipherView deploy = newCipherView(CipherType::SshKey);
  deploy.name = "Deploy key";
  // Made while seeding, so this item's contents are not found in the source as the others' are.
  const SshKeyMaterial key = generateSshKey("deploy@zandrel.test");
  *deploy.sshKey = SshKeyView{std::string(key.privateKey), key.publicKey, key.keyFingerprint};

  return {github, email, bank, admin, forum, visa, identity, wifi, deploy};
}

// Kept apart from personalItems because it belongs to the organisation: createItems saves it with
// a collection id, and the personal items with an empty collection list.
CipherView sharedWiki(const Places& places) {
  CipherView wiki = login("Shared Wiki", "team@acme.example", "Wiki-Shared-Secret-7", "https://wiki.acme.example");
  wiki.organizationId = places.organizationId;
  return wiki;
}

void createItems(DemoSession& session, const Places& places) {
  VaultActions& actions = session.actions();
  for (const CipherView& view : personalItems(places)) {
    // The attachment and the deletion below work on the saved view, since the view built in
    // personalItems has not been given an id.
    const CipherView saved = actions.saveCipher(view, {});
    if (saved.name == "Wi-Fi") {
      const std::string_view text = "Model: Example Router AX3000\nSerial: ZX-0042-7731\nAdmin user: admin\n";
      actions.addAttachment(saved, AttachmentFile{"router.txt", bytesOf(text)});
    }
    // The manifest still looks Old Forum up by name afterwards, so this kind of deletion has to
    // leave the item in the synced vault.
    if (saved.name == "Old Forum") actions.deleteCipher(saved.id, false);
  }
  actions.saveCipher(sharedWiki(places), {places.collections.at("Engineering")});
}

void createSend(DemoSession& session) {
  SendForm form;
  form.type = SendType::Text;
  form.name = kSend;
  form.text = "Welcome to Zandrel! This note was shared with a send.";
  // Servers refuse deletion dates more than 31 days ahead.
  form.deletionDate = sendDateAfterDays(session.store().clock().nowMs(), 30);
  session.sendActions().saveSend(form, std::nullopt);
}

// Plausible sign-ins of one person across many sites; names repeat the way real vaults do.
CipherView generatedLogin(std::mt19937& random, std::size_t index) {
  static constexpr std::array<std::string_view, 16> kSites = {"mail",   "shop",   "bank",  "cloud",  "forum", "news",
                                                              "travel", "photos", "music", "video",  "games", "school",
                                                              "health", "energy", "phone", "tickets"};
  static constexpr std::array<std::string_view, 8> kDomains = {"example.com",  "example.org",  "example.net",
                                                               "test.example", "acme.example", "corp.example",
                                                               "home.example", "shop.example"};
  // Gives an index from 0 to size - 1 and advances `random`. Adding, removing or reordering a call
  // changes the choices for the logins that follow.
  const auto pick = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
  std::string site(kSites[pick(kSites.size())]);
  const std::string host = site + std::to_string(index % 97) + "." + std::string(kDomains[pick(kDomains.size())]);
  // Capitalised after the host is built, so the host keeps its lower case. The arithmetic holds
  // because the site names all begin with a lower-case ASCII letter.
  site[0] = static_cast<char>(site[0] - 'a' + 'A');
  // The password is not drawn from `random`, so the fixed seed does not determine it.
  CipherView view = login(site + " " + std::to_string(index + 1), "jane.doe+" + std::to_string(index) + "@example.com",
                          std::string(generatePassword(PasswordOptions{.length = 16, .special = true})),
                          "https://" + host + "/login");
  // True for one login in four on average.
  if (pick(4) == 0) view.notes = "Security question: first pet's name.";
  return view;
}

void importExtraLogins(DemoSession& session, int count) {
  // The logins are encrypted here, before they are sent, so the session has to be signed in by
  // now.
  const auto ring = session.store().requireKeyRing();
  // A fixed seed makes repeated runs with one standard library pick the same sites and domains.
  std::mt19937 random(2026);
  // The inner loop advances `done`, so the outer one has no step of its own. A count of 1200 goes
  // out as batches of 500, 500 and 200, and a count of 0 sends no request.
  for (std::size_t done = 0; done < static_cast<std::size_t>(count);) {
    Json ciphers = Json::array();
    for (; done < static_cast<std::size_t>(count) && ciphers.size() < kImportBatch; ++done) {
      ciphers.push_back(encryptCipher(generatedLogin(random, done), *ring));
    }
    // The generated logins sit in no folder, so both folder lists go out empty.
    api::importCiphers(
        session.api(),
        Json{{"ciphers", std::move(ciphers)}, {"folders", Json::array()}, {"folderRelationships", Json::array()}});
  }
}

// Maps each name to the id of the first record that bears it, in the order of `names` rather than
// of the records. Records with other names, such as the generated logins, are passed over.
template <typename Records, typename Names>
ordered_json idsByName(const Records& records, const Names& names, std::string_view what) {
  ordered_json ids = ordered_json::object();
  for (std::string_view name : names) {
    auto found = std::find_if(records.begin(), records.end(), [&](const auto& record) { return record.name == name; });
    // Reached when the account existed and the password opened it, but its contents are not the
    // demo data.
    if (found == records.end()) {
      throw std::runtime_error("The account has no " + std::string(what) + " named \"" + std::string(name) +
                               "\"; it was not seeded by this program");
    }
    ids[std::string(name)] = found->id;
  }
  return ids;
}

// Gives the raw key halves in hex, unencrypted, which is why the manifest includes them on request
// only. A key without a MAC half yields an empty "macKey".
ordered_json userKeyOf(DemoSession& session) {
  const SymmetricKey& key = session.store().snapshot().ring->userKey;
  return ordered_json{{"encKey", toHex(key.encKey())}, {"macKey", key.macKey() ? toHex(*key.macKey()) : ""}};
}

ordered_json manifest(DemoSession& session, const SeedOptions& options) {
  // Holding the shared pointer keeps `vault` valid to the end of the function, even if the store
  // moves on to a newer index.
  const auto index = session.vault();
  const VaultData& vault = index->vault();
  // Wrapping the single name in an array lets one lookup serve both lists and single records, with
  // the same error for a missing one.
  const ordered_json organization = idsByName(vault.organizations, std::array{kOrganization}, "organisation");
  const ordered_json send = idsByName(vault.sends, std::array{kSend}, "send");
  ordered_json described{{"email", options.email},
                         {"password", options.password},
                         {"userId", session.store().snapshot().account->userId},
                         {"organizationId", organization.at(std::string(kOrganization))},
                         {"folders", idsByName(vault.folders, kFolders, "folder")},
                         {"collections", idsByName(vault.collections, kCollections, "collection")},
                         {"items", idsByName(vault.ciphers, kItems, "item")},
                         {"sendId", send.at(std::string(kSend))}};
  if (options.withUserKey) described["userKey"] = userKeyOf(session);
  return described;
}

}  // namespace

ordered_json seedDemoVault(const SeedOptions& options) {
  DemoSession session(options.serverUrl);
  // A second run with the same account skips this block, so nothing is created twice and
  // options.extraLogins has no effect.
  if (registerAccount(session, options)) {
    session.signIn(options.email, options.password);
    Places places;
    // Folders and the organisation come before the items, which refer to their ids.
    createFolders(session, places);
    createOrganization(session, options.email, places);
    createItems(session, places);
    createSend(session);
    importExtraLogins(session, options.extraLogins);
  }
  // The bulk import talks to the server directly, and an existing account may have changed since
  // it signed in; the manifest reads the session's vault, so that has to be current first.
  session.syncNow();
  return manifest(session, options);
}

}  // namespace zandrel::demo
