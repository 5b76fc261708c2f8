#include "core/models/json/record_writer.h"

#include "core/models/json/utc_date_time_converter.h"

namespace pdv {

namespace {

// The innermost live scope of this thread; none: the default heap.
thread_local const boost::json::storage_ptr* currentStorage = nullptr;

// The slot of a text waiting for its record's writer on this thread.
thread_local record_text::Slot* waitingSlot = nullptr;

// The object's own storage builds the value in place from `v` (a number, a
// string view), without a temporary value to move in and destroy.
template <typename V>
void putInto(boost::json::object& json, std::string_view key, V&& v) {
  // Left to itself the object grows by half each time from one key, so a
  // record of twenty keys gets nine tables in turn, each copied into the
  // next, each a new piece of the tree's arena; doubling from eight, three.
  // The keys keep the order they were put in whatever the capacity.
  if (json.size() == json.capacity()) {
    json.reserve(json.size() < 8 ? 8 : json.size() * 2);
  }
  json.insert_or_assign(key, std::forward<V>(v));
}

}  // namespace

RecordJsonStorage::RecordJsonStorage(boost::json::storage_ptr storage)
    : storage_(std::move(storage)), previous_(currentStorage) {
  currentStorage = &storage_;
}

RecordJsonStorage::~RecordJsonStorage() {
  currentStorage = previous_;
}

const boost::json::storage_ptr& RecordJsonStorage::current() {
  static const boost::json::storage_ptr defaultHeap;
  return currentStorage ? *currentStorage : defaultHeap;
}

namespace record_text {

SlotScope::SlotScope(JsonTextSink& sink)
    : slot_{.sink = &sink, .start = sink.size(), .previous = waitingSlot} {
  waitingSlot = &slot_;
}

SlotScope::~SlotScope() {
  if (waiting_) {
    waitingSlot = slot_.previous;
  }
}

bool SlotScope::finish(const boost::json::object& built) {
  waitingSlot = slot_.previous;
  waiting_ = false;
  if (!slot_.claimed) {
    slot_.sink->object(built);
    return true;
  }
  if (slot_.closed && built.empty()) {
    return true;
  }
  slot_.sink->truncate(slot_.start);
  return false;
}

Slot* claim() {
  Slot* slot = waitingSlot;
  if (slot) {
    slot->claimed = true;
    waitingSlot = nullptr;
  }
  return slot;
}

}  // namespace record_text

boost::json::object RecordWriter::take() {
  if (slot_) {
    slot_->sink->put('}');
    slot_->closed = true;
    slot_ = nullptr;
  }
  return std::move(json_);
}

JsonTextSink& RecordWriter::textKey(std::string_view key) {
  JsonTextSink& sink = *slot_->sink;
  if (keyWritten_) {
    sink.put(',');
  }
  keyWritten_ = true;
  sink.quoted(key);
  sink.put(':');
  return sink;
}

RecordWriter& RecordWriter::put(std::string_view key, boost::json::value value) {
  if (slot_) {
    textKey(key).value(value);
    return *this;
  }
  putInto(json_, key, std::move(value));
  return *this;
}

RecordWriter& RecordWriter::text(std::string_view key, std::string_view value) {
  if (slot_) {
    textKey(key).quoted(value);
    return *this;
  }
  putInto(json_, key, boost::json::string_view(value));
  return *this;
}

RecordWriter& RecordWriter::text(std::string_view key, const std::optional<std::string>& value) {
  return value ? text(key, std::string_view(*value)) : *this;
}

RecordWriter& RecordWriter::integer(std::string_view key, std::int64_t value) {
  if (slot_) {
    textKey(key).integer(value);
    return *this;
  }
  putInto(json_, key, value);
  return *this;
}

RecordWriter& RecordWriter::integer(std::string_view key,
                                    const std::optional<std::int64_t>& value) {
  return value ? integer(key, *value) : *this;
}

RecordWriter& RecordWriter::real(std::string_view key, double value) {
  if (slot_) {
    textKey(key).real(value);
    return *this;
  }
  putInto(json_, key, value);
  return *this;
}

RecordWriter& RecordWriter::real(std::string_view key, const std::optional<double>& value) {
  return value ? real(key, *value) : *this;
}

RecordWriter& RecordWriter::boolean(std::string_view key, bool value) {
  if (slot_) {
    textKey(key).boolean(value);
    return *this;
  }
  putInto(json_, key, value);
  return *this;
}

RecordWriter& RecordWriter::boolean(std::string_view key, const std::optional<bool>& value) {
  return value ? boolean(key, *value) : *this;
}

RecordWriter& RecordWriter::dateTime(std::string_view key, UtcTime value) {
  UtcDateTimeConverter::Buffer buffer;
  const std::string_view text = UtcDateTimeConverter::toJson(value, buffer);
  if (slot_) {
    textKey(key).quoted(text);
    return *this;
  }
  putInto(json_, key, boost::json::string_view(text));
  return *this;
}

RecordWriter& RecordWriter::dateTime(std::string_view key, const std::optional<UtcTime>& value) {
  return value ? dateTime(key, *value) : *this;
}

RecordWriter& RecordWriter::texts(std::string_view key, const std::vector<std::string>& values) {
  if (slot_) {
    JsonTextSink& sink = textKey(key);
    sink.array(values, [&sink](const std::string& value) { sink.quoted(value); });
    return *this;
  }
  boost::json::array array(json_.storage());
  array.reserve(values.size());
  for (const auto& v : values) {
    array.emplace_back(boost::json::string_view(v));
  }
  return put(key, std::move(array));
}

RecordWriter& RecordWriter::texts(std::string_view key,
                                  const std::optional<std::vector<std::string>>& values) {
  return values ? texts(key, *values) : *this;
}

RecordWriter& RecordWriter::map(std::string_view key, const boost::json::object& value) {
  if (slot_) {
    textKey(key).object(value);
    return *this;
  }
  return put(key, boost::json::value(value, json_.storage()));
}

RecordWriter& RecordWriter::map(std::string_view key,
                                const std::optional<boost::json::object>& value) {
  return value ? map(key, *value) : *this;
}

RecordWriter& RecordWriter::value(std::string_view key, boost::json::value value) {
  return value.is_null() ? *this : put(key, std::move(value));
}

}  // namespace pdv
