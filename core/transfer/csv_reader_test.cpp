// The CSV reader's rules, and that hostile files stay cheap: huge fields, huge rows, lone quotes.
#include "transfer/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zandrel {
namespace {

// Reads each record by header name, so rows come out as wide as the header, with short records
// padded by empty text.
std::vector<std::vector<std::string>> rows(const CsvTable& table) {
  std::vector<std::vector<std::string>> out;
  for (std::size_t record = 0; record < table.size(); ++record) {
    std::vector<std::string>& row = out.emplace_back();
    for (const std::string& name : table.header()) row.emplace_back(table.value(record, name));
  }
  return out;
}

// The first variant adds the mark, CRLF and a final line break; the second uses lone CRs. The
// break inside quotes stays LF in both, since quoted text is kept as it is.
TEST(ParseCsv, AByteOrderMarkAndCrlfReadLikeThePlainFile) {
  const std::string plain = "name,notes\na,\"x\ny\"\nb,z";
  const CsvTable expected = parseCsv(plain);
  for (const std::string& variant :
       {std::string("\xEF\xBB\xBFname,notes\r\na,\"x\ny\"\r\nb,z\r\n"), std::string("name,notes\ra,\"x\ny\"\rb,z")}) {
    const CsvTable table = parseCsv(variant);
    EXPECT_EQ(table.header(), expected.header());
    EXPECT_EQ(rows(table), rows(expected));
  }
}

TEST(ParseCsv, QuotesHoldCommasDoubledQuotesAndLineBreaksAndMayStartMidField) {
  // The quoted CRLF must survive unchanged, and the comma inside the second field's quotes must
  // not split it.
  const CsvTable table = parseCsv("a,b\n\"one, \"\"two\"\"\r\nthree\",ab\"c,d\"e\n");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.value(0, "a"), "one, \"two\"\r\nthree");
  EXPECT_EQ(table.value(0, "b"), "abc,de");
}

TEST(ParseCsv, HeaderNamesAreTrimmedLowerCasedAndTheLaterOfTwoWins) {
  // Three columns, so "beyond" in a fourth field is dropped. "url" names columns 0 and 2, and the
  // later gives "second".
  const CsvTable table = parseCsv(" URL ,Name,url\nfirst,n,second,beyond\nonly\n");
  EXPECT_EQ(table.header(), (std::vector<std::string>{"url", "name", "url"}));
  EXPECT_TRUE(table.hasColumn("url"));
  EXPECT_FALSE(table.hasColumn("beyond"));
  EXPECT_EQ(table.value(0, "url"), "second");
  EXPECT_EQ(table.value(0, "name"), "n");
  EXPECT_EQ(table.value(1, "name"), "");  // a record shorter than the header
  EXPECT_EQ(table.value(0, "missing"), "");
}

// The header is the third line, because the two before it hold only blanks; ",,," and the line of
// white space are skipped the same way.
TEST(ParseCsv, BlankAndCommaOnlyLinesAreSkipped) {
  const CsvTable table = parseCsv("\n , ,\nname\n\n,,,\n \t\nx\n");
  EXPECT_EQ(table.header(), std::vector<std::string>{"name"});
  EXPECT_EQ(rows(table), (std::vector<std::vector<std::string>>{{"x"}}));
  EXPECT_EQ(parseCsv(" ,\r\n\r\n").header().size(), 0u);
  EXPECT_EQ(parseCsv("").size(), 0u);
}

// The open quote takes in the line break and the comma, so "y,z" belongs to the first record's
// notes and is no record of its own.
TEST(ParseCsv, ALoneQuoteRunsToTheEndOfTheFile) {
  const CsvTable table = parseCsv("name,notes\nx,\"never closed\ny,z");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.value(0, "notes"), "never closed\ny,z");
}

TEST(ParseCsv, AHundredThousandColumnsAndAFiftyMegabyteFieldAreRead) {
  std::string wide;
  for (int column = 0; column < 100000; ++column) wide += "c" + std::to_string(column) + ",";
  // 100000 commas put "v" in field 100000, counted from 0, which is the column "last".
  wide += "last\n" + std::string(100000, ',') + "v\n";
  const CsvTable table = parseCsv(wide);
  EXPECT_EQ(table.width(), 100001u);
  EXPECT_EQ(table.value(0, "last"), "v");

  const std::string big(50 * 1024 * 1024, 'x');
  const CsvTable huge = parseCsv("name\n\"" + big + "\"\n");
  EXPECT_EQ(huge.value(0, "name").size(), big.size());
}

// A checkpoint runs at byte 0, so a control cancelled beforehand stops even this tiny file.
TEST(ParseCsv, StopsWhenCancelled) {
  TransferControl control;
  control.cancel();
  EXPECT_THROW(parseCsv("name\nx\n", &control), TransferCancelled);
}

}  // namespace
}  // namespace zandrel
