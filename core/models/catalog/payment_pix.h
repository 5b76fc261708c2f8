#pragma once
// PIX receiving data of a store; carried, never shown.

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

struct PaymentPix {
  std::string kind;
  std::string key;

  static PaymentPix fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
