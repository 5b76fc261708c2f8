/*
 * Converts one printer entry between its JSON form and the struct. Plain settings fall back to the
 * struct's own defaults, while the paper size, style and print jobs are read as nested records of
 * their own types. The last three fields are looked up by hand so that they can be read leniently.
 */
#include "core/models/printer/printer.h"

#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

Printer Printer::fromJson(const boost::json::object& json) {
  RecordReader r(json, "Printer");
  // These three have no default in the struct. A missing key gives an empty text, so an entry
  // without an id still loads.
  Printer out(r.textOr("id", ""), r.textOr("branch", ""), r.textOr("name", ""));
  out.connectionType = r.textOr("connectionType", "TCP");
  out.ipAddress = r.textOr("ipAddress", "192.168.0.100");
  out.port = r.integerOr("port", 9100);
  out.comPort = r.textOr("comPort", "COM1");
  out.baudRate = r.integerOr("baudRate", 115200);
  out.printerName = r.textOr("printerName", "");
  // Required, unlike style, but it may be an empty object: PaperSize then fills in 80, 48 and 0.
  out.paperSize = r.record<PaperSize>("paperSize");
  out.style = r.optRecord<PrinterStyle>("style");
  out.prints = r.recordsOr<PrinterPrintJob>("prints");
  out.categories = r.textsOr("categories");
  // The optional read keeps a stored false apart from a missing key. With "allCategories" false
  // and "AllCategories" true the result is false, because the older key is consulted only when the
  // first gives nothing.
  auto allCategories = r.optBoolean("allCategories");
  if (!allCategories) {
    allCategories = r.optBoolean("AllCategories");
  }
  out.allCategories = allCategories.value_or(true);
  out.orderTypes = r.textsOr("orderTypes");
  // The raw lookup with a type test avoids the failure a typed read would raise: a number under
  // "model" just leaves the field empty.
  if (const auto* model = r.find("model"); model != nullptr && model->is_string()) {
    out.model = std::string(model->get_string());
  }
  if (const auto* layout = r.find("layout"); layout != nullptr && layout->is_object()) {
    out.layout = layout->get_object();
  }
  if (const auto* charset = r.find("charset"); charset != nullptr && charset->is_string()) {
    out.charset = std::string(charset->get_string());
  }
  return out;
}

boost::json::object Printer::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("branch", store)
      .text("name", name)
      .text("connectionType", connectionType)
      .text("ipAddress", ipAddress)
      .integer("port", port)
      .text("comPort", comPort)
      .integer("baudRate", baudRate)
      .text("printerName", printerName)
      .record("paperSize", paperSize)
      .record("style", style)
      .records("prints", prints)
      .texts("categories", categories)
      .boolean("allCategories", allCategories)
      .texts("orderTypes", orderTypes)
      .text("model", model)
      .map("layout", layout)
      .text("charset", charset)
      .take();
}

}  // namespace pdv
