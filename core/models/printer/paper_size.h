#pragma once

#include <boost/json/object.hpp>
#include <cstdint>

namespace pdv {

// Paper geometry of a configured printer.
struct PaperSize {
  std::int64_t width = 80;  // millimetres
  std::int64_t charsPerLine = 48;
  std::int64_t leftMargin = 0;

  static PaperSize fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
