#pragma once
// Keeping the stored sync answer in step with one change the server accepted, so that the next
// unlock shows the change before the next sync replaces the answer. The answer is edited as
// text: only the list a change touches is located (without building the whole document) and
// only the records it changes are parsed and rewritten, so a change stays cheap on a vault of
// many thousand items, and every other record keeps the bytes the server sent. Records from the
// server go in as it sent them. An answer (or list) that is not of the expected shape is left
// alone, except that a record being put creates the list it belongs to.
#include <string>
#include <string_view>

#include "api/json.h"

namespace zandrel {

// Replaces the item record with the same id where it stands, or appends it. A record without an
// id is not put anywhere.
void putCipherRecord(std::string& sync, const Json& record);
void removeCipherRecord(std::string& sync, std::string_view id);
// Sets one member of the item record with that id; nothing when there is none.
void setCipherRecordMember(std::string& sync, std::string_view id, std::string_view member, const Json& value);

// Drops any folder record with the same id and appends this one (a record without an id: nothing).
void putFolderRecord(std::string& sync, const Json& record);
// Removes the folder; the items that were in it stay, without a folder.
void removeFolderRecord(std::string& sync, std::string_view id);

// Replaces the send record with the same id where it stands, or appends it.
void putSendRecord(std::string& sync, const Json& record);
void removeSendRecord(std::string& sync, std::string_view id);

}  // namespace zandrel
