/*
 * Checks that the edits to the stored sync text change the intended records and nothing else. Most
 * tests patch a sample answer and parse the result to compare ids and members; where bytes matter,
 * they compare or search the text itself. Covered are replacing, appending and removing records,
 * creating a missing list, and input that must be left alone.
 */
#include "vault/stored_sync_patch.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

// As a server may send it: spacing of its own, an item whose attachment happens to share another
// item's id, and a record whose number and escape forms a re-serialisation would change.
const std::string UNTOUCHED = R"({"id": "c3" , "folderId": "f1", "n": 1.50, "s": "caf\u00e9"})";
// Items c1 and c3 are in folder f1 with c2 of f2 between them, so removing f1 has to change two
// separate records and skip the middle one.
std::string sampleSync() {
  return R"({
    "profile": {"id": "u"},
    "folders": [ {"id": "f1", "name": "2.a|b|c"}, {"id": "f2", "name": "2.d|e|f"} ],
    "ciphers": [
      {"id": "c1", "folderId": "f1", "favorite": false, "deletedDate": null},
      {"id": "c2", "folderId": "f2", "favorite": true, "attachments": [{"id": "c1"}]},
      )" +
         UNTOUCHED + R"(
    ]
  }
)";
}

// A record that lost its id shows up as an empty string instead of shortening the list.
std::vector<std::string> idsOf(const Json& list) {
  std::vector<std::string> ids;
  for (const Json& record : list) ids.push_back(record.value("id", ""));
  return ids;
}

// Parsing throws on malformed text, so a patch that breaks the JSON fails the test here.
Json parsed(const std::string& sync) { return Json::parse(sync); }

TEST(StoredSyncPatch, PutCipherReplacesInPlaceKeepingTheServersRecordAsItCame) {
  std::string sync = sampleSync();
  const Json answer = Json::parse(R"({"zLast": 1, "id": "c2", "name": "2.x|y|z", "aFirst": [1.5]})");
  putCipherRecord(sync, answer);
  EXPECT_EQ(idsOf(parsed(sync)["ciphers"]), (std::vector<std::string>{"c1", "c2", "c3"}));
  // Both sides are dumped from Json, so this compares content, not the server's spacing.
  EXPECT_EQ(parsed(sync)["ciphers"][1].dump(), answer.dump());
  // Writing c3 anew would turn 1.50 into 1.5 and the escape into a plain character, so finding its
  // exact text shows that it was not re-serialised.
  EXPECT_NE(sync.find(UNTOUCHED), std::string::npos) << "other records keep their bytes: " << sync;
}

TEST(StoredSyncPatch, PutCipherAppendsANewRecordAndCreatesAMissingList) {
  std::string sync = sampleSync();
  putCipherRecord(sync, Json{{"id", "c4"}});
  EXPECT_EQ(idsOf(parsed(sync)["ciphers"]), (std::vector<std::string>{"c1", "c2", "c3", "c4"}));

  // The shapes are a missing list, which needs a comma before it; an empty object, which must not
  // get one; a null in place of the list; and an empty list.
  for (const auto& [before, after] : std::vector<std::pair<std::string, std::string>>{
           {R"({"profile": {}})", R"({"profile": {},"ciphers":[{"id":"c9"}]})"},
           {" { } ", R"( { "ciphers":[{"id":"c9"}]} )"},
           {R"({"ciphers": null, "folders": []})", R"({"ciphers": [{"id":"c9"}], "folders": []})"},
           {R"({"ciphers": [ ]})", R"({"ciphers": [{"id":"c9"}]})"}}) {
    std::string text = before;
    putCipherRecord(text, Json{{"id", "c9"}});
    EXPECT_EQ(text, after) << before;
  }
}

