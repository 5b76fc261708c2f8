#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace pdv {

// Pay of one delivery.
struct DeliveryPay {
  std::int64_t cents = 0;
  std::string orderId;

  static DeliveryPay fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

// The pay the server computed for a shift.
struct PayBreakdown {
  std::int64_t deliveriesPayCents = 0;
  std::int64_t dailyCents = 0;
  std::int64_t totalPayCents = 0;
  std::vector<DeliveryPay> perDelivery;

  static PayBreakdown fromJson(const boost::json::object& json);
  boost::json::object describe() const;
};

}  // namespace pdv
