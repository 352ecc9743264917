// The send actions against the bundled server, through a real store on a real SQLite file: what
// the server keeps, what the stored sync answer and the decrypted vault show afterwards, and
// that a recipient holding nothing but the link opens what was sent.
#include "sends/send_actions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "api/sync.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/file_stream_encryption.h"
#include "crypto/kdf.h"
#include "crypto/random.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/error_text.h"
#include "testsupport/temp_dir.h"

namespace zandrel {
namespace {

using test::DevServer;
using test::errorOf;

std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
// The view points into `text`, which must outlive it.
ByteView bytesOf(std::string_view text) { return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}; }

// What a recipient's client does with a link and nothing else: the access id and the key
// material from the fragment, the key derived from it, and the server's anonymous access calls.
class Recipient {
 public:
  // Cuts the link at the first slash after the marker: "acc/KEY" gives the access id "acc" and the
  // key part "KEY". The key part is in URL base64, which has no slash of its own.
  Recipient(HttpClient& http, const std::string& serverUrl, const std::string& link) : http_(http), server_(serverUrl) {
    const std::string marker = serverUrl + "/#/send/";
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    if (link.rfind(marker, 0) != 0) throw std::runtime_error("not a link into the server's web vault: " + link);
    const std::string rest = link.substr(marker.size());
    const std::size_t slash = rest.find('/');
    accessId_ = rest.substr(0, slash);
    keyMaterial_ = fromBase64Url(rest.substr(slash + 1));
  }

  // The send as the server hands it out, with its name and text or file name decrypted.
  Json open(const std::string& password = {}) {
    Json send = post("/api/sends/access/" + accessId_, password);
    const SymmetricKey key = deriveSendKey(keyMaterial_);
    send["name"] = decryptText(send.at("name").get<std::string>(), key);
    // Only the member that fits the send's type is an object; the other one is null and is left as
    // it is.
    if (send["text"].is_object()) send["text"]["text"] = decryptText(send["text"]["text"].get<std::string>(), key);
    if (send["file"].is_object())
      send["file"]["fileName"] = decryptText(send["file"]["fileName"].get<std::string>(), key);
    return send;
  }

  // Takes two steps: the access call answers with a URL, and a plain GET on that URL fetches the
  // encrypted contents, which open with the same derived key as the names.
  Bytes download(const std::string& fileId, const std::string& password = {}) {
    const Json link = post("/api/sends/" + accessId_ + "/access/file/" + fileId, password);
    const HttpResponse file = http_.send({"GET", link.at("url").get<std::string>(), {}, {}, 1 << 24});
    if (file.status != 200) throw std::runtime_error("download refused");
    return decryptFile(file.body, deriveSendKey(keyMaterial_));
  }

  const Bytes& keyMaterial() const { return keyMaterial_; }

 private:
  Json post(const std::string& path, const std::string& password) {
    Json body = Json::object();
    // Must match encryptSend exactly: PBKDF2 over the password with the raw key material as salt,
    // 100000 rounds, 32 bytes, in base64. With no password the member is left out altogether.
    if (!password.empty()) body["password"] = toBase64(pbkdf2Sha256(bytesOf(password), keyMaterial_, 100000, 32));
    const std::string text = body.dump();
    const HttpResponse answer =
        http_.send({"POST", server_ + path, {{"Content-Type", "application/json"}}, Bytes(text.begin(), text.end())});
    if (answer.status != 200) throw std::runtime_error("access refused with " + std::to_string(answer.status));
    return Json::parse(textOf(answer.body));
  }

