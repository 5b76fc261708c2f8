#pragma once
// The bill of a table (a check of the account, not a fiscal document): the
// table, its number of orders and opening time, then each order with its
// person, items, value rows and total, the list of order totals and the
// table's total. It prints with the customer copy's blocks and writes each
// order through a customer copy of it.

#include <string>

#include "core/printing/order_receipt.h"
#include "core/printing/table_bill.h"

namespace pdv {

class TableReceipt {
 public:
  TableReceipt(ReceiptWriter& writer, const TableBill& bill, const ReceiptHeader& header,
               TicketClock clock, const OrderBlocks& blocks)
      : writer_(writer), bill_(bill), header_(header), clock_(std::move(clock)), blocks_(blocks) {}

  // The whole bill; nothing for a bill without orders. The caller has reset
  // the writer and feeds the paper.
  void write();

  // Who an order is for: the table note, the customer, the typed name, else
  // "Pedido #" and the control number, else "Pedido".
  static std::string personName(const OrderModel& order);

 private:
  OrderReceipt person(const OrderModel& order) const;
  void orderSection(const OrderModel& order);

  ReceiptWriter& writer_;
  const TableBill& bill_;
  const ReceiptHeader& header_;
  TicketClock clock_;
  const OrderBlocks& blocks_;
};

}  // namespace pdv
