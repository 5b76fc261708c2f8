#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/printer/paper_size.h"
#include "core/models/printer/printer_print_job.h"
#include "core/models/printer/printer_style.h"

namespace pdv {

// One configured printer of the shared printer configuration file. The
// companion print client reads the same entries, so every key keeps its
// spelling ("branch" carries the store id). The printer settings state edits
// entries in place.
struct Printer {
  Printer(std::string id, std::string store, std::string name)
      : id(std::move(id)), store(std::move(store)), name(std::move(name)) {}

  std::string id;
  std::string store;  // key "branch"
  std::string name;
  std::string connectionType = "TCP";  // a PrinterConnectionType wire text
  std::string ipAddress = "192.168.0.100";
  std::int64_t port = 9100;
  std::string comPort = "COM1";
  std::int64_t baudRate = 115200;
  std::string printerName;  // the system printer of a "USB" printer
  PaperSize paperSize;
  std::optional<PrinterStyle> style;
  std::vector<PrinterPrintJob> prints;
  std::vector<std::string> categories;
  bool allCategories = true;
  std::vector<std::string> orderTypes;  // OrderType wire texts
  // Read leniently: a value of another JSON type reads as absent, so an entry
  // another program wrote differently never makes the whole file unreadable.
  std::optional<std::string> model;
  std::optional<boost::json::object> layout;
  std::optional<std::string> charset;

  // "allCategories", or the older "AllCategories" when it is missing; only
  // the former is written.
  static Printer fromJson(const boost::json::object& json);
  boost::json::object toJson() const;
};

}  // namespace pdv
