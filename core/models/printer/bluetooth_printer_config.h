#pragma once

#include <boost/json/object.hpp>
#include <cstdint>

namespace pdv {

// Which copies the Bluetooth printing path prints, and how many of each
// (preference "bt_printer_config").
struct BluetoothPrinterConfig {
  bool enablePrinterOrder = true;
  bool enablePrinterProduction = true;
  std::int64_t quantityViaOrder = 1;
  std::int64_t quantityViaProduction = 1;

  static BluetoothPrinterConfig defaults() { return BluetoothPrinterConfig{}; }

  static BluetoothPrinterConfig fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
