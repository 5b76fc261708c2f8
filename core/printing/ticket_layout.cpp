/*
 * Holds the rules and sections that the printed forms of an order share. The static functions
 * decide, without writing, what the large line and title say and which order lines belong
 * together; the member functions write those decisions through the shared writer, sized and
 * highlighted by blocks_. For the items, group() gathers the lines, groupTitle() gives the
 * heading, and groupBody() sends the rest to comboParts(), flavors() or modifiers(). Groups hold
 * pointers to the order's lines, so the order has to outlive them.
 */
#include "core/printing/ticket_layout.h"

#include <date/tz.h>

#include <algorithm>
#include <set>

#include "core/constants/enums.h"
#include "core/utils/cents_math.h"
#include "core/utils/local_time_zone.h"
#include "core/utils/quantity_utils.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

constexpr int kHeroGapDots = 16;

bool ticketTextFilled(const std::optional<std::string>& text) {
  return text && !trimUnicodeSpace(*text).empty();
}

std::string ticketSpaces(int count) {
  // A negative count is raised to 0 first, since the cast would turn it into a huge length.
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

bool ticketHasComboCode(const OrderItem& line) {
  return line.combo && !line.combo->code.empty();
}

bool ticketHasDividerCode(const OrderItem& line) {
  return line.divider && !line.divider->code.empty();
}

}  // namespace

TicketClock TicketClock::system() {
  // Both functions look the zone up on each call, so the clock holds no zone of its own.
  return TicketClock{
      .toLocal = [](UtcTime t) { return localTimeZone().to_local(t); },
      .now = [] { return localTimeZone().to_local(deviceNowUtc()); },
  };
}

TicketClock TicketClock::fixed(const date::time_zone& zone, UtcTime now) {
  // The lambdas keep only this pointer, so the zone must outlive the clock and its copies.
  const date::time_zone* z = &zone;
  return TicketClock{
      .toLocal = [z](UtcTime t) { return z->to_local(t); },
      .now = [z, now] { return z->to_local(now); },
  };
}

// A command order whose code is blank is not a place, so heroText() falls back to its control
// number.
bool TicketLayout::isPlace(const OrderModel& order) {
  const OrderType type = OrderType::fromString(order.type);
  if (type == OrderType::table) {
    return order.table.has_value();
  }
  return type == OrderType::command && order.command &&
         !trimUnicodeSpace(order.command->code).empty();
}

std::string TicketLayout::typeLabel(const OrderModel& order) {
  std::optional<std::int64_t> table;
  if (order.table) {
    table = order.table->number;
  }
  std::optional<std::string_view> code;
  if (order.command) {
    code = order.command->code;
  }
  return ReceiptText::typeLabel(order.type, table, code);
}

std::optional<std::string> TicketLayout::heroText(const OrderModel& order,
                                                  const BlockSettings& control) {
  // typeLine() tests the same condition and prints the other half. For table 4 and control 12,
  // showPlace gives "MESA 4" here and "PEDIDO 12" there; without it the number is here and "MESA
  // 4" there. If the two tests differed, the place could appear twice or not at all.
  if (control.showPlace && isPlace(order)) {
    return typeLabel(order);
  }
  const std::string number(trimUnicodeSpace(order.control));
  if (number.empty()) {
    return std::nullopt;
  }
  return control.showLabel ? "PEDIDO " + number : number;
}

std::string TicketLayout::typeLine(const OrderModel& order, const BlockSettings& control) {
  if (control.showPlace && isPlace(order)) {
    const std::string number(trimUnicodeSpace(order.control));
    return number.empty() ? std::string() : "PEDIDO " + number;
  }
  return typeLabel(order);
}

