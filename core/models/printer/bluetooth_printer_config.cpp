/*
 * Converts the Bluetooth copy settings to and from JSON, using the same four keys in both
 * directions. Reading has a fallback for each key, so an empty object gives the same values as
 * defaults(): both copies enabled, one of each.
 */
#include "core/models/printer/bluetooth_printer_config.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

BluetoothPrinterConfig BluetoothPrinterConfig::fromJson(const boost::json::object& json) {
  RecordReader r(json, "BluetoothPrinterConfig");
  BluetoothPrinterConfig out;
  out.enablePrinterOrder = r.booleanOr("enablePrinterOrder", true);
  out.enablePrinterProduction = r.booleanOr("enablePrinterProduction", true);
  // This function does not range-check the quantities, so callers must be ready for zero or a
  // negative number.
  out.quantityViaOrder = r.integerOr("quantityViaOrder", 1);
  out.quantityViaProduction = r.integerOr("quantityViaProduction", 1);
  return out;
}

boost::json::object BluetoothPrinterConfig::toJson() const {
  return RecordWriter()
      .boolean("enablePrinterOrder", enablePrinterOrder)
      .boolean("enablePrinterProduction", enablePrinterProduction)
      .integer("quantityViaOrder", quantityViaOrder)
      .integer("quantityViaProduction", quantityViaProduction)
      .take();
}

}  // namespace pdv
