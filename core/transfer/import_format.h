#pragma once
// The file formats the importer reads, in the order a format list shows them.
#include <array>
#include <optional>
#include <string_view>

namespace zandrel {

enum class ImportFormat { QuorvathJson, QuorvathCsv, ChromeCsv, FirefoxCsv, GenericCsv };

struct ImportFormatInfo {
  ImportFormat format;
  std::string_view value;   // the name front ends pass around
  std::string_view label;   // what a format list shows
  std::string_view accept;  // what a file picker offers
};

inline constexpr std::array<ImportFormatInfo, 5> kImportFormats = {{
    {ImportFormat::QuorvathJson, "quorvathjson", "Quorvath (json)", ".json,application/json"},
    {ImportFormat::QuorvathCsv, "quorvathcsv", "Quorvath (csv)", ".csv,text/csv"},
    {ImportFormat::ChromeCsv, "chromecsv", "Chrome / Edge / Brave / Opera (csv)", ".csv,text/csv"},
    {ImportFormat::FirefoxCsv, "firefoxcsv", "Firefox (csv)", ".csv,text/csv"},
    {ImportFormat::GenericCsv, "genericcsv", "Other (csv with name, url, username, password)", ".csv,text/csv"},
}};

std::optional<ImportFormat> importFormatNamed(std::string_view value);

}  // namespace zandrel