  // Only a reference, so the client has to outlive the recipient.
  HttpClient& http_;
  std::string server_;
  std::string accessId_;
  // Never sent by this class: requests carry the access id and at most a hash salted with these
  // bytes.
  Bytes keyMaterial_;
};

// One server serves the whole suite, while each test gets its own device and a newly registered
// account, so the lists of sends start out empty and can be compared as a whole.
class SendActionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<DevServer>(); }
  // Ends the server with the suite instead of leaving it to static destruction at program exit.
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    device_ = std::make_unique<test::AppInstallation>(server_->http(), server_->baseUrl());
    // The counter is static like the server, so no two tests register the same account.
    const std::string email = "sender" + std::to_string(++accounts_) + "@example.com";
    device_->registerAccount(email);
    device_->signIn(email);
    // Read after the sign-in, which is what gives the state an account.
    userId_ = device_->state().account->userId;
  }
  // Faults live on the shared server and would otherwise hit the next test. TearDown also runs
  // after a failed ASSERT.
  void TearDown() override { server_->clearFaults(); }

  SendActions& actions() { return device_->core().sendActions(); }
  std::vector<SendView> vaultSends() { return device_->state().vault->vault().sends; }
  Json storedSends() {
    // Lets pending work finish first, so that a write still under way is not missed.
    device_->store().waitForBackgroundWork();
    // Nothing stored, or an answer without sends, reads as an empty list instead of an error.
    return Json::parse(device_->core().local().loadSync(userId_).value_or("{}")).value("sends", Json::array());
  }
  // Asks the server afresh, past the store. at() throws when "sends" is missing, so an empty
  // result really is an empty list.
  Json serverSends() { return Json::parse(api::fetchSync(device_->core().api())).at("sends"); }

  SendForm textForm(const std::string& name, const std::string& text) {
    SendForm form;
    form.name = name;
    form.text = text;
    // Counted from the device's own clock, seven days ahead of what the device takes for now.
    form.deletionDate = sendDateAfterDays(device_->clock.nowMs(), 7);
    return form;
  }
  // The send and its file share one name. The empty text does not matter, as encryptSend writes
  // text only for text sends.
  SendForm fileForm(const std::string& fileName) {
    SendForm form = textForm(fileName, "");
    form.type = SendType::File;
    form.fileName = fileName;
    return form;
  }
  std::filesystem::path writeFile(const std::string& name, const Bytes& data) {
    const auto path = dir_.path() / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    return path;
  }
  // No request this device sent carried the key material, in any of its encodings.
  void expectKeyMaterialNeverSent(const Bytes& keyMaterial) {
    for (const HttpRequest& request : device_->http.requests()) {
      std::string sent = request.url;
      if (const auto* body = std::get_if<Bytes>(&request.body)) sent += textOf(*body);
      // Standard base64 is how the form holds the key material, the URL variant how the link does;
      // a leak could take either shape.
      for (const std::string& form : {toBase64(keyMaterial), toBase64Url(keyMaterial)}) {
        EXPECT_EQ(sent.find(form), std::string::npos) << request.method << " " << request.url;
      }
    }
  }

  static inline std::unique_ptr<DevServer> server_;
  static inline int accounts_ = 0;
  test::TempDir dir_;
  std::string userId_;
  std::unique_ptr<test::AppInstallation> device_;
};

// Follows one send through its whole life and compares the returned view, the vault, the stored
// sync answer and what the recipient sees.
TEST_F(SendActionsTest, TextSendIsCreatedEditedFreedOfItsPasswordAndDeleted) {
  SendForm form = textForm("Door code", "4711");
  form.password.assign("open sesame");
  const SendView created = actions().saveSend(form, std::nullopt);
  EXPECT_EQ(created.name, "Door code");
  EXPECT_TRUE(created.hasPassword);
  // ASSERT, because indexing an empty list on the next line would be undefined.
  ASSERT_EQ(vaultSends().size(), 1u);
  EXPECT_EQ(vaultSends()[0].id, created.id);
  EXPECT_EQ(storedSends().at(0).at("id"), created.id);

  // This recipient is kept to the end and never gets a newer link, so every later open also tests
  // the first one.
  Recipient recipient(server_->http(), server_->baseUrl(), actions().link(created));
  EXPECT_EQ(recipient.open("open sesame").at("text").at("text"), "4711");

  // An edit keeps the key material, so the link stays valid; an empty password keeps the old one.
  SendForm edit = textForm("Door code (back)", "0815");
  edit.id = created.id;
  // Without this, encryptSend would draw new key material and the edited send would get a
  // different link.
  edit.keyMaterial = created.keyMaterial;
  const SendView edited = actions().saveSend(edit, std::nullopt);
  EXPECT_EQ(actions().link(edited), actions().link(created));
  // The edit sent null as password, so this flag can only come from the server's record.
  EXPECT_TRUE(edited.hasPassword);
  EXPECT_EQ(vaultSends().at(0).name, "Door code (back)");
  EXPECT_EQ(recipient.open("open sesame").at("name"), "Door code (back)");

  // Removal needs a call of its own, because an edit with an empty password leaves the old one in
  // place.
  const SendView freed = actions().removeSendPassword(created.id);
  EXPECT_FALSE(freed.hasPassword);
  EXPECT_FALSE(vaultSends().at(0).hasPassword);
  EXPECT_TRUE(storedSends().at(0).at("password").is_null());
  // Opens without a password and shows the edited text, so removing the password left the contents
  // alone.
  EXPECT_EQ(recipient.open().at("text").at("text"), "0815");
  expectKeyMaterialNeverSent(recipient.keyMaterial());

  actions().deleteSend(created.id);
  EXPECT_TRUE(vaultSends().empty());
  EXPECT_TRUE(storedSends().empty());
  EXPECT_TRUE(serverSends().empty());
}

