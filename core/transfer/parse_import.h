#pragma once
// From a file's text to new items, for every import format. Pure: no I/O and no state, so any
// text at all may be thrown at it; bad input ends in an exception with a message for the user.
#include <string_view>

#include "transfer/import_format.h"
#include "transfer/import_result.h"
#include "transfer/json_import.h"
#include "transfer/transfer_control.h"

namespace zandrel {

ImportResult parseImport(ImportFormat format, std::string_view text, const ImportKeys& keys = {},
                         TransferControl* control = nullptr);

}  // namespace zandrel
