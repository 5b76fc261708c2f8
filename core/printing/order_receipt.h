#pragma once
// The customer copy of an order (via "order"): store header, order number,
// type and time, schedule, attendant, customer and delivery data, order
// note, item groups with prices, value rows, total, payments, a closing
// message and the footer. The table bill prints its orders' item groups and
// value rows through customer copies.

#include <optional>
#include <string>

#include "core/printing/ticket_layout.h"

namespace pdv {

class OrderReceipt : public TicketLayout {
 public:
  OrderReceipt(ReceiptWriter& writer, const OrderModel& order, const ReceiptHeader& header,
               TicketClock clock, const OrderBlocks& blocks)
      : TicketLayout(writer, order, header, std::move(clock), TicketSectionBlocks::of(blocks)),
        orderBlocks_(blocks) {}

  // The whole copy; the caller has reset the writer and feeds the paper.
  void write();

  // The pieces the table bill uses.
  void storeHeader();
  void itemGroup(const TicketItemGroup& group);
  void valueRows();
  using TicketLayout::hero;

  // Delivery, takeout and balcony orders leave the store.
  static bool leavesTheStore(const OrderModel& order);
  // "Desconto no pagamento (Pix, 5%)" from the first payment with a
  // discount block.
  static std::string paymentDiscountLabel(const OrderModel& order);
  // The fee, 99Food fee, sponsored discount and discount rows below the
  // subtotal: label and signed amount text ("+5,00", "-2,00").
  struct ValueRow {
    std::string label;
    std::string amount;
    friend bool operator==(const ValueRow&, const ValueRow&) = default;
  };
  static std::vector<ValueRow> valueRowsOf(const OrderModel& order);

 private:
  bool customer();
  void food99Numbers();
  void food99(const ReceiptStyle& style);
  void totals();
  void payments();
  bool customerMessage();

  const OrderBlocks& orderBlocks_;
};

// The address of 99Food's page where the courier confirms a delivery made by
// the store; printed as a QR code.
inline constexpr std::string_view kFood99DeliveryConfirmationUrl =
    "https://entrega.99app.com/confirmar";

}  // namespace pdv