TEST(StoredSyncPatch, RecordsWithoutIdAndAnswersOfTheWrongShapeAreLeftAlone) {
  std::string sync = sampleSync();
  const std::string before = sync;
  putCipherRecord(sync, Json{{"name", "2.a|b|c"}});
  putFolderRecord(sync, Json::array());
  removeCipherRecord(sync, "missing");
  setCipherRecordMember(sync, "missing", "favorite", true);
  removeCipherRecord(sync, "a1b2");
  // The whole text is compared, so even a rewrite that only changed spacing would fail.
  EXPECT_EQ(sync, before);

  // The last text is cut off but still ends in a brace, so looking at the final character alone
  // would not turn it down.
  for (std::string text : {"[]", "not json", "", R"({"ciphers": [{"id": "c1"})"}) {
    const std::string original = text;
    putCipherRecord(text, Json{{"id", "c1"}});
    removeCipherRecord(text, "c1");
    removeFolderRecord(text, "f1");
    EXPECT_EQ(text, original);
  }
}

TEST(StoredSyncPatch, RemoveAndSetMemberTouchOnlyTheNamedItem) {
  std::string sync = sampleSync();
  setCipherRecordMember(sync, "c1", "deletedDate", "2026-01-02T03:04:05.000Z");
  // c3 has no such member yet, so this adds one, while the call above overwrites an existing null.
  setCipherRecordMember(sync, "c3", "favorite", true);
  Json answer = parsed(sync);
  EXPECT_EQ(answer["ciphers"][0]["deletedDate"], "2026-01-02T03:04:05.000Z");
  EXPECT_EQ(answer["ciphers"][2]["favorite"], true);
  EXPECT_EQ(answer["ciphers"][1]["favorite"], true);
  EXPECT_FALSE(answer["ciphers"][1].contains("deletedDate")) << "an attachment's id is not the item's";

  removeCipherRecord(sync, "c2");
  EXPECT_EQ(idsOf(parsed(sync)["ciphers"]), (std::vector<std::string>{"c1", "c3"}));
  removeCipherRecord(sync, "c3");
  removeCipherRecord(sync, "c1");
  // Removing the last record must leave an empty list, not drop the member.
  EXPECT_EQ(parsed(sync)["ciphers"], Json::array());
  EXPECT_EQ(parsed(sync)["folders"].size(), 2u);
}

TEST(StoredSyncPatch, IdsOfAnyFormAreMatchedExactly) {
  // The first id is escaped in the text but passed in plain form, so ids must be compared after
  // unescaping. The third differs from it only in letter case and must survive.
  std::string sync = R"({"ciphers": [{"id": "item \"1\" ü"}, {"id": "item 1"}, {"id": "ITEM \"1\" ü"}]})";
  removeCipherRecord(sync, "item \"1\" ü");
  EXPECT_EQ(idsOf(parsed(sync)["ciphers"]), (std::vector<std::string>{"item 1", "ITEM \"1\" ü"}));
  setCipherRecordMember(sync, "item 1", "favorite", true);
  EXPECT_EQ(parsed(sync)["ciphers"][0]["favorite"], true);
}

TEST(StoredSyncPatch, PutFolderDropsTheOldRecordAndAppendsTheAnswer) {
  std::string sync = sampleSync();
  putFolderRecord(sync, Json{{"id", "f1"}, {"name", "2.new|name|x"}});
  const Json answer = parsed(sync);
  // Unlike an item, a put folder moves to the end: f1, f2 becomes f2, f1.
  EXPECT_EQ(idsOf(answer["folders"]), (std::vector<std::string>{"f2", "f1"}));
  EXPECT_EQ(answer["folders"][1]["name"], "2.new|name|x");
}

TEST(StoredSyncPatch, RemovingAFolderKeepsItsItemsWithoutAFolder) {
  std::string sync = sampleSync();
  removeFolderRecord(sync, "f1");
  const Json answer = parsed(sync);
  EXPECT_EQ(idsOf(answer["folders"]), (std::vector<std::string>{"f2"}));
  EXPECT_EQ(idsOf(answer["ciphers"]), (std::vector<std::string>{"c1", "c2", "c3"}));
  // `answer` is const, so reading the member requires it to exist: the folder id has to become
  // null, not be erased.
  EXPECT_TRUE(answer["ciphers"][0]["folderId"].is_null());
  EXPECT_EQ(answer["ciphers"][1]["folderId"], "f2");
  EXPECT_TRUE(answer["ciphers"][2]["folderId"].is_null());
}

}  // namespace
}  // namespace zandrel
