#pragma once
// The one request that uploads a whole import: every item encrypted under the user key, the
// folder names, and which item goes into which folder. Built as JSON text item by item, spread
// over the cores, so a large import is never held as a document tree.
#include <optional>
#include <string>

#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"
#include "transfer/import_result.h"
#include "transfer/transfer_control.h"

namespace zandrel {

// `destinationFolderId`, for an import into an existing folder, goes with the one folder entry.
Bytes buildImportRequest(const ImportResult& result, const SymmetricKey& userKey,
                         const std::optional<std::string>& destinationFolderId = std::nullopt,
                         TransferControl* control = nullptr);

}  // namespace zandrel
