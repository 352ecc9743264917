/*
 * Turns the rows of a parsed CSV table into new vault items and collects them, with their folder
 * names, in an ImportResult. Both importers walk the table through forEachRow, which hands a light
 * Row view to a converter: one for the application's own columns, one that tries several column
 * names for the lists of other tools. Row and the line splitter only hand out views into the
 * table's text, so the table has to outlive them; the finished items hold their own strings.
 */
#include "transfer/csv_import.h"

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "generators/unicode_text.h"
#include "vault/cipher_summary.h"

namespace zandrel {
namespace {

constexpr std::string_view kNoName = "--";

// Reads the named columns of one record.
class Row {
 public:
  Row(const CsvTable& table, std::size_t index) : table_(table), index_(index) {}

  // A column the header lacks reads as empty text, so callers need no check before asking.
  std::string_view operator[](std::string_view name) const { return table_.value(index_, name); }
  // The first of `names` the file has as a column, even when this record leaves it empty.
  std::string_view firstColumn(std::initializer_list<std::string_view> names) const {
    // The header decides, not the value: with both "username" and "email" columns, a record with
    // an empty username stays without one and the email is not used instead.
    for (std::string_view name : names) {
      if (table_.hasColumn(name)) return (*this)[name];
    }
    return {};
  }

 private:
  const CsvTable& table_;
  std::size_t index_;
};

// Reads as the number 1, the way a script's number conversion would ("1", " 1 ", "1.0", "01").
bool readsAsOne(std::string_view text) {
  const std::string trimmed(trimWhiteSpace(text));
  if (trimmed.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(trimmed.c_str(), &end);
  // The whole text has to be consumed, so "1x" is refused although strtod reads a 1 from it.
  return end == trimmed.c_str() + trimmed.size() && value == 1.0;
}

// Splits at LF, drops one CR before it and skips empty lines: "a\r\n\nb" gives "a" and "b". The
// views point into `text`.
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty()) out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// "name: value" per line; a line without ": " after its first character is a name alone.
std::vector<FieldView> customFields(std::string_view text) {
  std::vector<FieldView> fields;
  for (std::string_view line : lines(text)) {
    const std::size_t separator = line.find(": ");
    FieldView& field = fields.emplace_back();
    // Only the first separator splits, so "pin: a: b" becomes the name "pin" with the value "a:
    // b". A line starting with ": " stays whole as a name.
    if (separator != std::string_view::npos && separator > 0) {
      field.name = line.substr(0, separator);
      field.value = line.substr(separator + 2);
    } else {
      field.name = line;
    }
  }
  return fields;
}

// Splits at commas, trims each part and drops blank ones: "a.com, ,b.com" gives two entries.
std::vector<LoginUriView> uriList(std::string_view text) {
  std::vector<LoginUriView> uris;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view part = trimWhiteSpace(text.substr(0, comma));
    if (!part.empty()) uris.push_back({std::string(part), std::nullopt});
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return uris;
}

CipherView quorvathCsvItem(const Row& row) {
  // Any type other than "note", an empty one included, is read as a login.
  const bool note = row["type"] == "note";
  CipherView item = newCipherView(note ? CipherType::SecureNote : CipherType::Login);
  item.name = row["name"].empty() ? kNoName : row["name"];
  item.notes = row["notes"];
  item.favorite = row["favorite"] == "1";
  item.reprompt = readsAsOne(row["reprompt"]) ? CipherRepromptType::Password : CipherRepromptType::None;
  item.fields = customFields(row["fields"]);
  // The login part is touched only for the login type, the one newCipherView was asked for above.
  if (!note) {
    item.login->username = row["login_username"];
    item.login->password = row["login_password"];
    item.login->totp = row["login_totp"];
    item.login->uris = uriList(row["login_uri"]);
  }
  return item;
}

// A site's name as people say it: its host name without a leading "www" label.
std::string nameFromWebsite(std::string_view website) {
  std::optional<std::string> host = websiteHost(website);
  // Text without a recognisable host serves as the name itself, and an empty website gives the
  // placeholder.
  if (!host) return std::string(website.empty() ? kNoName : website);
  if (host->starts_with("www.")) host->erase(0, 4);
  return *host;
}

CipherView browserCsvItem(const Row& row, std::string_view website) {
  CipherView item = newCipherView(CipherType::Login);
  // The name comes from the first non-empty of name, title and website; unlike firstColumn, this
  // does fall through on empty values.
  if (!row["name"].empty()) {
    item.name = row["name"];
  } else if (!row["title"].empty()) {
    item.name = row["title"];
  } else {
    item.name = nameFromWebsite(website);
  }
  item.login->username = row.firstColumn({"username", "login_username", "login", "email"});
  item.login->password = row.firstColumn({"password", "login_password"});
  item.login->totp = row.firstColumn({"totp", "otp"});
  item.notes = row.firstColumn({"note", "notes", "extra"});
  // Entries a new login may start with are dropped, so a row without a website ends with an empty
  // list.
  item.login->uris.clear();
  if (!website.empty()) item.login->uris.push_back({std::string(website), std::nullopt});
  return item;
}

template <class EachRow>
void forEachRow(const CsvTable& table, TransferControl* control, EachRow each) {
  for (std::size_t index = 0; index < table.size(); ++index) {
    // Reports the number of rows finished so far, hence before the row is converted.
    checkpoint(control, transfer_step::Reading, index, table.size());
    each(Row(table, index));
  }
}

}  // namespace

ImportResult importQuorvathCsv(const CsvTable& table, TransferControl* control) {
  ImportResult result;
  result.reserve(table.size());
  forEachRow(table, control, [&](const Row& row) { result.add(quorvathCsvItem(row), row["folder"]); });
  return result;
}

ImportResult importLoginCsv(const CsvTable& table, ImportFormat format, TransferControl* control) {
  ImportResult result;
  // An upper bound, since rows skipped below add nothing.
  result.reserve(table.size());
  forEachRow(table, control, [&](const Row& row) {
    const std::string_view website = row.firstColumn({"url", "login_uri", "website", "uri"});
    // The browser's own saved pages (its sync account, say) are no websites of the user's.
    if (format == ImportFormat::FirefoxCsv && website.starts_with("chrome://")) return;
    result.add(browserCsvItem(row, website), row.firstColumn({"folder", "grouping"}));
  });
  return result;
}

}  // namespace zandrel
