#pragma once
// What the customer copy, the production ticket and (through customer
// copies) the table bill of an order have in common: the large order number
// or place, the type and time row, the scheduling line, labelled notes, the
// grouping of order lines into item groups, the parts of combos and divided
// items, and a line's modifiers.
//
// Every section is written inside ReceiptWriter::block under its layout
// block key, so the paper preview can outline it. A layout object serves
// one rendering; the writer belongs to the caller.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/printing/comanda_layout.h"
#include "core/printing/receipt_header.h"
#include "core/printing/receipt_text.h"
#include "core/printing/receipt_writer.h"
#include "core/utils/utc_time.h"

namespace date {
class time_zone;
}

namespace pdv {

// The local times of a rendering: stored instants converted to the store's
// wall clock, and the current wall-clock time for the print stamp.
struct TicketClock {
  std::function<ReceiptText::LocalTime(UtcTime)> toLocal;
  std::function<ReceiptText::LocalTime()> now;

  // The terminal's time zone (TZ first) and the system clock.
  static TicketClock system();
  // A fixed instant in the given zone: tests and the probe.
  static TicketClock fixed(const date::time_zone& zone, UtcTime now);
};

enum class TicketGroupKind { single, divider, combo };

// Order lines printed together: a line of its own, the flavours of one
// divided item or the parts of one combo, in the order's line order.
struct TicketItemGroup {
  TicketGroupKind kind = TicketGroupKind::single;
  std::vector<const OrderItem*> lines;
};

// The blocks the shared sections read, by role; both vias have them.
struct TicketSectionBlocks {
  BlockSettings control, title, schedule, items, parts, modifiers, itemNote;

  template <typename Blocks>
  static TicketSectionBlocks of(const Blocks& b) {
    return {b.control, b.title, b.schedule, b.items, b.parts, b.modifiers, b.itemNote};
  }
};

class TicketLayout {
 public:
  // The pure rules of the sections.
  //
  // A table order with a table block, or a command order with a filled code.
  static bool isPlace(const OrderModel& order);
  // "MESA 4", "COMANDA A1", "ENTREGA"...
  static std::string typeLabel(const OrderModel& order);
  // The place when the control block puts it in the hero, else the control
  // number ("PEDIDO " first with showLabel); none without a control number.
  static std::optional<std::string> heroText(const OrderModel& order, const BlockSettings& control);
  // The left text of the type and time row: the order number when the hero
  // already shows the place, else the type label.
  static std::string typeLine(const OrderModel& order, const BlockSettings& control);
  // Combos first by combo code, then divided items by divider code, else one
  // group per line; groups in the order of their first line.
  static std::vector<TicketItemGroup> group(std::span<const OrderItem* const> lines);
  static std::vector<TicketItemGroup> group(const std::vector<OrderItem>& lines);
  // The note of the order's table, when it has a table.
  static std::optional<std::string_view> tableNote(const OrderModel& order);
  // The first line of an item group ("1x Combo Família", "1x Grande · 2
  // sabores", "2x Guaraná") and the indent its continuation lines hang at.
  struct GroupTitle {
    std::string text;
    int indent = 0;
  };
  static GroupTitle groupTitle(const TicketItemGroup& group);
  // "2x" for pieces, "0,5 kg" for weighed units.
  static std::string qty(const OrderItem& line);
  // The divider's flavour count, else the number of lines.
  static std::int64_t flavorCount(const TicketItemGroup& group);
  // "2 sabores", with the size first when the product has one: "Grande · 2 sabores".
  static std::string dividerLabel(const TicketItemGroup& group);

 protected:
  TicketLayout(ReceiptWriter& writer, const OrderModel& order, const ReceiptHeader& header,
               TicketClock clock, TicketSectionBlocks blocks)
      : writer_(writer),
        order_(order),
        header_(header),
        clock_(std::move(clock)),
        blocks_(std::move(blocks)) {}

  ReceiptText::LocalTime createdAt() const { return clock_.toLocal(order_.createdAt); }
  ReceiptText::LocalTime now() const { return clock_.now(); }
  // The modifiers' style, and the style of flavours and combo parts.
  ReceiptStyle body() const { return ReceiptWriter::sized(blocks_.modifiers.size); }
  ReceiptStyle partStyle() const {
    return ReceiptWriter::sized(blocks_.parts.size, blocks_.parts.bold);
  }

  // The large line, block "control"; an absent or blank text writes nothing.
  void hero(const std::optional<std::string>& text);
  // The type and time row, block "title".
  void titleRow(std::string_view left, std::string_view right, const BlockSettings& title,
                bool bold);
  // "AGENDADO ..." when the order is scheduled, block "schedule".
  void schedule();
  void note(std::string_view label, std::string_view text, int indent,
            const BlockSettings& settings);
  // The line's observation as "OBS", block "itemNote".
  void itemNote(const OrderItem& line, int indent);
  // What follows a group's title: a combo's parts, a divided item's
  // flavours, a single line's modifiers (priced on the customer copy).
  void groupBody(const TicketItemGroup& group, bool prices);
  void comboParts(const TicketItemGroup& group);
  void flavors(const TicketItemGroup& group);

  struct ModifierOptions {
    bool each = false;    // "cada:" first, " cada" after prices
    bool prices = false;  // priced group items and complements as money rows
  };
  // Questions, composition groups, complements and removed ingredients,
  // block "modifiers".
  void modifiers(const OrderItem& line, int indent, ModifierOptions options);

  ReceiptWriter& writer_;
  const OrderModel& order_;
  const ReceiptHeader& header_;
  TicketClock clock_;
  TicketSectionBlocks blocks_;

 private:
  void partLine(const std::string& prefix, const std::string& name);
};

// Printed lines are of UTF-8 text measured in characters.
inline int ticketTextLength(std::string_view text) {
  return static_cast<int>(ReceiptText::length(text));
}

}  // namespace pdv
