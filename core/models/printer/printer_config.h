#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "base/time/clock.h"
#include "core/models/printer/printer.h"
#include "core/models/printer/printer_settings.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The printer configuration file (print-config.json) shared with the
// companion print client. The printer settings state changes it in place and
// stamps lastModified on every save. Loading it from disk, with the fallback
// to defaults, is PrinterConfigLoad's job.
struct PrinterConfig {
  explicit PrinterConfig(UtcTime lastModified) : lastModified(lastModified) {}

  std::string version = "1.0.0";
  UtcTime lastModified;
  PrinterSettings settings;
  std::vector<Printer> printers;
  // Carried for the print client; never set here.
  bool updateAvailable = false;
  std::optional<std::string> updateVersion;
  std::optional<UtcTime> lastUpdateCheck;

  // An empty configuration stamped now (device clock, UTC).
  static PrinterConfig defaults(UtcTime now = deviceNowUtc()) { return PrinterConfig(now); }
  static PrinterConfig defaults(const Clock& deviceClock) {
    return defaults(std::chrono::floor<std::chrono::microseconds>(deviceClock.nowUtc()));
  }

  // Fails (JsonFormatError) on a bad lastModified or settings block, on any
  // printer entry without a paperSize object, on a print job without type and
  // on any value of the wrong JSON type outside the lenient printer fields.
  static PrinterConfig fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
