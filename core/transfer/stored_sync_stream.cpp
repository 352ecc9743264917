#include "transfer/stored_sync_stream.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zandrel {
namespace {

using SaxJson = nlohmann::json;

// Where an event stands: the top object is level 1, a section's list ("ciphers", "folders") level
// 2, and a record's members level 3. Counts the open lists and objects; the handlers below act
// only on the levels they care about.
class StreamPosition {
 public:
  void open(bool isList) {
    if (depth_ == 1) sectionIsList_ = isList;
    ++depth_;
  }
  void close() { --depth_; }
  void key(std::string_view name) {
    if (depth_ == 1) section_ = name;
  }
  std::size_t depth() const { return depth_; }
  // A record of `name`: an object directly in that section's list.
  bool atRecordOf(std::string_view name) const { return depth_ == 2 && sectionIsList_ && section_ == name; }
  bool inSection(std::string_view name) const { return depth_ >= 2 && sectionIsList_ && section_ == name; }

 private:
  std::size_t depth_ = 0;
  std::string section_;
  bool sectionIsList_ = false;
};

[[noreturn]] void throwInvalid() { throw std::invalid_argument("Invalid JSON"); }

class OutlineReader : public nlohmann::json_sax<SaxJson> {
 public:
  StoredSyncOutline take() { return std::move(outline_); }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t& value) override {
    if (folder_ && position_.depth() == 3) {
      if (member_ == "id") folder_->id = std::move(value);
      if (member_ == "name") folder_->name = std::move(value);
    }
    return true;
  }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    if (position_.atRecordOf("folders")) folder_.emplace();
    if (position_.atRecordOf("ciphers")) ++outline_.cipherCount;
    position_.open(false);
    return true;
  }
  bool key(string_t& name) override {
    position_.key(name);
    if (position_.depth() == 3) member_ = std::move(name);
    return true;
  }
  bool end_object() override {
    position_.close();
    if (folder_ && position_.depth() == 2) {
      outline_.folders.push_back(std::move(*folder_));
      folder_.reset();
    }
    return true;
  }
  bool start_array(std::size_t) override {
    position_.open(true);
    return true;
  }
  bool end_array() override {
    position_.close();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { throwInvalid(); }

 private:
  StreamPosition position_;
  StoredSyncOutline outline_;
  std::optional<StoredFolder> folder_;
  std::string member_;
};

// Copies the kept records into the writer event by event. A record is written as it is read and
// taken back when a later member shows it belongs to an organisation or is in the trash, so no
// record is ever held apart from the output.
class RecordCopier : public nlohmann::json_sax<SaxJson> {
 public:
  RecordCopier(JsonTextWriter& writer, const std::function<void()>& beforeRecord)
      : writer_(writer), beforeRecord_(beforeRecord) {}

  bool null() override {
    return scalar([this] { writer_.null(); });
  }
  bool boolean(bool value) override {
    return scalar([&] { writer_.boolean(value); });
  }
  bool number_integer(number_integer_t value) override {
    return scalar([&] { writer_.number(value); });
  }
  bool number_unsigned(number_unsigned_t value) override {
    return scalar([&] { writer_.numberText(std::to_string(value)); });
  }
  bool number_float(number_float_t, const string_t& text) override {
    return scalar([&] { writer_.numberText(text); });
  }
  bool string(string_t& value) override {
    if (member_ == Member::Ownership && position_.depth() == 3 && !value.empty()) ownOrLive_ = false;
    return scalar([&] { writer_.string(value); });
  }
  bool binary(binary_t&) override { return true; }  // never produced by the text parser

  bool start_object(std::size_t) override {
    if (position_.atRecordOf("ciphers")) {
      beforeRecord_();
      recordStart_ = writer_.mark();
      ownOrLive_ = true;
      inRecord_ = true;
      position_.open(false);
      writer_.beginObject();
      return true;
    }
    return open(false, [this] { writer_.beginObject(); });
  }
  bool end_object() override {
    if (close([this] { writer_.endObject(); }) && inRecord_ && position_.depth() == 2) {
      inRecord_ = false;
      if (!ownOrLive_) writer_.rewind(recordStart_);
    }
    return true;
  }
  bool start_array(std::size_t) override {
    return open(true, [this] { writer_.beginArray(); });
  }
  bool end_array() override {
    close([this] { writer_.endArray(); });
    return true;
  }
  bool key(string_t& name) override {
    position_.key(name);
    if (!inRecord_ || skipping()) return true;
    if (position_.depth() == 3) {
      member_ = memberKind(name);
      if (member_ == Member::Left) return true;
      writer_.key(name);
      if (member_ == Member::CollectionIds) writer_.null();
    } else {
      writer_.key(name);
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { throwInvalid(); }

 private:
  enum class Member { Copied, Left, CollectionIds, Ownership };

  static Member memberKind(std::string_view name) {
    if (name == "edit" || name == "viewPassword" || name == "organizationUseTotp" || name == "attachments")
      return Member::Left;
    if (name == "collectionIds") return Member::CollectionIds;
    if (name == "organizationId" || name == "deletedDate") return Member::Ownership;
    return Member::Copied;
  }

  // Inside a member that is not written: the member's own value and everything nested in it.
  bool skipping() const { return skipDepth_ != 0 && position_.depth() >= skipDepth_; }
  // The value of a record member that is left out, or written as null.
  bool dropsValue() const {
    return position_.depth() == 3 && (member_ == Member::Left || member_ == Member::CollectionIds);
  }

  template <class Write>
  bool scalar(Write write) {
    if (!inRecord_ || skipping() || dropsValue()) return true;
    write();
    return true;
  }

  template <class Write>
  bool open(bool isList, Write write) {
    const bool copied = inRecord_ && !skipping();
    if (copied && dropsValue()) skipDepth_ = position_.depth() + 1;
    position_.open(isList);
    if (copied && !skipping()) write();
    return true;
  }

  // Whether the closed value was copied.
  template <class Write>
  bool close(Write write) {
    const bool skipped = skipping();
    position_.close();
    if (skipped) {
      if (position_.depth() < skipDepth_) skipDepth_ = 0;
      return false;
    }
    if (inRecord_) write();
    return inRecord_;
  }

  JsonTextWriter& writer_;
  const std::function<void()>& beforeRecord_;
  StreamPosition position_;
  JsonTextWriter::Mark recordStart_{};
  Member member_ = Member::Copied;
  std::size_t skipDepth_ = 0;
  bool inRecord_ = false;
  bool ownOrLive_ = true;
};

template <class Reader>
void readStream(std::string_view syncJson, Reader& reader) {
  if (!SaxJson::sax_parse(syncJson.begin(), syncJson.end(), &reader)) throwInvalid();
}

}  // namespace

StoredSyncOutline outlineStoredSync(std::string_view syncJson) {
  OutlineReader reader;
  readStream(syncJson, reader);
  return reader.take();
}

void writeOwnLiveRecords(std::string_view syncJson, JsonTextWriter& writer, const std::function<void()>& beforeRecord) {
  RecordCopier copier(writer, beforeRecord);
  readStream(syncJson, copier);
}

}  // namespace zandrel
