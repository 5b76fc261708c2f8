#pragma once

#include <boost/json/object.hpp>
#include <string>

namespace pdv {

// The print client's own log settings; carried, never interpreted here.
struct PrinterSettings {
  std::string logLevel = "info";
  std::string logPath = "%ProgramData%\\Corvel\\logs";

  static PrinterSettings fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
