#include "vault/stored_sync_patch.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

Json sampleSync() {
  return Json::parse(R"({
    "profile": {"id": "u"},
    "folders": [{"id": "f1", "name": "2.a|b|c"}, {"id": "f2", "name": "2.d|e|f"}],
    "ciphers": [
      {"id": "c1", "folderId": "f1", "favorite": false, "deletedDate": null},
      {"id": "c2", "folderId": "f2", "favorite": true},
      {"id": "c3", "folderId": "f1"}
    ]
  })");
}

std::vector<std::string> idsOf(const Json& list) {
  std::vector<std::string> ids;
  for (const Json& record : list) ids.push_back(record.value("id", ""));
  return ids;
}

TEST(StoredSyncPatch, PutCipherReplacesInPlaceKeepingTheServersRecordAsItCame) {
  Json sync = sampleSync();
  const Json answer = Json::parse(R"({"zLast": 1, "id": "c2", "name": "2.x|y|z", "aFirst": [1.5]})");
  putCipherRecord(sync, answer);
  EXPECT_EQ(idsOf(sync["ciphers"]), (std::vector<std::string>{"c1", "c2", "c3"}));
  EXPECT_EQ(sync["ciphers"][1].dump(), answer.dump());
}

TEST(StoredSyncPatch, PutCipherAppendsANewRecordAndCreatesAMissingList) {
  Json sync = sampleSync();
  putCipherRecord(sync, Json{{"id", "c4"}});
  EXPECT_EQ(idsOf(sync["ciphers"]), (std::vector<std::string>{"c1", "c2", "c3", "c4"}));

  Json bare = Json::parse(R"({"profile": {}})");
  putCipherRecord(bare, Json{{"id", "c9"}});
  EXPECT_EQ(idsOf(bare["ciphers"]), (std::vector<std::string>{"c9"}));
}

TEST(StoredSyncPatch, RecordsWithoutIdAndAnswersOfTheWrongShapeAreLeftAlone) {
  Json sync = sampleSync();
  const std::string before = sync.dump();
  putCipherRecord(sync, Json{{"name", "2.a|b|c"}});
  putFolderRecord(sync, Json::array());
  removeCipherRecord(sync, "missing");
  setCipherRecordMember(sync, "missing", "favorite", true);
  EXPECT_EQ(sync.dump(), before);

  Json notAnObject = Json::array();
  putCipherRecord(notAnObject, Json{{"id", "c1"}});
  removeFolderRecord(notAnObject, "f1");
  EXPECT_EQ(notAnObject, Json::array());
}

TEST(StoredSyncPatch, RemoveAndSetMemberTouchOnlyTheNamedItem) {
  Json sync = sampleSync();
  setCipherRecordMember(sync, "c1", "deletedDate", "2026-01-02T03:04:05.000Z");
  setCipherRecordMember(sync, "c3", "favorite", true);
  EXPECT_EQ(sync["ciphers"][0]["deletedDate"], "2026-01-02T03:04:05.000Z");
  EXPECT_EQ(sync["ciphers"][2]["favorite"], true);
  EXPECT_EQ(sync["ciphers"][1]["favorite"], true);
  EXPECT_FALSE(sync["ciphers"][1].contains("deletedDate"));

  removeCipherRecord(sync, "c2");
  EXPECT_EQ(idsOf(sync["ciphers"]), (std::vector<std::string>{"c1", "c3"}));
}

TEST(StoredSyncPatch, PutFolderDropsTheOldRecordAndAppendsTheAnswer) {
  Json sync = sampleSync();
  putFolderRecord(sync, Json{{"id", "f1"}, {"name", "2.new|name|x"}});
  EXPECT_EQ(idsOf(sync["folders"]), (std::vector<std::string>{"f2", "f1"}));
  EXPECT_EQ(sync["folders"][1]["name"], "2.new|name|x");
}

TEST(StoredSyncPatch, RemovingAFolderKeepsItsItemsWithoutAFolder) {
  Json sync = sampleSync();
  removeFolderRecord(sync, "f1");
  EXPECT_EQ(idsOf(sync["folders"]), (std::vector<std::string>{"f2"}));
  EXPECT_EQ(idsOf(sync["ciphers"]), (std::vector<std::string>{"c1", "c2", "c3"}));
  EXPECT_TRUE(sync["ciphers"][0]["folderId"].is_null());
  EXPECT_EQ(sync["ciphers"][1]["folderId"], "f2");
  EXPECT_TRUE(sync["ciphers"][2]["folderId"].is_null());
}

}  // namespace
}  // namespace zandrel