TEST_F(SendActionsTest, FileSendIsUploadedEncryptedAndOpensForTheRecipient) {
  Bytes data = randomBytes(70001);
  data[0] = 2;  // contents that look like an encrypted file's type byte must not confuse anything
  const SendView created = actions().saveSend(fileForm("report ü.bin"), writeFile("report ü.bin", data));
  ASSERT_TRUE(created.file);
  EXPECT_EQ(created.file->fileName, "report ü.bin");
  // The recorded size is text and counts the encrypted bytes, which is the length createFileSend
  // announces, not 70001.
  EXPECT_EQ(created.file->size, std::to_string(encryptedFileLength(data.size())));

  // The upload names the file only in its encrypted form.
  const auto requests = device_->http.requests();
  // Found by its multipart body. The iterator points into the local `requests`, which therefore
  // has to stay alive.
  const auto upload = std::find_if(requests.begin(), requests.end(), [&](const HttpRequest& request) {
    return std::holds_alternative<MultipartForm>(request.body);
  });
  // Dereferencing end() below would be undefined, hence ASSERT.
  ASSERT_NE(upload, requests.end());
  const MultipartPart& part = std::get<MultipartForm>(upload->body).parts.at(0);
  EXPECT_EQ(part.name, "data");
  EXPECT_EQ(part.contentType, "application/octet-stream");
  // The view holds the key material in standard base64, so fromBase64 is used here and not the URL
  // variant the recipient needs.
  EXPECT_EQ(decryptText(part.fileName, deriveSendKey(fromBase64(created.keyMaterial))), "report ü.bin");

  Recipient recipient(server_->http(), server_->baseUrl(), actions().link(created));
  const Json opened = recipient.open();
  EXPECT_EQ(opened.at("file").at("fileName"), "report ü.bin");
  EXPECT_EQ(recipient.download(created.file->id), data);
  expectKeyMaterialNeverSent(recipient.keyMaterial());

  SendForm rename = fileForm("renamed.bin");
  rename.id = created.id;
  rename.keyMaterial = created.keyMaterial;
  // No path is passed, and the id leads saveSend to the update, so only the record changes.
  const SendView renamed = actions().saveSend(rename, std::nullopt);
  EXPECT_EQ(renamed.file->fileName, "renamed.bin");
  // The contents on the server are still those of the first upload, so they open only because the
  // rename kept the key material.
  EXPECT_EQ(recipient.download(created.file->id), data);
}

TEST_F(SendActionsTest, AFailedUploadLeavesNoSendBehind) {
  // Only the upload fails: the announcement's path does not match.
  server_->addFault(
      {{"method", "POST"}, {"path", "/api/sends/*/file/*"}, {"status", 500}, {"body", {{"message", "Disk full"}}}});
  // The upload's own message comes through, although a delete request ran between the failure and
  // the rethrow.
  EXPECT_EQ(errorOf([&] { actions().saveSend(fileForm("a.bin"), writeFile("a.bin", randomBytes(100))); }), "Disk full");
  // The announcement had already created the send, so an empty list shows that the clean-up
  // removed it.
  EXPECT_TRUE(serverSends().empty());
  // The store was never told: createFileSend threw before saveSend reached applyAcceptedSend.
  EXPECT_TRUE(vaultSends().empty());
  EXPECT_TRUE(storedSends().empty());
}

TEST_F(SendActionsTest, AFileThatCannotBeReadOrIsTooLargeCreatesNothing) {
  const auto big = dir_.path() / "big.bin";
  { std::ofstream(big, std::ios::binary).put('x'); }
  // One byte over the limit, 524288001, the smallest size that is refused.
  std::filesystem::resize_file(big, kMaxSendFileBytes + 1);  // sparse: costs no disk and no memory
  const std::size_t requestsBefore = device_->http.requests().size();
  EXPECT_EQ(errorOf([&] { actions().saveSend(fileForm("big.bin"), big); }), "Maximum file size is 500 MB.");
  EXPECT_EQ(errorOf([&] { actions().saveSend(fileForm("gone.bin"), dir_.path() / "gone.bin"); }),
            "The file gone.bin could not be read.");
  // A folder exists but is not a regular file, so it fails the first check in encryptChosenFile.
  EXPECT_EQ(errorOf([&] { actions().saveSend(fileForm("folder"), dir_.path()); }),
            "The file " + dir_.path().filename().string() + " could not be read.");
  // Compared before serverSends(), which sends a request itself and would change the count.
  EXPECT_EQ(device_->http.requests().size(), requestsBefore);
  EXPECT_TRUE(serverSends().empty());
}

// 500 * 1024 * 1024 = 524288000 still passes; one more byte does not.
TEST(SendFileSize, TheLimitIsExactly500Mebibytes) {
  EXPECT_EQ(errorOf([] { requireSendFileSize(524288000); }), "no error");
  EXPECT_EQ(errorOf([] { requireSendFileSize(524288001); }), "Maximum file size is 500 MB.");
}

TEST_F(SendActionsTest, ALockedVaultSendsNothing) {
  device_->store().lock();
  const std::size_t requestsBefore = device_->http.requests().size();
  EXPECT_EQ(errorOf([&] { actions().saveSend(textForm("x", "y"), std::nullopt); }), "Vault is locked");
  // The id need not exist, since the lock check comes before any request.
  EXPECT_EQ(errorOf([&] { actions().removeSendPassword("any"); }), "Vault is locked");
  EXPECT_EQ(device_->http.requests().size(), requestsBefore);
}

TEST(SendDates, DaysAreWholeDaysFromTheMomentGiven) {
  EXPECT_EQ(sendDateAfterDays(0, 7), "1970-01-08T00:00:00.000Z");
  // 86399999 + 86400000 = 172799999, the last millisecond of January 2nd: the result is not
  // rounded to midnight.
  EXPECT_EQ(sendDateAfterDays(86399999, 1), "1970-01-02T23:59:59.999Z");
}

}  // namespace
}  // namespace zandrel
