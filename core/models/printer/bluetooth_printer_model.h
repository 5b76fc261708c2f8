#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// The chosen Bluetooth printer (preference "bt_printer_device").
struct BluetoothPrinterModel {
  std::optional<std::string> name;
  std::optional<std::string> address;
  std::optional<std::int64_t> type;  // numeric device type

  static BluetoothPrinterModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
