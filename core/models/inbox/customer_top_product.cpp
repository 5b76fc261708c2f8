/*
 * Reads and writes one frequently ordered product of the customer summary.
 */
#include "core/models/inbox/customer_top_product.h"

#include "core/models/inbox/inbox_fields.h"
#include "core/models/inbox/summary_fields.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace s = summary_fields;

CustomerTopProduct CustomerTopProduct::fromJson(const boost::json::object& json) {
  CustomerTopProduct out;
  out.key = s::text(json, "key");
  // The name goes through the lenient helper, so a product without one keeps its place in the list
  // instead of failing the whole summary.
  out.name = inbox_fields::text(json, "name").value_or("");
  out.orders = s::integer(json, "orders");
  return out;
}

boost::json::object CustomerTopProduct::toJson() const {
  return RecordWriter().text("key", key).text("name", name).integer("orders", orders).take();
}

}  // namespace pdv
