/*
 * Prints the production copy of an order. The constructor chooses the order lines once, and
 * write() then groups them and sends the blocks to the shared writer from top to bottom, passing
 * each group to itemGroup(). The ticket keeps pointers to the order's lines and a reference to the
 * block settings, so both must outlive it.
 */
#include "core/printing/kitchen_ticket.h"

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

using escpos::PosAlign;

constexpr int kKitchenGapDots = 8;

}  // namespace

KitchenTicket::KitchenTicket(ReceiptWriter& writer, const OrderModel& order,
                             const ReceiptHeader& header, TicketClock clock,
                             const KitchenBlocks& blocks, std::optional<std::string> sector,
                             const std::set<std::string>& additionItemIds)
    : TicketLayout(writer, order, header, std::move(clock), TicketSectionBlocks::of(blocks)),
      kitchenBlocks_(blocks),
      sector_(std::move(sector)),
      addition_(!additionItemIds.empty()) {
  // The pointers lead into order.items, so adding or removing items there before write() would
  // leave them dangling. Ids that match no line are ignored, but the ticket still counts as an
  // addition.
  for (const OrderItem& line : order.items) {
    if (!addition_ || additionItemIds.contains(line.id)) {
      lines_.push_back(&line);
    }
  }
}

std::string KitchenTicket::groupCountText(std::size_t count) {
  return count == 1 ? "1 item" : std::to_string(count) + " itens";
}

void KitchenTicket::write() {
  const KitchenBlocks& b = kitchenBlocks_;
  if (b.header.show) {
    writer_.block("header", [&] {
      writer_.line(ReceiptText::join(" · ", {header_.storeName, sector_}),
                   {.align = PosAlign::center, .style = ReceiptWriter::sized(b.header.size)});
    });
  }
  hero(heroText(order_, b.control));
  std::string left = typeLine(order_, b.control);
  // Trimming matters when the type text is empty: "ADICIONAL " becomes "ADICIONAL".
  if (addition_) {
    left = std::string(trimUnicodeSpace("ADICIONAL " + left));
  }
  titleRow(left, ReceiptText::time(createdAt()), b.title, true);
  schedule();
  const std::optional<std::string> displayName = order_.displayCustomerName();
  if (const auto name = ReceiptText::firstFilled({displayName, tableNote(order_)});
      name && b.customer.show) {
    writer_.block("customer", [&] {
      writer_.line("Cliente: " + *name,
                   {.indent = 9, .style = ReceiptWriter::sized(b.customer.size)});
    });
  }
  // An addition leaves out the general note, and a note of blanks counts as none.
  if (!addition_ && order_.observation && !trimUnicodeSpace(*order_.observation).empty()) {
    writer_.block("orderNote", [&] { note("OBS GERAL", *order_.observation, 0, b.orderNote); });
  }
  writer_.heavyRule();
  writer_.gap(kKitchenGapDots);
  const std::vector<TicketItemGroup> groups = TicketLayout::group(lines_);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // The dashes go before every group but the first, so no dashed line touches the heavy rules
    // around the list.
    if (i > 0) {
      writer_.gap(kKitchenGapDots);
      writer_.emit(ReceiptText::dashes(writer_.ruleWidth()), {});
      writer_.gap(kKitchenGapDots);
    }
    itemGroup(groups[i]);
  }
  writer_.gap(kKitchenGapDots);
  writer_.heavyRule();
  writer_.block("footer", [&] {
    // Counts groups, not order lines: three lines gathered into two groups print "2 itens".
    const std::string count = groupCountText(groups.size());
    const std::string stamp = "impresso " + ReceiptText::stamp(now());
    std::optional<std::string_view> user;
    if (b.footer.showUser) {
      user = header_.userName;
    }
    writer_.line(ReceiptText::join(" · ", {count, stamp, user}),
                 {.align = PosAlign::center, .style = ReceiptWriter::sized(b.footer.size)});
  });
}

void KitchenTicket::itemGroup(const TicketItemGroup& group) {
  if (group.lines.empty()) {
    return;
  }
  const BlockSettings& items = kitchenBlocks_.items;
  const GroupTitle title = groupTitle(group);
  writer_.block("items", [&] {
    writer_.line(title.text,
                 {.indent = title.indent, .style = ReceiptWriter::sized(items.size, items.bold)});
  });
  groupBody(group, false);
  // front() relies on the early return above for a group without lines.
  if (group.kind == TicketGroupKind::single) {
    itemNote(*group.lines.front(), 3);
  }
}

}  // namespace pdv
