#pragma once
// The production ticket of an order (via "production"), the copy for the
// kitchen or a preparation sector: store and sector, order number or place,
// type and time, schedule, customer, general note, the item groups without
// prices between dashed lines, and a footer counting the groups. For lines
// added to an order already printed it prints only those, marked as an
// addition.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/printing/ticket_layout.h"

namespace pdv {

class KitchenTicket : public TicketLayout {
 public:
  // With no added line ids every line is printed and the ticket is not an
  // addition; otherwise only the lines with those ids, in the order's order.
  KitchenTicket(ReceiptWriter& writer, const OrderModel& order, const ReceiptHeader& header,
                TicketClock clock, const KitchenBlocks& blocks, std::optional<std::string> sector,
                const std::set<std::string>& additionItemIds);

  // The whole ticket; the caller has reset the writer and feeds the paper.
  void write();

  bool isAddition() const { return addition_; }

  // "1 item", "3 itens".
  static std::string groupCountText(std::size_t count);

 private:
  void itemGroup(const TicketItemGroup& group);

  const KitchenBlocks& kitchenBlocks_;
  std::optional<std::string> sector_;
  std::vector<const OrderItem*> lines_;
  bool addition_ = false;
};

}  // namespace pdv