// The first line with a given code collects every line that shares it, even if others stand
// between, and later ones are skipped through used. Lines A (combo 7), B (no code), C (combo 7)
// give the groups [A, C] and [B].
std::vector<TicketItemGroup> TicketLayout::group(std::span<const OrderItem* const> lines) {
  std::vector<TicketItemGroup> groups;
  std::set<std::string> used;
  for (const OrderItem* line : lines) {
    if (ticketHasComboCode(*line)) {
      const std::string& code = line->combo->code;
      // The "c:" and "d:" prefixes keep a combo and a divider with the same code apart in the one
      // set.
      if (!used.insert("c:" + code).second) {
        continue;
      }
      TicketItemGroup combo{.kind = TicketGroupKind::combo, .lines = {}};
      for (const OrderItem* other : lines) {
        if (other->combo && other->combo->code == code) {
          combo.lines.push_back(other);
        }
      }
      groups.push_back(std::move(combo));
    } else if (ticketHasDividerCode(*line)) {
      const std::string& code = line->divider->code;
      if (!used.insert("d:" + code).second) {
        continue;
      }
      TicketItemGroup divided{.kind = TicketGroupKind::divider, .lines = {}};
      for (const OrderItem* other : lines) {
        // A line with both codes already belongs to its combo; without the last test it would be
        // printed in both groups.
        if (other->divider && other->divider->code == code && !ticketHasComboCode(*other)) {
          divided.lines.push_back(other);
        }
      }
      groups.push_back(std::move(divided));
    } else {
      groups.push_back({.kind = TicketGroupKind::single, .lines = {line}});
    }
  }
  return groups;
}

// The pointer list is local, but the groups copy the pointers, which lead to the caller's
// elements. They stay valid only while that vector lives and is not resized.
std::vector<TicketItemGroup> TicketLayout::group(const std::vector<OrderItem>& lines) {
  std::vector<const OrderItem*> pointers;
  pointers.reserve(lines.size());
  for (const OrderItem& line : lines) {
    pointers.push_back(&line);
  }
  return group(std::span<const OrderItem* const>(pointers));
}

std::optional<std::string_view> TicketLayout::tableNote(const OrderModel& order) {
  if (order.table) {
    return order.table->observation;
  }
  return std::nullopt;
}

TicketLayout::GroupTitle TicketLayout::groupTitle(const TicketItemGroup& group) {
  if (group.lines.empty()) {
    return {};
  }
  const OrderItem& first = *group.lines.front();
  if (group.kind == TicketGroupKind::combo) {
    // A combo is always titled "1x", whatever its parts' quantities; 3 is the width of "1x ".
    return {"1x " + (first.combo ? first.combo->name : std::string()), 3};
  }
  const std::string prefix = qty(first);
  const std::string name = group.kind == TicketGroupKind::divider
                               ? dividerLabel(group)
                               : ReceiptText::receiptName(first.product);
  // The indent is counted in characters, so wrapped text starts under the name: "2x" gives 3 and
  // "0,5 kg" gives 7.
  return {prefix + " " + name, ticketTextLength(prefix) + 1};
}

// The prices flag reaches single lines only; combo parts and flavours print their modifiers
// without amounts. Those two also write each line's observation, which the single case does not.
void TicketLayout::groupBody(const TicketItemGroup& group, bool prices) {
  switch (group.kind) {
    case TicketGroupKind::combo:
      comboParts(group);
      break;
    case TicketGroupKind::divider:
      flavors(group);
      break;
    case TicketGroupKind::single:
      for (const OrderItem* line : group.lines) {
        modifiers(*line, 3, {.each = line->showsEach(), .prices = prices});
      }
      break;
  }
}

std::string TicketLayout::qty(const OrderItem& line) {
  return QuantityUtils::formatLinePrefix(line.quantity, line.unit());
}

std::int64_t TicketLayout::flavorCount(const TicketItemGroup& group) {
  const OrderItem* first = group.lines.empty() ? nullptr : group.lines.front();
  // The divider's own quantity wins over the lines present: a quantity of 3 with two lines still
  // counts 3, so flavors() prints "1/3". A quantity below 1 falls back to the number of lines.
  if (first != nullptr && first->divider && first->divider->quantity >= 1) {
    return first->divider->quantity;
  }
  return static_cast<std::int64_t>(group.lines.size());
}

