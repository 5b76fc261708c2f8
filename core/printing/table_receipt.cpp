/*
 * Prints one bill for all the orders of a table as a fixed run of named writer blocks split by
 * rules. write() takes the heading from a copy of the first order, hands each order to
 * orderSection(), then lists the order totals and adds them up for the last amount. Each section
 * works through its own OrderReceipt from person(), and all of them share one writer, so the order
 * of calls is the order on paper. personName() names an order alike in its section and in the
 * closing list.
 */
#include "core/printing/table_receipt.h"

#include <algorithm>

#include "core/utils/cents_math.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

using escpos::PosAlign;

constexpr int kTableTotalGapDots = 6;

}  // namespace

std::string TableReceipt::personName(const OrderModel& order) {
  std::optional<std::string_view> customer;
  if (order.customer) {
    customer = order.customer->name;
  }
  // The candidates stand in order of preference: a table note "Varanda" wins over the name in the
  // customer record, which wins over customerName.
  if (auto name = ReceiptText::firstFilled(
          {TicketLayout::tableNote(order), customer, order.customerName})) {
    return *name;
  }
  // A control of nothing but spaces counts as missing and gives "Pedido"; " 12 " gives "Pedido
  // #12".
  const std::string_view control = trimUnicodeSpace(order.control);
  return control.empty() ? std::string("Pedido") : "Pedido #" + std::string(control);
}

OrderReceipt TableReceipt::person(const OrderModel& order) const {
  return OrderReceipt(writer_, order, header_, clock_, blocks_);
}

void TableReceipt::write() {
  // The calls to front() below need at least one order.
  if (bill_.orders.empty()) {
    return;
  }
  OrderReceipt first = person(bill_.orders.front());
  first.storeHeader();
  first.hero("MESA " + std::to_string(bill_.number));
  // The table opened with its earliest order, wherever that stands in the list: orders created at
  // 19:40 and 19:05 print 19:05.
  UtcTime opened = bill_.orders.front().createdAt;
  for (const OrderModel& order : bill_.orders) {
    opened = std::min(opened, order.createdAt);
  }
  const std::size_t count = bill_.orders.size();
  writer_.block("title", [&] {
    writer_.line("CONFERÊNCIA DE CONTA", {.align = PosAlign::center, .style = {.bold = true}});
    writer_.line((count == 1 ? std::string("1 pedido") : std::to_string(count) + " pedidos") +
                     " · aberta às " + ReceiptText::time(clock_.toLocal(opened)),
                 {.align = PosAlign::center, .style = ReceiptWriter::sized(blocks_.footer.size)});
  });
  writer_.heavyRule();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      writer_.lightRule();
    }
    orderSection(bill_.orders[i]);
  }
  writer_.heavyRule();
  // Declared outside the blocks because "values" fills it and "total" prints it, so "values" has
  // to be written first. Orders of 4550 and 3200 cents give 7750.
  std::int64_t totalCents = 0;
  writer_.block("values", [&] {
    for (const OrderModel& order : bill_.orders) {
      totalCents = cents::add(totalCents, order.totalPriceCents);
      writer_.row(personName(order), ReceiptText::money(order.totalPriceCents), {.money = true});
    }
  });
  writer_.block("total", [&] {
    const std::string text = "R$ " + ReceiptText::money(totalCents);
    const ReceiptStyle style = ReceiptWriter::sized(blocks_.total.size, true);
    if (blocks_.total.highlight == BlockHighlight::reverseBar) {
      writer_.reverseFitRow("TOTAL DA MESA", text, style);
    } else {
      writer_.fitRow("TOTAL DA MESA", text, style, {.money = true});
    }
  });
  writer_.heavyRule();
  writer_.block("footer", [&] {
    if (blocks_.footer.showThanks) {
      writer_.line("Obrigado pela preferência!", {.align = PosAlign::center});
    }
    writer_.line("Não é documento fiscal", {.align = PosAlign::center});
    writer_.line("impresso " + ReceiptText::stamp(clock_.now()),
                 {.align = PosAlign::center, .style = ReceiptWriter::sized(blocks_.footer.size)});
  });
}

void TableReceipt::orderSection(const OrderModel& order) {
  OrderReceipt copy = person(order);
  const std::string name = personName(order);
  std::string right = ReceiptText::time(clock_.toLocal(order.createdAt));
  // With control 12 the right side reads "pedido #12 · 19:05"; without one it is the time alone.
  if (const std::string_view control = trimUnicodeSpace(order.control); !control.empty()) {
    right = "pedido #" + std::string(control) + " · " + right;
  }
  const BlockSettings& settings = blocks_.person;
  writer_.block("person", [&] {
    // Any highlight makes the row bold, but only reverseBar changes how it is drawn.
    const ReceiptStyle style =
        ReceiptWriter::sized(settings.size, settings.highlight != BlockHighlight::none);
    const std::string left = ReceiptText::capitals(name);
    if (settings.highlight == BlockHighlight::reverseBar) {
      writer_.reverseFitRow(left, right, style);
    } else {
      writer_.fitRow(left, right, style);
    }
  });
  for (const TicketItemGroup& group : TicketLayout::group(order.items)) {
    copy.itemGroup(group);
  }
  copy.valueRows();
  writer_.gap(kTableTotalGapDots);
  writer_.block("total", [&] {
    // The total is the one stored in the order, the same figure write() sums, and is not worked
    // out again from the printed items.
    writer_.fitRow("Total " + name, "R$ " + ReceiptText::money(order.totalPriceCents),
                   ReceiptWriter::sized(blocks_.total.size, true), {.money = true});
  });
  writer_.gap(kTableTotalGapDots);
}

}  // namespace pdv
