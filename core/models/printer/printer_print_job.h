#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

// One kind of copy a printer takes, and how many of it.
struct PrinterPrintJob {
  std::string type;  // a PrintType wire text: "order", "production", "cashier", "nfce"
  std::int64_t quantity = 1;

  static PrinterPrintJob create(std::string type, std::int64_t quantity = 1) {
    return PrinterPrintJob{std::move(type), quantity};
  }

  static PrinterPrintJob fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
