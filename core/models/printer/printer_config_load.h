#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/printer/printer_config.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The printer configuration as loaded from its shared file, and where it
// came from. A file that exists but cannot be read still holds the print
// client's printers: the configuration falls back to the defaults so printing
// screens work, but saving those defaults over the file would replace every
// printer with an empty list. Whoever saves must check preserveFileBeforeSave()
// and move the unreadable file aside first.
struct PrinterConfigLoad {
  enum class Source {
    file,        // read from the file
    missing,     // no file yet: defaults, nothing to lose
    unreadable,  // the file could not be read: defaults, the file must be kept
  };

  PrinterConfig config;
  Source source;
  std::optional<std::string> error;  // why an unreadable file failed (English)

  // Reads the file's text (nothing when the file does not exist); never
  // throws. now stamps the defaults' lastModified.
  static PrinterConfigLoad fromFileText(std::optional<std::string_view> text,
                                        UtcTime now = deviceNowUtc());

  bool fellBack() const { return source != Source::file; }
  bool preserveFileBeforeSave() const { return source == Source::unreadable; }
};

}  // namespace pdv
