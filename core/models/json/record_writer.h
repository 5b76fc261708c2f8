#pragma once
// Writes one record's JSON object under the shared record conventions: keys
// in the order they are added (declaration order), optional fields that hold
// nothing left out, never a null. A record's toJson is one chain:
//
//   boost::json::object StatusHistory::toJson() const {
//     return RecordWriter()
//         .text("status", status)
//         .dateTime("created_at", createdAt)
//         .text("user_id", userId)  // std::optional: omitted when empty
//         .take();
//   }

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/json/json_text_sink.h"
#include "core/utils/utc_time.h"

namespace pdv {

// Where the JSON that RecordWriter and the stores' lists build on this thread
// is allocated: the default heap, or, while a scope is alive, the storage it
// names. A snapshot builds tens of thousands of records into one tree; with
// an arena under it every key, string and table is a pointer bump instead of
// a malloc, and freeing the tree is a handful of frees. Every container of
// the tree must take this storage: Boost.JSON copies a value moved into a
// container of another storage.
//
// Only for JSON that lives no longer than the storage: nothing built inside
// the scope may be kept in long-lived state.
class RecordJsonStorage {
 public:
  explicit RecordJsonStorage(boost::json::storage_ptr storage);
  ~RecordJsonStorage();
  RecordJsonStorage(const RecordJsonStorage&) = delete;
  RecordJsonStorage& operator=(const RecordJsonStorage&) = delete;

  static const boost::json::storage_ptr& current();

 private:
  boost::json::storage_ptr storage_;
  const boost::json::storage_ptr* previous_;
};

namespace record_text {

// A record's place in a text being written: the first RecordWriter made
// while it waits writes the record there instead of building an object.
struct Slot {
  JsonTextSink* sink;
  std::size_t start;
  Slot* previous;
  bool claimed = false;
  bool closed = false;
};

// While `slot` lives it waits for its writer; finish() ends the wait and
// says whether the text holds the record `built` stands for: a toJson that
// built its object by hand (no writer claimed the slot) gets that object
// serialised; one that changed its writer's object after take(), or whose
// writer did not end, is cut off and left to the caller to build again.
class SlotScope {
 public:
  explicit SlotScope(JsonTextSink& sink);
  ~SlotScope();
  SlotScope(const SlotScope&) = delete;
  SlotScope& operator=(const SlotScope&) = delete;
  bool finish(const boost::json::object& built);

 private:
  Slot slot_;
  bool waiting_ = true;
};

// The waiting slot of this thread, taken by the writer that claims it.
Slot* claim();

}  // namespace record_text

// Writes the record `make()` builds into `sink` as its JSON text, the same
// bytes as serialising the object. The record's writer (and the writers of
// the records it nests through record() and records()) write the text as
// they go; no object is built unless a toJson builds one itself.
template <typename Make>
void writeRecordText(JsonTextSink& sink, Make&& make) {
  {
    record_text::SlotScope scope(sink);
    if (scope.finish(make())) {
      return;
    }
  }
  // Nothing waits now, so every writer builds its object.
  sink.object(make());
}

class RecordWriter {
 public:
  RecordWriter() : json_(RecordJsonStorage::current()) {
    if (record_text::Slot* slot = record_text::claim()) {
      slot_ = slot;
      slot_->sink->put('{');
    }
  }
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  RecordWriter& text(std::string_view key, std::string_view value);
  RecordWriter& text(std::string_view key, const std::string& value) {
    return text(key, std::string_view(value));
  }
  RecordWriter& text(std::string_view key, const char* value) {
    return text(key, std::string_view(value));
  }
  RecordWriter& text(std::string_view key, const std::optional<std::string>& value);

  RecordWriter& integer(std::string_view key, std::int64_t value);
  RecordWriter& integer(std::string_view key, const std::optional<std::int64_t>& value);

  RecordWriter& real(std::string_view key, double value);
  RecordWriter& real(std::string_view key, const std::optional<double>& value);

  RecordWriter& boolean(std::string_view key, bool value);
  RecordWriter& boolean(std::string_view key, const std::optional<bool>& value);

  // Through UtcDateTimeConverter: UTC, milliseconds, "Z".
  RecordWriter& dateTime(std::string_view key, UtcTime value);
  RecordWriter& dateTime(std::string_view key, const std::optional<UtcTime>& value);

  template <typename T>
  using Writer = boost::json::object (T::*)() const;

  template <typename T>
  RecordWriter& record(std::string_view key, const T& value, Writer<T> writer = &T::toJson) {
    if (slot_) {
      writeRecordText(textKey(key), [&] { return (value.*writer)(); });
      return *this;
    }
    return put(key, (value.*writer)());
  }
  template <typename T>
  RecordWriter& record(std::string_view key, const std::optional<T>& value,
                       Writer<T> writer = &T::toJson) {
    return value ? record(key, *value, writer) : *this;
  }

  template <typename T>
  RecordWriter& records(std::string_view key, const std::vector<T>& values,
                        Writer<T> writer = &T::toJson) {
    if (slot_) {
      JsonTextSink& sink = textKey(key);
      sink.array(values, [&sink, writer](const T& value) {
        writeRecordText(sink, [&] { return (value.*writer)(); });
      });
      return *this;
    }
    boost::json::array array(json_.storage());
    array.reserve(values.size());
    for (const T& v : values) {
      array.emplace_back((v.*writer)());
    }
    return put(key, std::move(array));
  }
  template <typename T>
  RecordWriter& records(std::string_view key, const std::optional<std::vector<T>>& values,
                        Writer<T> writer = &T::toJson) {
    return values ? records(key, *values, writer) : *this;
  }

  RecordWriter& texts(std::string_view key, const std::vector<std::string>& values);
  RecordWriter& texts(std::string_view key, const std::optional<std::vector<std::string>>& values);

  RecordWriter& map(std::string_view key, const boost::json::object& value);
  RecordWriter& map(std::string_view key, const std::optional<boost::json::object>& value);

  // Any prepared value (the output of a converter, say). A null is refused:
  // the key is left out instead.
  RecordWriter& value(std::string_view key, boost::json::value value);

  // Writing into a text, the object is empty: the record is in the text.
  const boost::json::object& json() const { return json_; }
  boost::json::object take();

 private:
  RecordWriter& put(std::string_view key, boost::json::value value);
  // Writing into a text: the separator and the key, then the value.
  JsonTextSink& textKey(std::string_view key);

  boost::json::object json_;
  record_text::Slot* slot_ = nullptr;
  bool keyWritten_ = false;
};

}  // namespace pdv
