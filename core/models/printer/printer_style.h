#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace pdv {

// How a ticket is rendered. The print client reads it from the shared file;
// it is also the JSON form of the Bluetooth style preference.
struct PrinterStyle {
  std::string bodyFont = "A";
  std::int64_t itemSize = 2;
  std::int64_t ticketTitleSize = 2;
  bool controlHighlight = false;
  bool obsHighlight = false;
  bool showUser = true;
  bool boldItems = true;
  std::int64_t trailingFeed = 6;  // blank lines fed after the ticket
  bool dotLeaders = true;

  // Older files carry "controlSize" (a font size) instead of
  // "controlHighlight"; a size above 1 meant the control number stood out.
  static PrinterStyle fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  struct Changes {
    std::optional<bool> dotLeaders = std::nullopt;
    std::optional<std::int64_t> trailingFeed = std::nullopt;
  };
  PrinterStyle copyWith(const Changes& changes) const;
};

}  // namespace pdv
