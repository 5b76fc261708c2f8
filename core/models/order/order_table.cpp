#include "core/models/order/order_table.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace {

// Rows written by older releases name the keys differently; the current
// names win when both are present, and the writer only uses the current ones.
std::string readId(const RecordReader& r) {
  if (r.has("table_id")) {
    return r.text("table_id");
  }
  if (r.has("store_table_id")) {
    return r.text("store_table_id");
  }
  r.fail("table_id", "required value is missing");
}

std::int64_t readNumber(const RecordReader& r) {
  if (r.has("table_number")) {
    return r.integer("table_number");
  }
  return r.integerOr("number", 0);
}

}  // namespace

OrderTable OrderTable::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderTable");
  OrderTable out;
  out.id = readId(r);
  out.number = readNumber(r);
  out.observation = r.optText("observation");
  return out;
}

boost::json::object OrderTable::toJson() const {
  return RecordWriter()
      .text("table_id", id)
      .integer("number", number)
      .text("observation", observation)
      .take();
}

}  // namespace pdv
