// Exports and imports through the AppCore against the bundled server: each JSON form imports back
// into the account as the same items, a password-protected file moves a vault to another
// account, an account-restricted one refuses to, and an import that is cancelled or refused by
// the server leaves the vault as it was.
#include "transfer/vault_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "api/sync.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/error_text.h"
#include "transfer/json_import.h"

namespace zandrel {
namespace {

using test::AppInstallation;
using test::DevServer;

// Shares one server among all tests of the suite and keeps them apart by giving each device its
// own new account. The helpers fill a vault, export it, import it and reduce it to comparable
// text.
class VaultTransferTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<DevServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  // The server outlives the test, so a fault left in place could fail the next one.
  void TearDown() override { server_->clearFaults(); }

  static std::unique_ptr<AppInstallation> signedInDevice() {
    auto device = std::make_unique<AppInstallation>(server_->http(), server_->baseUrl());
    // The counter runs on across the whole suite, so no two devices share an account unless a test
    // reuses the device itself.
    const std::string email = "transfer" + std::to_string(++accounts_) + "@example.com";
    device->registerAccount(email);
    device->signIn(email);
    return device;
  }

  // An item of every type, custom fields, a password history, a folder in use and one not.
  void seed(AppInstallation& device) {
    VaultActions& actions = device.core().vaultActions();
    const std::string work = actions.saveFolder(std::nullopt, "Work");
    actions.saveFolder(std::nullopt, "Unused");
    CipherView login = newCipherView(CipherType::Login, work);
    // The quotes and comma here, and the line break in the notes, need escaping in JSON and
    // quoting in CSV.
    login.name = "Bank, \"main\"";
    login.notes = "line one\nline two";
    login.login->username = "me@example.com";
    login.login->password = "hunter2";
    login.login->totp = "JBSWY3DPEHPK3PXP";
    // One address with a match type and one without, so that both the set and the absent value
    // must survive the round trip.
    login.login->uris = {{"https://bank.example", UriMatchType::Host}, {"app.example", std::nullopt}};
    login.fields = {{"PIN", "1234", FieldType::Hidden, std::nullopt}, {"user", "", FieldType::Linked, 100}};
    login.passwordHistory = {{"older", "2024-05-01T10:00:00.000Z"}};
    actions.saveCipher(login, {});
    CipherView note = newCipherView(CipherType::SecureNote);
    note.name = "Note";
    note.notes = "a, b";
    note.favorite = true;
    note.reprompt = CipherRepromptType::Password;
    actions.saveCipher(note, {});
    CipherView card = newCipherView(CipherType::Card);
    card.name = "Card";
    card.card->number = "4111111111111111";
    card.card->expMonth = "7";
    actions.saveCipher(card, {});
    CipherView identity = newCipherView(CipherType::Identity);
    identity.name = "Me";
    identity.identity->set("firstName", "Ada");
    actions.saveCipher(identity, {});
    CipherView sshKey = newCipherView(CipherType::SshKey);
    sshKey.name = "Key";
    sshKey.sshKey = SshKeyView{"private", "ssh-ed25519 AAAA", "SHA256:x"};
    actions.saveCipher(sshKey, {});
    CipherView trashed = newCipherView(CipherType::SecureNote);
    trashed.name = "Trashed";
    // Deleted again after saving, so six items are created but the tests expect five to be
    // exported and compared.
    actions.deleteCipher(actions.saveCipher(trashed, {}).id, false);
  }

  // What an item is, apart from where and when it was stored: its folder by name.
  static std::string content(const CipherView& item, const VaultData& vault) {
    Json json = toJson(item);
    // An imported copy is a new item with its own id, dates and key, so these would differ even
    // when the import is right. The folder id goes too, and the folder's name is put in its place
    // below.
    for (const char* member : {"id", "folderId", "revisionDate", "creationDate", "key"}) json.erase(member);
    // The check is needed because only a login has an object here, and erasing a member by name
    // from anything else throws.
    if (json["login"].is_object()) json["login"].erase("passwordRevisionDate");
    const FolderView* folder = item.folderId ? vault.findFolder(*item.folderId) : nullptr;
    // An item without a folder, or whose folder is not found, counts as being in a folder with an
    // empty name.
    json["folder"] = folder ? folder->name : "";
    return json.dump();
  }

