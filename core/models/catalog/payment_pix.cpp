/*
 * Maps a store's PIX kind and key to and from JSON as plain text, without checking that the key
 * fits the kind.
 */
#include "core/models/catalog/payment_pix.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PaymentPix PaymentPix::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PaymentPix");
  PaymentPix out;
  out.kind = r.text("kind");
  out.key = r.text("key");
  return out;
}

boost::json::object PaymentPix::toJson() const {
  return RecordWriter().text("kind", kind).text("key", key).take();
}

}  // namespace pdv
