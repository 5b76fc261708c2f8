#pragma once
// The store these tests open and close: a kiosk in São Paulo whose delivery
// is closed and whose balcony was opened by hand.

#include <boost/json.hpp>
#include <string_view>

#include "core/models/store/store_model.h"

namespace pdv::test {

// Delivery follows `deliveryMode` ("auto" or "manual"); with `mondayHours`
// it opens on Mondays from 07:01 to 12:00, otherwise it has no hours.
inline boost::json::object kioskStoreJson(std::string_view deliveryMode, bool mondayHours) {
  boost::json::object json = boost::json::parse(R"({
    "id": "store-2", "tenant_id": "tenant-1", "name": "Quiosque",
    "digital_menu_enabled": false, "tz": "America/Sao_Paulo",
    "palette": "blue", "color_scheme": "dark",
    "config": {
      "table": {"enable": false}, "command": {"enable": false},
      "tracker": {"store": false, "site": false},
      "delivery": {"status": "closed", "status_mode": "auto"},
      "balcony": {"status": "opened", "status_mode": "manual", "min_time": 0, "max_time": 0},
      "cashier": {"enabled": false}},
    "delivery_opening_hours": [{"id": "h1", "day": "monday", "open": "07:01", "close": "12:00"}],
    "balcony_opening_hours": [],
    "is_active": true,
    "created_at": "2024-01-10T12:00:00.000Z", "updated_at": "2024-01-10T12:00:00.000Z"})")
                                 .as_object();
  json["config"].as_object()["delivery"].as_object()["status_mode"] = deliveryMode;
  if (!mondayHours) {
    json["delivery_opening_hours"] = boost::json::array();
  }
  return json;
}

inline StoreModel kioskStore(std::string_view deliveryMode, bool mondayHours) {
  return StoreModel::fromJson(kioskStoreJson(deliveryMode, mondayHours));
}

}  // namespace pdv::test
