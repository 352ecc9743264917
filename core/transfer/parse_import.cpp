#include "transfer/parse_import.h"

#include <simdjson.h>

#include "generators/unicode_text.h"
#include "transfer/csv_import.h"

namespace zandrel {

std::optional<ImportFormat> importFormatNamed(std::string_view value) {
  for (const ImportFormatInfo& info : kImportFormats) {
    if (info.value == value) return info.format;
  }
  return std::nullopt;
}

ImportResult parseImport(ImportFormat format, std::string_view text, const ImportKeys& keys, TransferControl* control) {
  // A file is read as UTF-8 text: bytes that are not become U+FFFD, as a text reader would make
  // them, so nothing malformed reaches the items. Files that are valid are not copied.
  SecureString repaired;
  if (!simdjson::validate_utf8(text)) {
    forEachCodePoint(text, [&](char32_t codePoint) { appendUtf8(repaired, codePoint); });
    text = repaired;
  }
  switch (format) {
    case ImportFormat::QuorvathJson:
      return importQuorvathJson(text, keys, control);
    case ImportFormat::QuorvathCsv:
      return importQuorvathCsv(parseCsv(text, control), control);
    case ImportFormat::ChromeCsv:
    case ImportFormat::FirefoxCsv:
    case ImportFormat::GenericCsv:
      return importLoginCsv(parseCsv(text, control), format, control);
  }
  return {};
}

}  // namespace zandrel
