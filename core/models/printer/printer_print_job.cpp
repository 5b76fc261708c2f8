/*
 * Converts one print job to and from JSON; "type" is required, while a missing quantity means one
 * copy.
 */
#include "core/models/printer/printer_print_job.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

PrinterPrintJob PrinterPrintJob::fromJson(const boost::json::object& json) {
  RecordReader r(json, "PrinterPrintJob");
  PrinterPrintJob out;
  // The text is kept as found, without a check against the known kinds.
  out.type = r.text("type");
  out.quantity = r.integerOr("quantity", 1);
  return out;
}

boost::json::object PrinterPrintJob::toJson() const {
  return RecordWriter().text("type", type).integer("quantity", quantity).take();
}

}  // namespace pdv
