// The item, attachment and folder actions against the bundled server, through a real store on a
// real SQLite file: what the server ends up with, what the stored sync answer and the decrypted
// vault show afterwards, and that a refused change leaves both untouched.
#include "vault/vault_actions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "api/collections.h"
#include "api/identity.h"
#include "api/organizations.h"
#include "api/sync.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/key_ring.h"
#include "crypto/random.h"
#include "crypto/rsa.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/temp_dir.h"
#include "vault/vault_patch.h"

namespace zandrel {
namespace {

using test::DevServer;

// Needed where a test unlocks the store itself, after a restart or an account switch; the
// fixture's sign-in takes only the e-mail address.
const std::string& PASSWORD = test::kTestPassword;

// Gives each test a new app installation with a freshly registered account, while all tests of the
// suite share one server. Tests stay apart because each works in its own account, so a helper must
// not rely on the server being empty. The helpers read the three copies a change can reach: the
// store's decrypted vault, the stored sync answer and the server's own answer.
class VaultActionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<DevServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    device_ = std::make_unique<test::AppInstallation>(server_->http(), server_->baseUrl());
    signInNewAccount();
  }

  // Registers a fresh account and signs it in on this device, where it becomes the active one.
  void signInNewAccount() {
    email_ = "user" + std::to_string(++accounts_) + "@example.com";
    device_->registerAccount(email_);
    // Waits for the background sync too: later syncs must not be dropped as its duplicates.
    device_->signIn(email_);
    // storedSyncText() reads under this id, and it follows the newest sign-in, not the active
    // account. A test that switches accounts has to keep the earlier id itself.
    userId_ = device_->state().account->userId;
  }

  // Faults sit in the shared server, so one left over from a test would otherwise strike the next.
  void TearDown() override { server_->clearFaults(); }

  VaultActions& actions() { return device_->core().vaultActions(); }
  AppStore& store() { return device_->store(); }
  // Takes the snapshot current at the call. The shared pointer keeps that index alive after the
  // store has moved on to a newer one, so a test can hold the old one and compare.
  std::shared_ptr<const VaultIndex> vault() { return store().snapshot().vault; }
  // The reference points into `index`, so the caller has to keep the index alive while using it. A
  // missing item throws, which ends the test with a message instead of a null dereference.
  const CipherView& item(const std::shared_ptr<const VaultIndex>& index, const std::string& id) {
    const CipherView* found = index->vault().findCipher(id);
    if (!found) throw std::runtime_error("item " + id + " is not in the vault");
    return *found;
  }
  // Returns a copy on purpose: the pointer from vault() is a temporary, and a reference into its
  // index could dangle as soon as this returns.
  CipherView currentItem(const std::string& id) { return item(vault(), id); }

  // Once the change's write of it, which follows in the background, is done.
  std::string storedSyncText() {
    store().waitForBackgroundWork();
    return device_->core().local().loadSync(userId_).value_or("");
  }
  Json storedSync() { return Json::parse(storedSyncText()); }
  // The result points into `list` and is good only while that list lives. Callers that pass a
  // temporary may test it for null within the same expression, but must not keep it.
  static const Json* recordIn(const Json& list, std::string_view id) {
    for (const Json& record : list) {
      // A record without an id counts as having an empty one, so it is passed over instead of
      // throwing.
      if (record.value("id", "") == id) return &record;
    }
    return nullptr;
  }
  // Asks the server directly and leaves the store alone, so reading the server's side cannot
  // refresh the local copies being compared with it.
  Json serverSync() { return Json::parse(api::fetchSync(device_->core().api())); }
  // The item's record in an answer, or null when it has none.
  static Json cipherIn(const Json& sync, std::string_view id) {
    // The record is copied out because `sync` is usually a temporary that is gone once the
    // caller's expression ends.
    const Json* record = recordIn(sync.at("ciphers"), id);
    return record ? *record : Json(nullptr);
  }
  Json storedCipher(std::string_view id) { return cipherIn(storedSync(), id); }
  Json serverCipher(std::string_view id) { return cipherIn(serverSync(), id); }

  // Sets no id, and saveCipher creates a new item when the id is empty.
  CipherView newLogin(const std::string& name, const std::string& password) {
    CipherView view = newCipherView(CipherType::Login);
    view.name = name;
    view.login->username = "someone";
    view.login->password = password;
    view.login->uris = {{"https://example.com", std::nullopt}};
    return view;
  }

