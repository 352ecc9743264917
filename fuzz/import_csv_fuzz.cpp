// Import files in the CSV formats: the first byte picks the format, the rest is the file, read
// by the CSV reader and mapped to items by that format's columns.
#include <exception>

#include "fuzz_input.h"
#include "transfer/parse_import.h"

using namespace zandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr ImportFormat kCsvFormats[] = {ImportFormat::QuorvathCsv, ImportFormat::ChromeCsv, ImportFormat::FirefoxCsv,
                                          ImportFormat::GenericCsv};
  const ImportFormat format = kCsvFormats[data[0] % 4];
  try {
    (void)parseImport(format, fuzz::textOf(data + 1, size - 1));
  } catch (const std::exception&) {
    // A refusal with a message is the answer to a bad file.
  }
  return 0;
}
