#pragma once
// The stored sync answer read as a stream of parse events instead of a document. A parsed tree of
// a large vault's answer takes many times the text's size; reading it as a stream, an export holds
// only the stored text and the file it writes.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "transfer/json_text_writer.h"

namespace zandrel {

struct StoredFolder {
  std::string id;
  std::string name;  // the server's encrypted text
};

struct StoredSyncOutline {
  std::vector<StoredFolder> folders;
  std::size_t cipherCount = 0;
};

// The folders and the number of records. Throws std::invalid_argument ("Invalid JSON").
StoredSyncOutline outlineStoredSync(std::string_view syncJson);

// Writes, as elements of the writer's open list, every record of "ciphers" outside an
// organisation and the trash: members in their order and values as received (numbers in their
// text), less `edit`, `viewPassword`, `organizationUseTotp` and `attachments`, with
// `collectionIds` null. `beforeRecord` runs before each record is read, kept or not.
void writeOwnLiveRecords(std::string_view syncJson, JsonTextWriter& writer, const std::function<void()>& beforeRecord);

}  // namespace zandrel
