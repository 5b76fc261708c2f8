/*
 * Converts a store address to and from JSON. Unlike the settings records it has no fallback
 * values: only complement and location may be missing, and the other keys must be there for the
 * read to succeed.
 */
#include "core/models/store/store_address.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

StoreAddress StoreAddress::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreAddress");
  StoreAddress out;
  out.street = r.text("street");
  out.number = r.text("number");
  out.city = r.text("city");
  out.state = r.text("state");
  out.zipcode = r.text("zipcode");
  out.neighborhood = r.text("neighborhood");
  // The 0 in the struct does not cover a missing "city_code", and the same holds for "is_public"
  // and its false.
  out.cityCode = r.integer("city_code");
  out.complement = r.optText("complement");
  out.location = r.optRecord<StoreLocation>("location");
  out.isPublic = r.boolean("is_public");
  return out;
}

boost::json::object StoreAddress::toJson() const {
  return RecordWriter()
      .text("street", street)
      .text("number", number)
      .text("city", city)
      .text("state", state)
      .text("zipcode", zipcode)
      .text("neighborhood", neighborhood)
      .integer("city_code", cityCode)
      .text("complement", complement)
      .record("location", location)
      .boolean("is_public", isPublic)
      .take();
}

}  // namespace pdv