  // Maps each item's content to how often it occurs. Order does not matter, while duplicates still
  // show: an item imported on top of itself gives one entry with count 2.
  static std::map<std::string, int> contents(AppInstallation& device) {
    std::map<std::string, int> counts;
    const auto index = device.state().vault;
    for (const CipherView& item : index->vault().ciphers) {
      if (!item.inTrash()) counts[content(item, index->vault())]++;
    }
    return counts;
  }

  static ExportedFile exportFrom(AppInstallation& device, ExportFormat format,
                                 EncryptedExportType type = EncryptedExportType::AccountRestricted) {
    ExportRequest request;
    request.format = format;
    request.encryptedType = type;
    request.masterPassword = test::kTestPassword;
    // Filled in for every format, though only the password-protected form asks for it.
    request.filePassword = request.filePasswordConfirmation = "file password";
    TransferControl control;
    return device.core().transfer().exportVault(request, control);
  }

  static ImportOutcome importInto(AppInstallation& device, std::string_view text, std::string_view filePassword = {}) {
    // The format keeps its default, the JSON one, so this helper does not suit CSV files. The
    // source only views the text, which must stay alive until prepareImport has read it.
    ImportSource source;
    source.text = text;
    source.filePassword = filePassword;
    TransferControl control;
    VaultTransfer& transfer = device.core().transfer();
    return transfer.runImport(transfer.prepareImport(source, control), control);
  }

  static std::size_t serverItemCount(AppInstallation& device) {
    // Asks the server afresh instead of reading the device's state, so a change that the device
    // has not noticed would still show.
    return Json::parse(api::fetchSync(device.core().api()))["ciphers"].size();
  }

