// The CSV formats: the browsers' real files with their quirks, the column fallbacks, and this
// application's own CSV form.
#include "transfer/csv_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "transfer/parse_import.h"

namespace zandrel {
namespace {

// Without the environment variable the path starts at the working directory. A file that cannot be
// opened reads as empty text, so the test fails later, on its comparison.
std::string fixture(const std::string& name) {
  const char* root = std::getenv("ZANDREL_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/core/transfer/testdata/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The parts of an item that the browser tests compare, flattened so that a whole result can be
// checked with one equality.
struct Login {
  std::string name, username, password, uri, notes;
  bool operator==(const Login&) const = default;
};

// Takes the first URI only and turns a missing one into empty text, so a comparison does not
// notice further URIs.
std::vector<Login> logins(const ImportResult& result) {
  std::vector<Login> out;
  for (const CipherView& item : result.ciphers) {
    EXPECT_EQ(item.type, CipherType::Login);
    out.push_back({item.name, item.login->username, item.login->password,
                   item.login->uris.empty() ? "" : item.login->uris.front().uri, item.notes});
  }
  return out;
}

TEST(BrowserCsv, ChromeFileNamesNamelessRowsByHostWithoutWww) {
  const ImportResult result = parseImport(ImportFormat::ChromeCsv, fixture("chrome.csv"));
  EXPECT_EQ(
      logins(result),
      (std::vector<Login>{
          {"example.com", "alice@example.com", "pa,ss\"word", "https://www.example.com/login", ""},
          {"accounts.example.org", "bob", "hunter2", "https://accounts.example.org/signin", "first line\nsecond line"},
          {"GitHub", "carol", "s3cret", "https://github.com/session", ""},
          {"--", "", "orphan-password", "", ""},
      }));
  EXPECT_TRUE(result.folders.empty());
}

// The second item shows that the port stays in the URI but not in the name derived from it.
TEST(BrowserCsv, FirefoxFileSkipsItsOwnChromeRows) {
  const ImportResult result = parseImport(ImportFormat::FirefoxCsv, fixture("firefox.csv"));
  EXPECT_EQ(logins(result),
            (std::vector<Login>{
                {"example.com", "alice", "p@ss", "https://www.example.com", ""},
                {"mail.example.net", "bob@example.net", "mail-pass", "https://mail.example.net:8443", ""},
            }));
  // Read as a generic file, the browser's own row is an item like any other.
  EXPECT_EQ(parseImport(ImportFormat::GenericCsv, fixture("firefox.csv")).ciphers.size(), 3u);
}

// Each case is a small file with one record, run through the generic format, which leaves out no
// rows.
TEST(BrowserCsv, ColumnFallbacks) {
  struct Case {
    std::string csv;
    Login expected;
  };
  // An empty name falls back to the host, even for a bare "example.org". With both user name
  // columns present, "second" wins because "username" comes first in the importer's list, wherever
  // the column stands in the file.
  const Case cases[] = {
      {"title,website,login,login_password,extra\nT,https://w.example,u,p,n",
       {"T", "u", "p", "https://w.example", "n"}},
      {"name,uri,email,password,notes\n,example.org,e@x,p,", {"example.org", "e@x", "p", "example.org", ""}},
      // An empty url column is not rescued by a later website column.
      {"name,url,website,username\nN,,https://other.example,u", {"N", "u", "", "", ""}},
      {"name,url,login_username,username\nN,not a url,first,second", {"N", "second", "", "not a url", ""}},
      {"url\nnot a url", {"not a url", "", "", "not a url", ""}},
      {"url,username\nhttps://www.bank.example:444/x,u",
       {"bank.example", "u", "", "https://www.bank.example:444/x", ""}},
  };
  for (const Case& test : cases) {
    const ImportResult result = parseImport(ImportFormat::GenericCsv, test.csv);
    // Prints the CSV text on failure, since the cases share one assertion.
    EXPECT_EQ(logins(result), std::vector<Login>{test.expected}) << test.csv;
  }
}

// Row b has an empty folder but "Home" under grouping: the folder column exists, so grouping is
// not consulted and "Home" never becomes a folder. Row c reuses the folder made for row a.
TEST(BrowserCsv, FoldersOfTheSameNameAreOne) {
  const ImportResult result =
      parseImport(ImportFormat::GenericCsv, "name,folder,grouping\na,Work,x\nb,,Home\nc,Work,\nd,,\n");
  EXPECT_EQ(result.folders, (std::vector<std::string>{"Work"}));
  // Pairs of item index and folder index: items 0 and 2 are both in folder 0.
  EXPECT_EQ(result.folderRelationships, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {2, 0}}));
}

// The first record is a login that uses every column; the second is a note whose login columns are
// filled in to show that they are ignored. Reprompt "1.0" counts as set, "0" does not.
TEST(QuorvathCsv, ReadsNotesLoginsFieldsAndFlags) {
  const ImportResult result =
      parseImport(ImportFormat::QuorvathCsv,
                  "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\n"
                  "Work,1,login,Bank,n,\"PIN: 1234\r\n\r\nplain line\n: starts with separator\na: b: c\",1.0,\" "
                  "a.example , ,b.example\","
                  "u,p,JBSWY3DP\n"
                  ",,note,,secret note,,0,ignored,ignored,ignored,ignored\n");
  ASSERT_EQ(result.ciphers.size(), 2u);
  const CipherView& login = result.ciphers[0];
  EXPECT_EQ(login.name, "Bank");
  EXPECT_TRUE(login.favorite);
  EXPECT_EQ(login.reprompt, CipherRepromptType::Password);
  ASSERT_EQ(login.fields.size(), 4u);
  // Five lines give four fields, as the empty one is dropped. Lines without a usable separator
  // keep their whole text as the name.
  const std::pair<std::string, std::string> fields[] = {
      {"PIN", "1234"}, {"plain line", ""}, {": starts with separator", ""}, {"a", "b: c"}};
  for (std::size_t index = 0; index < 4; ++index) {
    EXPECT_EQ(login.fields[index].name, fields[index].first);
    EXPECT_EQ(login.fields[index].value, fields[index].second);
    EXPECT_EQ(login.fields[index].type, FieldType::Text);
  }
  // The blank part between the two commas yields no URI, and the spaces around the others are
  // trimmed.
  ASSERT_EQ(login.login->uris.size(), 2u);
  EXPECT_EQ(login.login->uris[1].uri, "b.example");
  EXPECT_EQ(login.login->totp, "JBSWY3DP");
  const CipherView& note = result.ciphers[1];
  EXPECT_EQ(note.type, CipherType::SecureNote);
  EXPECT_EQ(note.name, "--");
  EXPECT_FALSE(note.login.has_value());
  EXPECT_EQ(note.reprompt, CipherRepromptType::None);
  // Only the login names a folder; the note's empty folder column adds no pair.
  EXPECT_EQ(result.folderRelationships, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}}));
}

// Each of the two bad bytes gets its own U+FFFD (EF BF BD). The CSV reader copies value bytes
// unchanged, so this is checked through parseImport and not through parseCsv.
TEST(ParseImport, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  const ImportResult result = parseImport(ImportFormat::GenericCsv, "name,password\nbad\xFF\xFEname,p\n");
  EXPECT_EQ(result.ciphers.at(0).name, "bad\xEF\xBF\xBD\xEF\xBF\xBDname");
}

}  // namespace
}  // namespace zandrel
