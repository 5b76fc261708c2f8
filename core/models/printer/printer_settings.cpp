/*
 * Converts the log settings to and from JSON, with fallbacks equal to the struct's initialisers.
 * The %ProgramData% part stays literal text, since nothing here expands it.
 */
#include "core/models/printer/printer_settings.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PrinterSettings PrinterSettings::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PrinterSettings");
  PrinterSettings out;
  out.logLevel = r.textOr("logLevel", "info");
  out.logPath = r.textOr("logPath", "%ProgramData%\\Corvel\\logs");
  return out;
}

boost::json::object PrinterSettings::toJson() const {
  return RecordWriter().text("logLevel", logLevel).text("logPath", logPath).take();
}

}  // namespace pdv