  static inline std::unique_ptr<DevServer> server_;
  static inline int accounts_ = 0;
};

TEST_F(VaultTransferTest, EachJsonFormImportsBackAsTheSameItems) {
  const std::pair<ExportFormat, EncryptedExportType> forms[] = {
      {ExportFormat::PlainJson, EncryptedExportType::AccountRestricted},
      {ExportFormat::EncryptedJson, EncryptedExportType::AccountRestricted},
      {ExportFormat::EncryptedJson, EncryptedExportType::PasswordProtected},
  };
  for (const auto& [format, type] : forms) {
    // A new account for each form, since every import adds to the vault and would upset the next
    // round's counts.
    const auto device = signedInDevice();
    seed(*device);
    const auto before = contents(*device);
    // Five different contents, each occurring once; a smaller number would mean that two seeded
    // items can't be told apart.
    ASSERT_EQ(before.size(), 5u);
    const ExportedFile file = exportFrom(*device, format, type);
    const ImportOutcome outcome = importInto(*device, file.text, "file password");
    EXPECT_EQ(outcome.items, 5u);
    EXPECT_TRUE(outcome.synced);
    std::map<std::string, int> twice;
    // An import adds copies and does not merge them with the items already there, so a count of 1
    // must become 2 with nothing else changed.
    for (const auto& [item, count] : before) twice[item] = 2 * count;
    EXPECT_EQ(contents(*device), twice) << file.fileName;
  }
}

TEST_F(VaultTransferTest, APasswordProtectedExportMovesToAnotherAccountAndAnAccountRestrictedOneDoesNot) {
  const auto source = signedInDevice();
  seed(*source);
  const auto target = signedInDevice();
  // The type argument is left at its default, which is the account-restricted form.
  const ExportedFile restricted = exportFrom(*source, ExportFormat::EncryptedJson);
  EXPECT_EQ(test::errorOf([&] { importInto(*target, restricted.text); }), kExportOfAnotherAccount);
  const ExportedFile protectedFile =
      exportFrom(*source, ExportFormat::EncryptedJson, EncryptedExportType::PasswordProtected);
  // Tried before the right password on purpose: had this attempt stored anything, the comparison
  // at the end would find extra items.
  EXPECT_EQ(test::errorOf([&] { importInto(*target, protectedFile.text, "not it"); }), kInvalidFilePassword);
  importInto(*target, protectedFile.text, "file password");
  // The target account started out empty, so the counts match the source exactly and are not
  // doubled.
  EXPECT_EQ(contents(*target), contents(*source));
}

TEST_F(VaultTransferTest, NothingIsExportedWithoutTheMasterPassword) {
  const auto device = signedInDevice();
  ExportRequest request;
  // The format is still the default plain JSON, which shows that even an export without a file
  // password needs the master password.
  request.masterPassword = "wrong";
  TransferControl control;
  EXPECT_EQ(test::errorOf([&] { device->core().transfer().exportVault(request, control); }), "Invalid master password");
  request.format = ExportFormat::EncryptedJson;
  request.encryptedType = EncryptedExportType::PasswordProtected;
  // Now correct, so that the request gets as far as the file password checks. The file password is
  // still empty for the first of them and mistyped for the second.
  request.masterPassword = test::kTestPassword;
  EXPECT_EQ(test::errorOf([&] { device->core().transfer().exportVault(request, control); }),
            "File password is required");
  request.filePassword = "one";
  request.filePasswordConfirmation = "other";
  EXPECT_EQ(test::errorOf([&] { device->core().transfer().exportVault(request, control); }),
            "File passwords do not match");
}

TEST_F(VaultTransferTest, ACancelledOrRefusedImportLeavesTheVaultAsItWas) {
  const auto device = signedInDevice();
  seed(*device);
  const auto before = contents(*device);
  const std::size_t onServer = serverItemCount(*device);
  const ExportedFile file = exportFrom(*device, ExportFormat::PlainJson);
  VaultTransfer& transfer = device->core().transfer();
  ImportSource source;
  source.text = file.text;

  TransferControl cancelled;
  // Prepared before the cancel, so the exception below can only come from runImport. The same plan
  // is used again for the refused upload, as running it does not change it.
  const ImportPlan plan = transfer.prepareImport(source, cancelled);
  cancelled.cancel();
  EXPECT_THROW(transfer.runImport(plan, cancelled), TransferCancelled);

  // Only the import request is made to fail; the sync that counts the items afterwards uses
  // another path.
  server_->addFault(
      {{"method", "POST"}, {"path", "/api/ciphers/import"}, {"status", 500}, {"body", {{"message", "Not today"}}}});
  // A cancelled control stays cancelled, so the second attempt needs a new one.
  TransferControl control;
  EXPECT_EQ(test::errorOf([&] { transfer.runImport(plan, control); }), "Not today");
  // Both sides are checked: the server must not have stored anything, and the device must not show
  // items that the server refused.
  EXPECT_EQ(serverItemCount(*device), onServer);
  EXPECT_EQ(contents(*device), before);
}

// A browser file of a large vault goes up in the one request, with every step reported on the way.
TEST_F(VaultTransferTest, ATenThousandRowFileImportsInOneRequest) {
  const auto device = signedInDevice();
  std::string csv = "name,url,username,password,note\r\n";
  for (int row = 0; row < 10000; ++row) {
    const std::string n = std::to_string(row);
    // The note holds a comma inside quotes, so a parser that split on every comma would cut it
    // short.
    csv +=
        "Site " + n + ",https://site" + n + ".example/login,user" + n + ",Pw-" + n + "-x9!,\"a note, " + n + "\"\r\n";
  }
  std::vector<std::string> steps;
  TransferControl control([&](const TransferProgress& progress) {
    // Keeps only changes of step: a hundred percent reports of one step become one entry. The
    // vector needs no lock of its own, because the control calls its listener under a mutex.
    if (steps.empty() || steps.back() != progress.step) steps.emplace_back(progress.step);
  });
  ImportSource source;
  source.format = ImportFormat::ChromeCsv;
  source.text = csv;
  VaultTransfer& transfer = device->core().transfer();
  // One control serves both calls, so the steps of parsing and uploading land in a single
  // sequence.
  const ImportOutcome outcome = transfer.runImport(transfer.prepareImport(source, control), control);
  EXPECT_EQ(outcome.items, 10000u);
  EXPECT_TRUE(outcome.synced);
  EXPECT_EQ(serverItemCount(*device), 10000u);
  const auto& items = device->state().vault->vault().ciphers;
  ASSERT_EQ(items.size(), 10000u);
  // Looks for the last row's note, whole and exactly once, which shows that the end of the file
  // was read and its quoted comma kept.
  EXPECT_EQ(
      std::count_if(items.begin(), items.end(), [](const CipherView& item) { return item.notes == "a note, 9999"; }),
      1);
  const std::vector<std::string> expected{std::string(transfer_step::Reading), std::string(transfer_step::Encrypting),
                                          std::string(transfer_step::Uploading), std::string(transfer_step::Syncing)};
  // Compares order as well as content: a step that came back after another had begun would add an
  // entry and fail here.
  EXPECT_EQ(steps, expected);
}

// A cancel is honoured whenever it comes before the upload: before anything started, while the
// file is read, while its items are encrypted, and during an export's key derivation.
TEST_F(VaultTransferTest, ACancelAtAnyStepBeforeTheUploadLeavesNothingBehind) {
  const auto device = signedInDevice();
  seed(*device);
  const std::size_t onServer = serverItemCount(*device);
  VaultTransfer& transfer = device->core().transfer();
  const ExportedFile file = exportFrom(*device, ExportFormat::Csv);
  // The empty step stands for a cancel before anything has started, which is made directly below
  // because no report carries that name.
  for (const std::string_view step : {std::string_view(), transfer_step::Reading, transfer_step::Encrypting}) {
    TransferControl control([&](const TransferProgress& progress) {
      // The checkpoint that is reporting has already tested the flag, so the exception comes from
      // the next one. The step therefore needs a later checkpoint somewhere before the upload.
      if (progress.step == step) control.cancel();
    });
    if (step.empty()) control.cancel();
    ImportSource source;
    source.format = ImportFormat::QuorvathCsv;
    source.text = file.text;
    // Parsing and running sit in one expression because the exception may come from either,
    // depending on the step.
    EXPECT_THROW(transfer.runImport(transfer.prepareImport(source, control), control), TransferCancelled) << step;
  }
  EXPECT_EQ(serverItemCount(*device), onServer);

  ExportRequest request;
  request.format = ExportFormat::EncryptedJson;
  request.encryptedType = EncryptedExportType::PasswordProtected;
  request.masterPassword = test::kTestPassword;
  request.filePassword = request.filePasswordConfirmation = "file password";
  TransferControl control([&](const TransferProgress& progress) {
    // Cancelling from inside the listener does not stop the derivation at once; exportVault must
    // reach another checkpoint before it returns its file.
    if (progress.step == transfer_step::DerivingKey) control.cancel();
  });
  EXPECT_THROW(transfer.exportVault(request, control), TransferCancelled);
}

TEST_F(VaultTransferTest, ADestinationFolderTakesEveryItemAndTheFileIsCheckedFirst) {
  const auto device = signedInDevice();
  seed(*device);
  const ExportedFile file = exportFrom(*device, ExportFormat::PlainJson);
  // A copy, not a reference, so the iterator into it and its size still describe the vault from
  // before the import.
  const auto folders = device->state().vault->vault().folders;
  const auto unused =
      std::find_if(folders.begin(), folders.end(), [](const FolderView& f) { return f.name == "Unused"; });
  // Stops the test here if the folder is missing, since the end iterator must not be dereferenced
  // below.
  ASSERT_NE(unused, folders.end());
  VaultTransfer& transfer = device->core().transfer();
  ImportSource source;
  source.text = file.text;
  source.destinationFolderId = unused->id;
  TransferControl control;
  const ImportPlan plan = transfer.prepareImport(source, control);
  // The vault has two folders, but the chosen destination replaces those of the file and leaves
  // one in the plan.
  EXPECT_EQ(plan.folderCount(), 1u);
  transfer.runImport(plan, control);
  int inUnused = 0;
  for (const CipherView& item : device->state().vault->vault().ciphers) inUnused += item.folderId == unused->id;
  // The seeded items are in another folder or in none, so all five found here were imported.
  EXPECT_EQ(inUnused, 5);
  // The destination was matched by its id, and no second folder was created for it.
  EXPECT_EQ(device->state().vault->vault().folders.size(), folders.size());

  // Starts from a fresh source, so the destination folder set above plays no part in the checks
  // that follow.
  source = ImportSource();
  source.text = " \n ";
  EXPECT_EQ(test::errorOf([&] { transfer.prepareImport(source, control); }),
            "Select a file or paste the contents to import.");
  // Valid JSON with an empty list, so the refusal is about the missing items and not about the
  // parsing.
  source.text = R"({"items": []})";
  EXPECT_EQ(test::errorOf([&] { transfer.prepareImport(source, control); }), "No items were found in the file.");
}

}  // namespace
}  // namespace zandrel
