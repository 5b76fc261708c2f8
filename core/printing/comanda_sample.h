#pragma once
// The built-in documents the ticket layout editor previews and test-prints
// instead of real orders: a delivery order that uses every feature of an
// order line, the same order served at a table, and a table bill of two
// orders. Every call builds its document anew, so a caller may change it.

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/models/order/order_model.h"
#include "core/models/printer/printer_style.h"
#include "core/printing/bluetooth_print_formatter.h"
#include "core/printing/receipt_header.h"
#include "core/printing/table_bill.h"

namespace pdv {

enum class ComandaSample { delivery, table, tableBill };

// "delivery", "table", "tableBill".
std::string_view comandaSampleName(ComandaSample sample);
std::optional<ComandaSample> comandaSampleFromName(std::string_view name);
// What the preview's sample switch shows: "Entrega", "Mesa", "Conta da mesa".
std::string_view comandaSampleLabel(ComandaSample sample);

// The sample order in the order's wire form; the table bill stands for the
// table order where an order is needed.
boost::json::object comandaSampleOrderJson(ComandaSample sample = ComandaSample::delivery);
OrderModel comandaSampleOrder(ComandaSample sample = ComandaSample::delivery);
// {"table": {"number": 12}, "orders": [two orders of table 12]}.
boost::json::object comandaSampleTableBillJson();
TableBill comandaSampleTableBill();
ComandaSample comandaSampleOrderFor(ComandaSample sample);
ReceiptHeader comandaSampleHeader();

// The print style of previews and test prints: the defaults with the
// editor's trailing feed and dot leaders.
PrinterStyle comandaSampleStyle(std::int64_t trailingFeed, bool dotLeaders);

// The sample rendered for a via: the table bill on the customer copy, else
// the sample's order as the customer copy or, on "production", as the
// production ticket of the sector "Teste".
RenderedReceipt renderComandaSample(std::string_view via, ComandaSample sample,
                                    const TicketPrinter& printer);

}  // namespace pdv
