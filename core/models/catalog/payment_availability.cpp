/*
 * Maps one store's settings for a payment method to and from JSON, with the PIX, fee and discount
 * blocks nested as records of their own.
 */
#include "core/models/catalog/payment_availability.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PaymentAvailability PaymentAvailability::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PaymentAvailability");
  PaymentAvailability out;
  out.id = r.text("id");
  out.storeId = r.text("store_id");
  // Both text lists are read without a fallback, unlike the ingredient's "store_ids".
  out.salesChannels = r.texts("sales_channels");
  out.methods = r.texts("methods");
  out.isActive = r.boolean("is_active");
  out.online = r.boolean("online");
  // An absent block stays empty, which differs from a present one without values: a fee block with
  // neither part still exists and charges 0.
  out.pix = r.optRecord<PaymentPix>("pix");
  out.fee = r.optRecord<PaymentFee>("fee");
  out.discount = r.optRecord<PaymentDiscount>("discount");
  return out;
}

boost::json::object PaymentAvailability::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("store_id", storeId)
      .texts("sales_channels", salesChannels)
      .texts("methods", methods)
      .boolean("is_active", isActive)
      .boolean("online", online)
      .record("pix", pix)
      .record("fee", fee)
      .record("discount", discount)
      .take();
}

}  // namespace pdv
