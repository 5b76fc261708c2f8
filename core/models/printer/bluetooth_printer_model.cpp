/*
 * Converts the chosen Bluetooth printer to and from JSON; each field is read as optional, so an
 * object with none of the keys gives a record with no name, address or type.
 */
#include "core/models/printer/bluetooth_printer_model.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

BluetoothPrinterModel BluetoothPrinterModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "BluetoothPrinterModel");
  BluetoothPrinterModel out;
  out.name = r.optText("name");
  out.address = r.optText("address");
  out.type = r.optInteger("type");
  return out;
}

boost::json::object BluetoothPrinterModel::toJson() const {
  return RecordWriter().text("name", name).text("address", address).integer("type", type).take();
}

}  // namespace pdv
