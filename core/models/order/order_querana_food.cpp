/*
 * Converts the marketplace block to and from JSON, with OrderQueranaFoodCoupon as the record type
 * of its entries. In memory an absent coupon list stays distinct from an empty one.
 */
#include "core/models/order/order_querana_food.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

OrderQueranaFood OrderQueranaFood::fromJson(const boost::json::object& json) {
  RecordReader r(json, "OrderQueranaFood");
  OrderQueranaFood out;
  out.coupons = r.optRecords<OrderQueranaFoodCoupon>("coupons");
  return out;
}

boost::json::object OrderQueranaFood::toJson() const {
  return RecordWriter().records("coupons", coupons).take();
}

}  // namespace pdv
