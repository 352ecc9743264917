#pragma once
// The CSV formats: this application's own export, and the browsers' and other tools' password
// lists, which only ever hold logins.
#include "transfer/csv_reader.h"
#include "transfer/import_format.h"
#include "transfer/import_result.h"
#include "transfer/transfer_control.h"

namespace zandrel {

ImportResult importQuorvathCsv(const CsvTable& table, TransferControl* control = nullptr);
// `format` is one of the browser formats (ChromeCsv, FirefoxCsv, GenericCsv).
ImportResult importLoginCsv(const CsvTable& table, ImportFormat format, TransferControl* control = nullptr);

}  // namespace zandrel
