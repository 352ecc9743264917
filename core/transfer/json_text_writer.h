#pragma once
// Writes JSON text with two-space indentation straight into wiped memory, member by member, so an
// export of decrypted items never passes through a document tree or an unwiped string. The layout
// is the common pretty form: one member or element per line, empty lists and objects as [] and {}.
#include <cstdint>
#include <string_view>
#include <vector>

#include "crypto/bytes.h"
#include "crypto/enc_string.h"

namespace zandrel {

class JsonTextWriter {
 public:
  explicit JsonTextWriter(SecureString& out) : out_(out) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  // Names the next value; only inside an object.
  void key(std::string_view name);

  // Malformed UTF-8 is written as U+FFFD, so the file is always valid JSON.
  void string(std::string_view text);
  // An empty text as null.
  void stringOrNull(std::string_view text);
  // An encrypted value's text, which never needs escaping, written straight from its bytes: a
  // whole vault encrypted as one value is not copied on its way in.
  void encrypted(const EncString& value);
  void number(std::int64_t value);
  // A number as its text stands in the source, which is trusted to be valid JSON.
  void numberText(std::string_view text);
  void boolean(bool value);
  void null();

  // Where the next value starts, so that it can be taken back once written.
  struct Mark {
    std::size_t size = 0;
    std::size_t depth = 0;
    bool empty = true;
  };
  Mark mark() const;
  // Takes back everything written since `mark`; its bytes are wiped.
  void rewind(const Mark& mark);

 private:
  void beforeValue();
  void newLine();
  void open(char bracket);
  void close(char bracket);

  struct Level {
    bool empty = true;
  };
  SecureString& out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// The text of `value` as a JSON string, quotes included.
void appendJsonString(SecureString& out, std::string_view value);

}  // namespace zandrel