  // Does the client's part of founding an organisation: makes its symmetric key and RSA pair,
  // wraps the symmetric key for this account and encrypts the private key and the first
  // collection's name under it. The id is looked up by name afterwards, so a name should be used
  // once per account.
  std::string createOrganization(const std::string& name) {
    const auto ring = store().requireKeyRing();
    // The account's private key is kept encrypted under the user key, so the vault must be
    // unlocked here. Only its public half is used below, to wrap the organisation key for this
    // same account.
    const auto privateKey = decryptPrivateKey(store().snapshot().account->encPrivateKey.value(), ring->userKey);
    const SymmetricKey orgKey = SymmetricKey::generate();
    const RsaKeyPair orgPair = generateRsaKeyPair();
    api::createOrganization(device_->core().api(),
                            Json{{"name", name},
                                 {"billingEmail", email_},
                                 {"collectionName", encryptText("Default collection", orgKey)},
                                 {"key", rsaEncrypt(orgKey.key(), publicKeyFromPrivateKey(*privateKey))},
                                 {"keys",
                                  {{"publicKey", toBase64(orgPair.publicKey)},
                                   {"encryptedPrivateKey", encryptBytes(orgPair.privateKey, orgKey).toString()}}}});
    // The request above went past the store, so the organisation, its collection and its key reach
    // this device only through a sync.
    device_->core().sync().sync(true);
    for (const auto& organization : vault()->vault().organizations) {
      if (organization.name == name) return organization.id;
    }
    throw std::runtime_error("organisation not in the vault");
  }

  // Gives the first match. Every organisation made by createOrganization has a "Default
  // collection", so with two of them in one account the name would no longer be enough.
  std::string collectionNamed(const std::string& name) {
    for (const auto& collection : vault()->vault().collections) {
      if (collection.name == name) return collection.id;
    }
    throw std::runtime_error("collection not in the vault");
  }

  static inline std::unique_ptr<DevServer> server_;
  // Static like the server: a count restarted for each test would register the same addresses
  // again.
  static inline std::atomic<int> accounts_{0};
  test::TempDir dir_;
  std::string email_;
  std::string userId_;
  std::unique_ptr<test::AppInstallation> device_;
};