std::string TicketLayout::dividerLabel(const TicketItemGroup& group) {
  const std::int64_t count = flavorCount(group);
  const std::string flavours = count == 1 ? "1 sabor" : std::to_string(count) + " sabores";
  const OrderItem* first = group.lines.empty() ? nullptr : group.lines.front();
  if (first != nullptr && ticketTextFilled(first->product.gridVariationName)) {
    return *first->product.gridVariationName + " · " + flavours;
  }
  return flavours;
}

void TicketLayout::hero(const std::optional<std::string>& text) {
  if (!text) {
    return;
  }
  // A text of only spaces stops here, before a block is opened or an empty bar drawn.
  const std::string trimmed(trimUnicodeSpace(*text));
  if (trimmed.empty()) {
    return;
  }
  const BlockSettings& control = blocks_.control;
  const ReceiptStyle style = ReceiptWriter::sized(control.size, true);
  writer_.block("control", [&] {
    if (control.highlight == BlockHighlight::reverseBar) {
      writer_.gap(kHeroGapDots);
      writer_.reverseBar(trimmed, style);
      writer_.gap(kHeroGapDots);
    } else {
      writer_.line(trimmed, {.align = escpos::PosAlign::center, .style = style});
    }
  });
}

void TicketLayout::titleRow(std::string_view left, std::string_view right,
                            const BlockSettings& title, bool bold) {
  writer_.block("title", [&] {
    if (title.highlight == BlockHighlight::reverseBar) {
      // The bar is always bold; the bold argument counts only for the plain row.
      writer_.reverseFitRow(left, right, ReceiptWriter::sized(title.size, true));
    } else {
      writer_.fitRow(left, right, ReceiptWriter::sized(title.size, bold));
    }
  });
}

void TicketLayout::schedule() {
  std::optional<UtcTime> start;
  std::optional<UtcTime> end;
  // When scheduling is present, ifood is not looked at, even if scheduling has no start.
  if (order_.scheduling) {
    start = order_.scheduling->deliveryStartAt;
    end = order_.scheduling->deliveryEndAt;
  } else if (order_.ifood && order_.ifood->schedule) {
    start = order_.ifood->schedule->deliveryStartAt;
    end = order_.ifood->schedule->deliveryEndAt;
  }
  if (!start) {
    return;
  }
  const std::string text =
      ReceiptText::schedule(clock_.toLocal(*start), clock_.toLocal(end.value_or(*start)));
  const BlockSettings& settings = blocks_.schedule;
  // A highlight other than reverseBar or frame shows only as bold text.
  const ReceiptStyle style =
      ReceiptWriter::sized(settings.size, settings.highlight != BlockHighlight::none);
  writer_.block("schedule", [&] {
    if (settings.highlight == BlockHighlight::reverseBar) {
      writer_.reverseBar(text, style);
    } else if (settings.highlight == BlockHighlight::frame) {
      writer_.heavyRule();
      writer_.line(text, {.style = style});
      writer_.heavyRule();
    } else {
      writer_.line(text, {.style = style});
    }
  });
}

// Opens no block itself, so the caller wraps it in the right one, as itemNote() does.
void TicketLayout::note(std::string_view label, std::string_view text, int indent,
                        const BlockSettings& settings) {
  writer_.note(label, text, settings.highlight, ReceiptWriter::sized(settings.size), indent);
}

void TicketLayout::itemNote(const OrderItem& line, int indent) {
  if (!ticketTextFilled(line.observation)) {
    return;
  }
  writer_.block("itemNote", [&] { note("OBS", *line.observation, indent, blocks_.itemNote); });
}

void TicketLayout::partLine(const std::string& prefix, const std::string& name) {
  writer_.block("parts", [&] {
    // The hang is three spaces, the prefix and one space: "1/2" gives 3 + 4 = 7, the column where
    // the name starts.
    writer_.line("   " + prefix + " " + name,
                 {.indent = ticketTextLength(prefix) + 4, .style = partStyle()});
  });
}

