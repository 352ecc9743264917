#pragma once
// The CSV reader every CSV import goes through. A file is outside input: it may hold one field of
// many megabytes, a hundred thousand columns, a lone quote or bytes that are not UTF-8, and the
// reader stays linear in time and compact in memory for all of them. Fields are kept as offsets
// into one wiped text per record (passwords pass through here), and the header's names are kept
// once, not in every record.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "crypto/bytes.h"
#include "transfer/transfer_control.h"

namespace zandrel {

class CsvRecord {
 public:
  std::size_t size() const { return ends_.size(); }
  std::string_view field(std::size_t index) const;

  void addField(std::string_view text);
  bool empty() const { return ends_.empty(); }

 private:
  SecureString text_;
  std::vector<std::uint32_t> ends_;
};

// The records after the header, each read as a map from header name to value.
class CsvTable {
 public:
  explicit CsvTable(const CsvRecord& header = {});

  // Whether the header names `name` (trimmed, lower-cased), even for an empty column.
  bool hasColumn(std::string_view name) const { return columns_.contains(std::string(name)); }
  std::size_t size() const { return records_.size(); }
  // The value in the record's position of the column `name`; the empty text when the header has
  // no such name or the record is shorter than the header. The later of two equal names wins.
  std::string_view value(std::size_t record, std::string_view name) const;
  const std::vector<std::string>& header() const { return header_; }

  void addRecord(CsvRecord record) { records_.push_back(std::move(record)); }
  std::size_t width() const { return header_.size(); }

 private:
  std::vector<std::string> header_;
  std::unordered_map<std::string, std::size_t> columns_;
  std::vector<CsvRecord> records_;
};

// A leading byte-order mark is dropped; quotes may start anywhere in a field; LF, CR and CRLF end
// a record; records of only blank fields are skipped; the first record left is the header.
CsvTable parseCsv(std::string_view text, TransferControl* control = nullptr);

}  // namespace zandrel