// Takes one item through its whole life, from creation to permanent deletion, and after the steps
// compares the vault, the stored answer and the server. The order matters, since each step starts
// from the state the one before it left.
TEST_F(VaultActionsTest, ItemLifecycleIsPatchedIntoTheStoredAnswerAndTheVault) {
  // Create: POST, the server's record stored as it came, the item decrypted into the vault.
  CipherView created = actions().saveCipher(newLogin("Bank", "first secret"), {});
  ASSERT_FALSE(created.id.empty());
  EXPECT_EQ(created.name, "Bank");
  EXPECT_EQ(created.login->password, "first secret");
  EXPECT_EQ(device_->http.matching("POST", "/api/ciphers").size(), 1u);
  ASSERT_TRUE(storedCipher(created.id).is_object());
  EXPECT_EQ(storedCipher(created.id), serverCipher(created.id));
  EXPECT_EQ(currentItem(created.id).login->password, "first secret");

  // Edit: the old password goes into the history, dated by the client's clock.
  device_->clock.set(1767225600000);  // 2026-01-01T00:00:00.000Z
  // The edit is made on a copy, so the store's vault still holds "first secret" when the item is
  // saved.
  CipherView edited = currentItem(created.id);
  edited.login->password = "second secret";
  const CipherView saved = actions().saveCipher(edited, {});
  ASSERT_EQ(saved.passwordHistory.size(), 1u);
  EXPECT_EQ(saved.passwordHistory[0].password, "first secret");
  EXPECT_EQ(saved.passwordHistory[0].lastUsedDate, "2026-01-01T00:00:00.000Z");
  EXPECT_EQ(saved.login->passwordRevisionDate, "2026-01-01T00:00:00.000Z");
  EXPECT_EQ(currentItem(created.id).passwordHistory.size(), 1u);
  // Saving it unchanged adds nothing.
  EXPECT_EQ(actions().saveCipher(currentItem(created.id), {}).passwordHistory.size(), 1u);
  // Three saves of the same item have gone through by now; a single record shows that an update
  // replaces the old one instead of being added beside it.
  ASSERT_EQ(storedSync()["ciphers"].size(), 1u);

  // Favourite: the current folder goes with the new value; both copies follow.
  actions().toggleFavorite(currentItem(created.id));
  EXPECT_TRUE(currentItem(created.id).favorite);
  EXPECT_EQ(storedCipher(created.id).at("favorite"), true);
  EXPECT_EQ(serverCipher(created.id).at("favorite"), true);

  // Trash and back.
  device_->clock.set(1767312000000);  // 2026-01-02T00:00:00.000Z
  actions().deleteCipher(created.id, false);
  // Both local copies must carry the device clock's time exactly, while for the server's copy
  // below it is enough that a date is set.
  EXPECT_EQ(currentItem(created.id).deletedDate, "2026-01-02T00:00:00.000Z");
  EXPECT_EQ(storedCipher(created.id).at("deletedDate"), "2026-01-02T00:00:00.000Z");
  EXPECT_FALSE(serverCipher(created.id).at("deletedDate").is_null());
  actions().restoreCipher(created.id);
  EXPECT_FALSE(currentItem(created.id).deletedDate);
  EXPECT_TRUE(storedCipher(created.id).at("deletedDate").is_null());
  EXPECT_TRUE(serverCipher(created.id).at("deletedDate").is_null());

  // A second item survives the permanent delete of the first.
  const CipherView other = actions().saveCipher(newLogin("Another", "x"), {});
  actions().deleteCipher(created.id, false);
  actions().deleteCipher(created.id, true);
  EXPECT_FALSE(vault()->vault().findCipher(created.id));
  EXPECT_TRUE(storedCipher(created.id).is_null());
  EXPECT_TRUE(serverCipher(created.id).is_null());
  EXPECT_TRUE(storedCipher(other.id).is_object());

  // Another store on the same files opens the patched answer, without asking the server.
  const std::string patched = storedSyncText();
  // With syncs answered by status 500, whatever the restarted app shows can only come from the
  // patched answer on disk.
  server_->addFault({{"method", "GET"}, {"path", "/api/sync*"}, {"status", 500}, {"count", 5}});
  device_->restart();
  device_->store().unlockWithPassword(PASSWORD);
  // Lets a sync started by the unlock run its course first, so the next check also shows that a
  // failed sync leaves the stored answer as it was.
  device_->store().waitForBackgroundWork();
  EXPECT_EQ(device_->core().local().loadSync(userId_), patched);
  const auto reopened = device_->state().vault;
  ASSERT_EQ(reopened->vault().ciphers.size(), 1u);
  EXPECT_EQ(reopened->vault().ciphers[0].name, "Another");
}

// Follows two folders and one filed item. The second folder is there so that a change of order can
// be seen, both in the stored list and in the sorted vault.
TEST_F(VaultActionsTest, FoldersAreCreatedRenamedAndDeletedWithTheirItemsKept) {
  const std::string folderId = actions().saveFolder(std::nullopt, "Work");
  const std::string otherFolderId = actions().saveFolder(std::nullopt, "Home");
  ASSERT_TRUE(vault()->vault().findFolder(folderId));
  EXPECT_EQ(vault()->vault().findFolder(folderId)->name, "Work");
  EXPECT_TRUE(recordIn(storedSync()["folders"], folderId));

  CipherView filed = newLogin("Filed", "p");
  filed.folderId = folderId;
  filed = actions().saveCipher(filed, {});
  EXPECT_EQ(currentItem(filed.id).folderId, folderId);

  // A rename keeps the id; the stored record moves to the end of the list as the answer.
  EXPECT_EQ(actions().saveFolder(folderId, "Office"), folderId);
  EXPECT_EQ(vault()->vault().findFolder(folderId)->name, "Office");
  std::vector<std::string> storedIds;
  const Json stored = storedSync();
  for (const Json& record : stored.at("folders")) storedIds.push_back(record.at("id"));
  // The folders were stored as Work, Home. Renaming Work takes its record out and appends the
  // answer, which leaves Home first and the renamed folder last.
  EXPECT_EQ(storedIds, (std::vector<std::string>{otherFolderId, folderId}));
  // Folders stay sorted by name: "Home" before "Office".
  ASSERT_EQ(vault()->vault().folders.size(), 2u);
  EXPECT_EQ(vault()->vault().folders[0].id, otherFolderId);

  actions().deleteFolder(folderId);
  EXPECT_FALSE(vault()->vault().findFolder(folderId));
  // Deleting a folder clears the item's folder instead of deleting the item, and the lines below
  // expect the same of the stored answer and the server.
  EXPECT_FALSE(currentItem(filed.id).folderId);
  EXPECT_FALSE(recordIn(storedSync()["folders"], folderId));
  EXPECT_TRUE(storedCipher(filed.id).at("folderId").is_null());
  EXPECT_TRUE(serverCipher(filed.id).at("folderId").is_null());
}

