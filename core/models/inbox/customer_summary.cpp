/*
 * Reads a customer's order history strictly and writes it back. Plain values go through the shared
 * summary helpers, and the two lists go through a local template that calls each entry type's own
 * reader. A failure at any depth rejects the whole summary, so callers don't get a partly filled
 * one.
 */
#include "core/models/inbox/customer_summary.h"

#include "core/models/inbox/summary_fields.h"
#include "core/models/json/record_writer.h"

namespace pdv {

namespace s = summary_fields;

namespace {

// The list itself is required: an empty array gives an empty vector, but a missing key fails. An
// element that is not an object is reported under the list's key, so [5] in "recent_orders" names
// "recent_orders", while [{}] names "id", the key the entry's own reader misses first.
template <class T>
std::vector<T> objects(const boost::json::object& json, std::string_view key) {
  const auto* value = json.if_contains(key);
  if (value == nullptr || !value->is_array()) {
    s::fail(key);
  }
  std::vector<T> out;
  out.reserve(value->get_array().size());
  for (const auto& element : value->get_array()) {
    if (!element.is_object()) {
      s::fail(key);
    }
    out.push_back(T::fromJson(element.get_object()));
  }
  return out;
}

}  // namespace

CustomerSummary CustomerSummary::fromJson(const boost::json::object& json) {
  CustomerSummary out;
  out.ordersCount = s::integer(json, "orders_count");
  out.canceledCount = s::integer(json, "canceled_count");
  out.averageTicketCents = s::optInteger(json, "average_ticket_cents");
  out.firstOrderAt = s::optDate(json, "first_order_at");
  out.lastOrderAt = s::optDate(json, "last_order_at");
  out.recentOrders = objects<CustomerRecentOrder>(json, "recent_orders");
  out.topProducts = objects<CustomerTopProduct>(json, "top_products");
  return out;
}

boost::json::object CustomerSummary::toJson() const {
  return RecordWriter()
      .integer("orders_count", ordersCount)
      .integer("canceled_count", canceledCount)
      .integer("average_ticket_cents", averageTicketCents)
      .dateTime("first_order_at", firstOrderAt)
      .dateTime("last_order_at", lastOrderAt)
      .records("recent_orders", recentOrders)
      .records("top_products", topProducts)
      .take();
}

}  // namespace pdv
