#pragma once
// Decryption of a send record inside an already parsed document (the sync answer).
#include "api/wire_json.h"
#include "crypto/symmetric_key.h"
#include "sends/send_view.h"

namespace zandrel {

SendView decryptSendRecord(const WireObject& record, const SymmetricKey& userKey);

}  // namespace zandrel