TEST_F(VaultActionsTest, AttachmentsRoundTripByteForByte) {
  const CipherView owner = actions().saveCipher(newLogin("With files", "p"), {});
  // The name holds a non-ASCII letter, so it also has to survive encryption and the trip through
  // JSON unchanged.
  AttachmentFile file{"report ü.bin", randomBytes(70000)};
  file.data[0] = 0;  // contents that look like an encrypted file's type byte must not confuse anything
  actions().addAttachment(owner, file);

  // `owner` was returned before the file was added and lists no attachment, so the item is read
  // again from the vault.
  const CipherView withFile = currentItem(owner.id);
  ASSERT_EQ(withFile.attachments.size(), 1u);
  EXPECT_EQ(withFile.attachments[0].fileName, "report ü.bin");
  ASSERT_TRUE(withFile.attachments[0].key);
  const DownloadedAttachment downloaded = actions().downloadAttachment(withFile, withFile.attachments[0].id);
  EXPECT_EQ(downloaded.name, "report ü.bin");
  EXPECT_EQ(downloaded.data, file.data);
  // The download carries no bearer token.
  const auto fetches = device_->http.requests();
  // The file itself is the last thing a download fetches, so the newest recorded request is the
  // one to look at.
  EXPECT_FALSE(test::headerOf(fetches.back(), "Authorization"));

  // EXPECT_THROW sees only the type of the exception. The inner handler checks the message and
  // then rethrows, so that the outer check still has something to catch.
  EXPECT_THROW(
      {
        try {
          actions().downloadAttachment(withFile, "no-such-attachment");
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "Attachment not found");
          throw;
        }
      },
      std::runtime_error);

  actions().deleteAttachment(withFile, withFile.attachments[0].id);
  EXPECT_TRUE(currentItem(owner.id).attachments.empty());
  // An item without attachments may carry either an empty list or null, and both are accepted.
  EXPECT_TRUE(storedCipher(owner.id).at("attachments").empty() || storedCipher(owner.id).at("attachments").is_null());
}

TEST_F(VaultActionsTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
  const auto path = dir_.path() / "big.bin";
  { std::ofstream(path, std::ios::binary).put('x'); }
  // One byte past the limit, 524288001, is the smallest size that must be refused. The limit is
  // 500 * 1024 * 1024 = 524288000 bytes.
  std::filesystem::resize_file(path, kMaxAttachmentBytes + 1);  // sparse: costs no disk
  try {
    readAttachmentFile(path);
    FAIL() << "an oversized file was read";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Maximum file size is 500 MB.");
  }

  // The braces around the stream below close it before the file is read; without them the text
  // could still sit in the stream's buffer.
  const auto small = dir_.path() / "notes.txt";
  { std::ofstream(small, std::ios::binary) << "hello"; }
  const AttachmentFile file = readAttachmentFile(small);
  // Only the last part of the path becomes the attachment's name, not the folder it was chosen
  // from.
  EXPECT_EQ(file.name, "notes.txt");
  EXPECT_EQ(std::string(file.data.begin(), file.data.end()), "hello");
}

