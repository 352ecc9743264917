/*
 * Splits CSV text into records in one pass over the bytes. parseCsv tracks whether it is inside
 * quotes and feeds characters to a RecordBuilder, which closes fields and notes whether all were
 * blank. At each line end the TableBuilder takes the record: the first that is not blank becomes
 * the header and fixes the width, later ones become rows. Values are then found by column name
 * through the table's map.
 */
#include "transfer/csv_reader.h"

#include <limits>
#include <stdexcept>

#include "generators/unicode_text.h"

namespace zandrel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kBytesBetweenCheckpoints = 1 << 16;

// Collects one record's fields; knows once the header is read how many fields are worth keeping.
class RecordBuilder {
 public:
  void setWidth(std::size_t width) { width_ = width; }

  void endField() {
    // Tested before the width limit, so text beyond the last header column still keeps the record:
    // under the header "name", the line ",x" is a row with an empty name.
    if (!trimWhiteSpace(field_).empty()) blank_ = false;
    if (!width_ || record_.size() < *width_) record_.addField(field_);
    field_.clear();
    fields_++;
  }
  void add(char c) { field_.push_back(c); }
  bool hasFieldText() const { return !field_.empty(); }
  bool hasFields() const { return fields_ > 0; }

  // The finished record, or none when all its fields were blank.
  std::optional<CsvRecord> take() {
    std::optional<CsvRecord> done;
    if (!blank_) done = std::move(record_);
    record_ = CsvRecord();
    blank_ = true;
    fields_ = 0;
    return done;
  }

 private:
  SecureString field_;
  CsvRecord record_;
  std::optional<std::size_t> width_;
  std::size_t fields_ = 0;
  bool blank_ = true;
};

class TableBuilder {
 public:
  void endRecord(RecordBuilder& builder) {
    std::optional<CsvRecord> record = builder.take();
    if (!record) return;
    // Until a header exists no width is set, so all fields of the first record are kept; after
    // that, surplus fields are dropped.
    if (!table_) {
      table_.emplace(*record);
      builder.setWidth(table_->width());
    } else {
      table_->addRecord(std::move(*record));
    }
  }
  CsvTable take() { return table_ ? std::move(*table_) : CsvTable(); }

 private:
  std::optional<CsvTable> table_;
};

}  // namespace

// Each entry of `ends_` is the offset just past its field: "ab", "" and "c" are stored as "abc"
// with ends 2, 2, 3. `index` must be below size().
std::string_view CsvRecord::field(std::size_t index) const {
  const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_).substr(begin, ends_[index] - begin);
}

void CsvRecord::addField(std::string_view text) {
  text_.append(text);
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
}

CsvTable::CsvTable(const CsvRecord& header) {
  header_.reserve(header.size());
  for (std::size_t index = 0; index < header.size(); ++index) {
    const SecureString name = toLowerCase(trimWhiteSpace(header.field(index)));
    header_.emplace_back(name);
    // A repeated name overwrites the earlier position, while `header_` keeps both entries and so
    // still gives the true width.
    columns_[header_.back()] = index;
  }
}

// The lookup is exact, so `name` must already be lower-case. `record` must be below size().
std::string_view CsvTable::value(std::size_t record, std::string_view name) const {
  const auto column = columns_.find(std::string(name));
  if (column == columns_.end()) return {};
  const CsvRecord& fields = records_[record];
  return column->second < fields.size() ? fields.field(column->second) : std::string_view();
}

CsvTable parseCsv(std::string_view text, TransferControl* control) {
  // Offsets in a record are 32-bit; no file that size is read for import.
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("The file is too large");
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

  RecordBuilder record;
  TableBuilder table;
  bool inQuotes = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % kBytesBetweenCheckpoints == 0) checkpoint(control, transfer_step::Reading, i, text.size());
    const char c = text[i];
    if (inQuotes) {
      if (c != '"') {
        record.add(c);
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        record.add('"');
        ++i;
      } else {
        inQuotes = false;
      }
    } else if (c == '"') {
      // Quotes only switch the mode and are not stored, so ab"c,d"e reads as the single field
      // abc,de.
      inQuotes = true;
    } else if (c == ',') {
      record.endField();
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      record.endField();
      table.endRecord(record);
    } else {
      record.add(c);
    }
  }
  // Ends a last record that has no line break, or whose quote never closed. The field count
  // matters for "a,", where the pending field is empty; after a final line break both tests are
  // false and nothing is added.
  if (record.hasFieldText() || record.hasFields()) {
    record.endField();
    table.endRecord(record);
  }
  return table.take();
}

}  // namespace zandrel
