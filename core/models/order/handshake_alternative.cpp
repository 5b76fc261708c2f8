#include "core/models/order/handshake_alternative.h"

#include <boost/json/array.hpp>

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace {

// A list of whole numbers; every element must be a JSON number and keeps its
// integer part, like any integer field.
std::optional<std::vector<std::int64_t>> readIntegers(const RecordReader& r, std::string_view key) {
  const boost::json::value* v = r.find(key);
  if (v == nullptr) {
    return std::nullopt;
  }
  if (!v->is_array()) {
    r.fail(key, "expected an array");
  }
  std::vector<std::int64_t> out;
  const boost::json::array& array = v->get_array();
  out.reserve(array.size());
  for (std::size_t i = 0; i < array.size(); ++i) {
    // Each element goes through the ordinary integer getter so that range
    // and type checks are the same as for a single field.
    boost::json::object holder;
    holder["value"] = array[i];
    if (array[i].is_null()) {
      r.fail(key, "element " + std::to_string(i) + " is not a number");
    }
    try {
      out.push_back(RecordReader(holder, r.recordType()).integer("value"));
    } catch (const JsonFormatError&) {
      r.fail(key, "element " + std::to_string(i) + " is not a number");
    }
  }
  return out;
}

}  // namespace

HandshakeAlternative HandshakeAlternative::fromJson(const boost::json::object& json) {
  RecordReader r(json, "HandshakeAlternative");
  HandshakeAlternative out;
  out.id = r.optText("id");
  out.alternativeId = r.optText("alternative_id");
  out.type = r.optText("type");
  out.maxAmountCents = r.dynamicInt("max_amount_cents");
  out.allowedMinutes = readIntegers(r, "allowed_minutes");
  out.allowedReasons = r.optTexts("allowed_reasons");
  return out;
}

boost::json::object HandshakeAlternative::toJson() const {
  RecordWriter w;
  w.text("id", id).text("alternative_id", alternativeId).text("type", type);
  w.integer("max_amount_cents", maxAmountCents);
  if (allowedMinutes) {
    boost::json::array minutes;
    for (const std::int64_t m : *allowedMinutes) {
      minutes.emplace_back(m);
    }
    w.value("allowed_minutes", std::move(minutes));
  }
  w.texts("allowed_reasons", allowedReasons);
  return w.take();
}

}  // namespace pdv