// Moves a personal item that has its own key, a folder and an attachment, the three things that
// cannot simply go along, then changes its collections and creates an item directly in the
// organisation.
TEST_F(VaultActionsTest, MovingIntoAnOrganisationReencryptsUnderItsKeyAndKeepsAttachments) {
  const std::string orgId = createOrganization("Team");
  const std::string defaultCollection = collectionNamed("Default collection");
  // Taken after createOrganization has synced. A ring fetched earlier could lack the
  // organisation's key, and the at() below would throw.
  const auto ring = store().requireKeyRing();
  api::createCollection(device_->core().api(), orgId, encryptText("Second", ring->orgKeys.at(orgId)));
  device_->core().sync().sync(true);
  const std::string second = collectionNamed("Second");

  // A personal item with a key of its own, in a folder, with an attachment.
  const std::string folderId = actions().saveFolder(std::nullopt, "Mine");
  CipherView personal = newLogin("Shared login", "team secret");
  personal.folderId = folderId;
  // The item's own key is random and stored wrapped under the user key, which nobody else in an
  // organisation holds. That is why it cannot be sent along as it is.
  personal.key = encryptBytes(SymmetricKey::generate().key(), ring->userKey).toString();
  personal = actions().saveCipher(personal, {});
  ASSERT_TRUE(personal.key);
  EXPECT_EQ(personal.login->password, "team secret");
  actions().addAttachment(personal, {"plan.txt", Bytes{'p', 'l', 'a', 'n'}});

  // Reads the item again, since `personal` dates from before the attachment was added and would
  // hide it from the move.
  actions().moveToOrganization(currentItem(personal.id), orgId, {defaultCollection});
  const CipherView moved = currentItem(personal.id);
  EXPECT_FALSE(moved.decryptionFailed);
  EXPECT_EQ(moved.organizationId, orgId);
  // After the move the item has no key of its own, its fields being encrypted directly under the
  // organisation's key, and it has left the personal folder.
  EXPECT_FALSE(moved.key);
  EXPECT_FALSE(moved.folderId);
  EXPECT_EQ(moved.login->password, "team secret");
  EXPECT_EQ(moved.collectionIds, std::vector<std::string>{defaultCollection});
  const auto shares = device_->http.matching("PUT", "/api/ciphers/" + personal.id + "/share");
  ASSERT_EQ(shares.size(), 1u);
  const Json request = Json::parse(test::bodyTextOf(shares[0])).at("cipher");
  EXPECT_TRUE(request.at("key").is_null());
  EXPECT_TRUE(request.at("folderId").is_null());
  // Decrypting the name as it was sent proves which key was used, which the vault's own view could
  // not show.
  EXPECT_EQ(decryptText(request.at("name").get<std::string>(), ring->orgKeys.at(orgId)), "Shared login");
  // The attachment's key followed the item into the organisation's key.
  ASSERT_EQ(moved.attachments.size(), 1u);
  const DownloadedAttachment file = actions().downloadAttachment(moved, moved.attachments[0].id);
  EXPECT_EQ(file.name, "plan.txt");
  EXPECT_EQ(std::string(file.data.begin(), file.data.end()), "plan");

  // The new list replaces the old one: the item was in the default collection and is afterwards
  // only in the second.
  actions().updateCollections(moved, {second});
  EXPECT_EQ(currentItem(personal.id).collectionIds, std::vector<std::string>{second});

  // A new organisation item goes to the organisation endpoint with its collections.
  CipherView orgItem = newLogin("Org only", "o");
  orgItem.organizationId = orgId;
  orgItem = actions().saveCipher(orgItem, {second});
  // Exactly one request went to this endpoint in the whole test, so the personal item created
  // earlier did not use it.
  EXPECT_EQ(device_->http.matching("POST", "/api/ciphers/create").size(), 1u);
  EXPECT_EQ(currentItem(orgItem.id).collectionIds, std::vector<std::string>{second});
  EXPECT_EQ(currentItem(orgItem.id).organizationId, orgId);
}

TEST_F(VaultActionsTest, AnItemWithAnAttachmentWithoutItsOwnKeyIsNotMoved) {
  const std::string orgId = createOrganization("Elsewhere");
  CipherView view = actions().saveCipher(newLogin("Old files", "p"), {});
  // Added only to the local copy, without a key; the server knows nothing of it. The move has to
  // judge by the view it is given.
  view.attachments.push_back({"legacy", "", "old.txt", std::nullopt, "3", "3 Bytes"});
  // Drops the requests made while setting up, so the last check covers the move alone.
  // collectionNamed() reads the local vault and adds none.
  device_->http.clear();
  EXPECT_THROW(actions().moveToOrganization(view, orgId, {collectionNamed("Default collection")}), std::runtime_error);
  EXPECT_TRUE(device_->http.requests().empty());
}

