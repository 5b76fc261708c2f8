#pragma once
// The Bluetooth printer's ticket settings, kept as JSON in the preference
// "bluetooth_printer_layout" (it has no entry in print-config.json). Every
// field is optional; a value of the wrong type reads as absent.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

struct BluetoothComanda {
  std::optional<std::string> model = std::nullopt;  // a printer model profile id
  std::optional<boost::json::object> layout = std::nullopt;
  std::optional<std::int64_t> charsPerLine = std::nullopt;  // 1 or more
  std::optional<std::string> charset = std::nullopt;        // a code page id
  std::optional<std::int64_t> leftMargin = std::nullopt;    // characters

  static BluetoothComanda fromJson(const boost::json::object& json);
  // Absent fields are left out; the margin is written clamped to 0..4 and
  // only when that is at least 1.
  boost::json::object toJson() const;
  // Characters per line: the stored ones, else the model's (the default
  // model's when none is stored), else 32.
  int cols() const;

  friend bool operator==(const BluetoothComanda&, const BluetoothComanda&) = default;
};

}  // namespace pdv