void TicketLayout::comboParts(const TicketItemGroup& group) {
  for (const OrderItem* line : group.lines) {
    partLine(qty(*line), ReceiptText::receiptName(line->product));
    modifiers(*line, 5, {});
    itemNote(*line, 5);
  }
}

void TicketLayout::flavors(const TicketItemGroup& group) {
  const std::string prefix = "1/" + std::to_string(flavorCount(group));
  for (const OrderItem* line : group.lines) {
    const OrderProduct& product = line->product;
    std::string name;
    // The parent's name comes first, then the product's own; with neither, the row shows the
    // fraction alone.
    if (product.parentName && !product.parentName->empty()) {
      name = *product.parentName;
    } else if (product.name) {
      name = *product.name;
    }
    partLine(prefix, name);
    modifiers(*line, 5, {.each = line->showsEach()});
    itemNote(*line, 5);
  }
}

// Writes the sections in a fixed order, and the composition groups must come before the
// complements, which are checked against the ids the groups collect. indent is the left margin,
// and wrapped text hangs two or four characters further in.
void TicketLayout::modifiers(const OrderItem& line, int indent, ModifierOptions options) {
  const std::string s = ticketSpaces(indent);
  const ReceiptStyle style = body();
  const auto plain = [&](const std::string& text, int hang, const ReceiptStyle& lineStyle) {
    writer_.line(text, {.indent = hang, .style = lineStyle});
  };
  // A priced add-on as a money row, anything free as a plain line.
  const auto priced = [&](const std::string& text, std::int64_t quantity, std::int64_t priceCents,
                          int hang) {
    // The amount covers the whole quantity: 2 at 350 cents prints as 700 cents, with " cada" added
    // when options.each is set. A zero amount, or prices off, gives the text without an amount.
    const std::int64_t amount = cents::mul(quantity, priceCents);
    if (options.prices && amount > 0) {
      writer_.row(text, ReceiptText::money(amount) + (options.each ? " cada" : ""),
                  {.indent = hang, .money = true, .style = style});
    } else {
      plain(text, hang, style);
    }
  };
  writer_.block("modifiers", [&] {
    if (options.each) {
      plain(s + "cada:", indent + 2, style);
    }
    // value_or() returns a copy, which the loop keeps alive until it ends; a missing list becomes
    // an empty one. The loops below do the same.
    for (const OrderItemQuestion& question :
         line.questions.value_or(std::vector<OrderItemQuestion>{})) {
      plain(s + question.name + ": " + question.optionLabel, indent + 2, style);
    }
    std::set<std::string> groupIngredients;
    for (const OrderItemCompositionGrouped& chosen :
         line.compositionsGrouped.value_or(std::vector<OrderItemCompositionGrouped>{})) {
      plain(s + chosen.name, indent + 2, style);
      for (const OrderItemCompositionGroupedItem& item : chosen.items) {
        groupIngredients.insert(item.ingredientId);
        priced(s + "  " + std::to_string(item.quantity) + "x " + item.ingredientName, item.quantity,
               item.priceCents, indent + 4);
      }
    }
    for (const OrderComplement& complement :
         line.complements.value_or(std::vector<OrderComplement>{})) {
      // Group items come back as complements too; they were printed above.
      if (groupIngredients.contains(complement.id)) {
        continue;
      }
      priced(s + "+ " + std::to_string(complement.quantity) + "x " + complement.name,
             complement.quantity, complement.priceCents, indent + 2);
    }
    for (const OrderItemComposition& composition :
         line.compositions.value_or(std::vector<OrderItemComposition>{})) {
      // Only removed ingredients are printed, in bold; the hang of four is the width of "SEM ".
      if (composition.removed) {
        plain(s + "SEM " + composition.ingredientName, indent + 4, style.copyWith({.bold = true}));
      }
    }
  });
}

}  // namespace pdv