// Four workers save at the same time. If two of them patched the same earlier state, the later
// write would drop the other's item and the counts below would fall short of four.
TEST_F(VaultActionsTest, ConcurrentActionsEachApplyTheirOwnChange) {
  const std::string folderId = actions().saveFolder(std::nullopt, "Shared");
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    // `i` is captured by value, because the loop goes on changing it while the workers run.
    workers.emplace_back([&, i] {
      CipherView view = newLogin("Item " + std::to_string(i), "p");
      view.folderId = folderId;
      actions().saveCipher(view, {});
    });
  }
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(vault()->vault().ciphers.size(), 4u);
  EXPECT_EQ(storedSync().at("ciphers").size(), 4u);
  std::vector<std::string> names;
  for (const auto& cipher : vault()->vault().ciphers) names.push_back(cipher.name);
  // The workers may finish in any order; the names still come out in sequence because the vault's
  // list is sorted.
  EXPECT_EQ(names, (std::vector<std::string>{"Item 0", "Item 1", "Item 2", "Item 3"}));
}

// Signs in two accounts, starts a change in the first and switches to the second while the answer
// is on its way. The answer must be written under the account that asked, not the one active when
// it arrives.
TEST_F(VaultActionsTest, AnAnswerArrivingAfterAnAccountSwitchLandsOnlyInItsOwnAccount) {
  const CipherView item = actions().saveCipher(newLogin("Mine", "p"), {});
  const std::string firstUser = userId_;
  signInNewAccount();
  const std::string secondUser = userId_;
  // Taken before the switch back, as the reference for showing later that the second account's
  // stored answer was not touched.
  const std::optional<std::string> secondStored = device_->core().local().loadSync(secondUser);
  ASSERT_TRUE(secondStored);
  store().switchAccount(firstUser);
  store().unlockWithPassword(PASSWORD);
  // A background sync still running for the first account could otherwise mix with the requests
  // and writes watched below.
  store().waitForBackgroundWork();

  // The server holds the answer back until the other account is active.
  const std::string partialPath = "/api/ciphers/" + item.id + "/partial";
  server_->addFault({{"method", "PUT"}, {"path", partialPath}, {"delayMs", 1500}});
  device_->http.clear();
  // Copied here because the worker must not look the item up itself: the active vault changes
  // under it.
  const CipherView view = currentItem(item.id);
  std::thread worker([&] { actions().toggleFavorite(view); });
  // Waits for the request to be recorded, at most 1000 * 5 ms = 5 s. Switching before that would
  // test an action started in the wrong account; the 1500 ms delay leaves time to switch before
  // the answer.
  for (int i = 0; i < 1000 && device_->http.matching("PUT", partialPath).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  store().switchAccount(secondUser);
  // The join covers the action itself and the wait after it the write in the background; both must
  // be over before the stored answers are read.
  worker.join();
  store().waitForBackgroundWork();

  EXPECT_EQ(device_->core().local().loadSync(secondUser), secondStored);
  EXPECT_TRUE(vault()->vault().ciphers.empty());
  // The server accepted it, so the first account's stored answer shows it.
  EXPECT_EQ(cipherIn(Json::parse(device_->core().local().loadSync(firstUser).value()), item.id).at("favorite"), true);
}

// One row of the refusal table: the request the server is told to refuse, and the action that
// sends it.
struct Refusal {
  std::string method;
  std::string path;  // "{id}" stands for the item's id, "{folder}" for the folder's
  std::function<void(VaultActions&, const CipherView&, const std::string& folderId)> action;
};

// Runs each action in the table against a 400 answer and compares the local state with the one
// from before the first. Since nothing may change, all rows can share one starting state.
TEST_F(VaultActionsTest, AServerRefusalChangesNothingLocally) {
  const std::string folderId = actions().saveFolder(std::nullopt, "Kept");
  CipherView item = newLogin("Untouched", "p");
  item.folderId = folderId;
  item = actions().saveCipher(item, {});
  // Restoring needs an item that is already in the trash, so this one is kept apart from the item
  // the other rows use.
  const std::string trashedId = actions().saveCipher(newLogin("Trashed", "t"), {}).id;
  actions().deleteCipher(trashedId, false);

  const std::vector<Refusal> refusals = {
      {"PUT", "/api/ciphers/{id}",
       [](VaultActions& a, const CipherView& v, const std::string&) {
         CipherView changed = v;
         changed.login->password = "changed";
         a.saveCipher(changed, {});
       }},
      {"POST", "/api/ciphers",
       [this](VaultActions& a, const CipherView&, const std::string&) { a.saveCipher(newLogin("New", "n"), {}); }},
      {"PUT", "/api/ciphers/{id}/partial",
       [](VaultActions& a, const CipherView& v, const std::string&) { a.toggleFavorite(v); }},
      {"PUT", "/api/ciphers/{id}/delete",
       [](VaultActions& a, const CipherView& v, const std::string&) { a.deleteCipher(v.id, false); }},
      {"DELETE", "/api/ciphers/{id}",
       [](VaultActions& a, const CipherView& v, const std::string&) { a.deleteCipher(v.id, true); }},
      {"PUT", "/api/ciphers/{trashed}/restore",
       [trashedId](VaultActions& a, const CipherView&, const std::string&) { a.restoreCipher(trashedId); }},
      {"POST", "/api/folders",
       [](VaultActions& a, const CipherView&, const std::string&) { a.saveFolder(std::nullopt, "New"); }},
      {"PUT", "/api/folders/{folder}",
       [](VaultActions& a, const CipherView&, const std::string& f) { a.saveFolder(f, "Renamed"); }},
      {"DELETE", "/api/folders/{folder}",
       [](VaultActions& a, const CipherView&, const std::string& f) { a.deleteFolder(f); }},
  };

  // The ids exist only at run time, so the table names them by placeholders. "{trashed}" stands
  // for the item in the trash.
  const std::vector<std::pair<std::string, std::string>> placeholders = {
      {"{id}", item.id}, {"{folder}", folderId}, {"{trashed}", trashedId}};
  const std::string storedBefore = storedSyncText();
  const auto vaultBefore = vault();
  for (const Refusal& refusal : refusals) {
    std::string path = refusal.path;
    for (const auto& [placeholder, value] : placeholders) {
      // Replaces the first occurrence only, which is enough as no path in the table holds more
      // than one placeholder.
      if (auto at = path.find(placeholder); at != std::string::npos) path.replace(at, placeholder.size(), value);
    }
    SCOPED_TRACE(refusal.method + " " + path);
    server_->addFault(
        {{"method", refusal.method}, {"path", path}, {"status", 400}, {"body", {{"message", "Not today"}}}});
    try {
      refusal.action(actions(), item, folderId);
      ADD_FAILURE() << "the refused action succeeded";
    } catch (const ApiError& error) {
      // The message in the refusal's body is expected word for word as the exception's text.
      EXPECT_STREQ(error.what(), "Not today");
    }
    EXPECT_EQ(storedSyncText(), storedBefore);
    // Compares the pointers, not the contents: the store must not even have swapped in an equal
    // vault. `vaultBefore` keeps the old index alive, so a new one cannot turn up at the same
    // address.
    EXPECT_EQ(vault(), vaultBefore);
  }
}

// Covers the actions that need keys, to encrypt or to decrypt, and expects each to stop before
// sending anything.
TEST_F(VaultActionsTest, ActionsThatEncryptNeedTheUnlockedVault) {
  // This copy stays readable after the lock, so the actions get a proper item and fail for want of
  // keys, not of data.
  const CipherView item = actions().saveCipher(newLogin("Locked away", "p"), {});
  store().lock();
  device_->http.clear();
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { actions().saveCipher(item, {}); },
           [&] { actions().moveToOrganization(item, "org", {}); },
           [&] {
             actions().addAttachment(item, {"a.txt", Bytes{'a'}});
           },
           [&] { actions().downloadAttachment(item, "a"); },
           [&] { actions().saveFolder(std::nullopt, "Folder"); },
       }) {
    try {
      action();
      ADD_FAILURE() << "an action ran while locked";
    } catch (const std::runtime_error& error) {
      // The lock is checked ahead of the arguments: the item has no attachment "a", yet the
      // download must report the lock and not a missing attachment.
      EXPECT_STREQ(error.what(), "Vault is locked");
    }
  }
  EXPECT_TRUE(device_->http.requests().empty());
}

}  // namespace
}  // namespace zandrel
