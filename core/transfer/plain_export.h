#pragma once
// The unencrypted exports of the user's own vault: the JSON file the importer reads back, and the
// CSV file of logins and notes. Only the user's own items outside the trash are written; every
// folder is, in the JSON file, whether or not an item uses it. The texts are built in wiped memory.
#include <string_view>
#include <vector>

#include "crypto/bytes.h"
#include "transfer/json_text_writer.h"
#include "transfer/transfer_control.h"
#include "vault/vault_data.h"

namespace zandrel {

// Neither in an organisation nor in the trash.
bool isExported(const CipherView& item);

SecureString exportJson(const std::vector<CipherView>& ciphers, const std::vector<FolderView>& folders,
                        TransferControl* control = nullptr);
// One item of the JSON file, as the file holds it.
void writeExportItem(JsonTextWriter& writer, const CipherView& item);

SecureString exportCsv(const std::vector<CipherView>& ciphers, const std::vector<FolderView>& folders,
                       TransferControl* control = nullptr);
// One CSV value: enclosed in double quotes, inner ones doubled, when it holds a double quote, a
// comma or a line break.
SecureString csvField(std::string_view value);

}  // namespace zandrel
