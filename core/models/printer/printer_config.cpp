/*
 * Converts the whole printer configuration, with its settings and printer list, to and from JSON.
 * A format error in a nested record is not caught here; it passes through fromJson to the caller,
 * and PrinterConfigLoad answers it with the defaults.
 */
#include "core/models/printer/printer_config.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PrinterConfig PrinterConfig::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PrinterConfig");
  std::string version = r.textOr("version", "1.0.0");
  // The constructor demands a timestamp, so lastModified is read before the object exists and has
  // no fallback. The version waits in a local until then.
  PrinterConfig out(r.dateTime("lastModified"));
  out.version = std::move(version);
  out.settings = r.record<PrinterSettings>("settings");
  out.printers = r.recordsOr<Printer>("printers");
  out.updateAvailable = r.booleanOr("updateAvailable", false);
  out.updateVersion = r.optText("updateVersion");
  out.lastUpdateCheck = r.optDateTime("lastUpdateCheck");
  return out;
}

boost::json::object PrinterConfig::toJson() const {
  return RecordWriter()
      .text("version", version)
      .dateTime("lastModified", lastModified)
      .record("settings", settings)
      .records("printers", printers)
      .boolean("updateAvailable", updateAvailable)
      .text("updateVersion", updateVersion)
      .dateTime("lastUpdateCheck", lastUpdateCheck)
      .take();
}

}  // namespace pdv
