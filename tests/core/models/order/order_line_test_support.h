#pragma once
// Builds order lines and payments for the tests from compact JSON, so a case
// reads like the record it describes.

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "core/models/json/json_text.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_payment.h"

namespace pdv::testing {

inline boost::json::object jsonObject(std::string_view text) {
  return parseJsonText(text).as_object();
}

// A line with the required keys filled in; `extra` keys are merged over them.
inline OrderItem makeLine(std::string_view unit, std::int64_t priceCents, std::int64_t quantity,
                          std::int64_t subTotalCents, std::int64_t totalPriceCents,
                          std::string_view extra = "{}") {
  boost::json::object json = jsonObject(R"({"id":"line-1","product":{"product_id":"prod-1"},
      "quantity":0,"sub_total_cents":0,"total_price_cents":0,
      "created_at":"2024-03-01T15:00:00.000Z","updated_at":"2024-03-01T15:00:00.000Z"})");
  json["product"].as_object()["price_cents"] = priceCents;
  json["product"].as_object()["un"] = unit;
  json["quantity"] = quantity;
  json["sub_total_cents"] = subTotalCents;
  json["total_price_cents"] = totalPriceCents;
  for (const auto& [key, value] : jsonObject(extra)) {
    json[key] = value;
  }
  return OrderItem::fromJson(json);
}

inline OrderPayment makePayment(std::string_view json) {
  return OrderPayment::fromJson(jsonObject(json));
}

}  // namespace pdv::testing
