#pragma once
// The figures of one cash register, worked out from its movements: the cash
// flow of the drawer, the sales totals, the totals per payment method and the
// sales per order type. Pure integer-cent arithmetic; the summary panel, the
// terminal status sheet and the printed report all call these, so they agree.
// A sum that leaves 64 bits throws AppException MONEY_OUT_OF_RANGE.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"

namespace pdv {

// A register's movements as the movement repository hands them out.
using CashierMovementList = std::vector<std::shared_ptr<CashierMovementModel>>;
// Orders by id, as OrderRepository::getByIds gives them.
using CashierOrdersById = std::unordered_map<std::string, std::shared_ptr<OrderModel>>;
// The store's payment methods by id (PaymentModel::paymentsById).
using PaymentMethodsById = std::map<std::string, PaymentModel, std::less<>>;

// The cash that should be in the drawer: every "money" movement, entries
// added and withdrawals subtracted, whatever its operation.
std::int64_t calculateMoneyBalanceCents(const CashierMovementList& movements);

struct CashierReport {
  std::int64_t openingCents = 0;
  std::int64_t manualEntriesCents = 0;
  std::int64_t cashSalesCents = 0;  // money sales net of every change
  std::int64_t manualWithdrawalsCents = 0;
  std::int64_t sangriaCents = 0;
  std::int64_t closingSangriaCents = 0;
  std::int64_t reversalsCents = 0;  // signed: a reversed sale is negative
  // The cash expected before any closing movement: the closing withdrawal and
  // the shortage or surplus do not enter it, so the counted amount can be
  // compared with it after the register was closed.
  std::int64_t expectedCashCents = 0;

  friend bool operator==(const CashierReport&, const CashierReport&) = default;
};

struct CashierSalesTotals {
  std::int64_t totalCents = 0;  // net sales
  std::int64_t orderCount = 0;  // orders whose net is 2 cents or more
  std::int64_t averageTicketCents = 0;

  friend bool operator==(const CashierSalesTotals&, const CashierSalesTotals&) = default;
};

struct CashierPaymentSummary {
  std::string key;   // payment_id, else payment_kind
  std::string name;  // the method's display name, else the kind's label
  std::string type;  // payment_kind, empty when the movement had none
  std::int64_t totalCents = 0;

  friend bool operator==(const CashierPaymentSummary&, const CashierPaymentSummary&) = default;
};

struct CashierOrderTypeSummary {
  OrderType type = OrderType::balcony;
  std::int64_t orderCount = 0;
  std::int64_t subtotalCents = 0;
  std::int64_t deliveryFeeCents = 0;
  std::int64_t paymentFeeCents = 0;
  std::int64_t serviceFeeCents = 0;
  std::int64_t additionalFeeCents = 0;
  std::int64_t discountCents = 0;
  std::int64_t totalCents = 0;
  std::vector<CashierPaymentSummary> payments;

  friend bool operator==(const CashierOrderTypeSummary&, const CashierOrderTypeSummary&) = default;
};

struct CashierOrderTypeReport {
  // Balcony (takeout included), delivery, table, command; only types with
  // sold orders.
  std::vector<CashierOrderTypeSummary> summaries;
  // Sold orders of the register that were not among the orders given.
  std::int64_t missingOrderCount = 0;

  bool isComplete() const { return missingOrderCount == 0; }

  friend bool operator==(const CashierOrderTypeReport&, const CashierOrderTypeReport&) = default;
};

class CashierReportService {
 public:
  CashierReportService() = delete;

  static CashierReport calculateCashierReport(const CashierMovementList& movements);
  static CashierSalesTotals calculateSalesTotals(const CashierMovementList& movements);
  // Largest total first; equal totals in the order their keys first appeared.
  static std::vector<CashierPaymentSummary> calculatePaymentSummary(
      const CashierMovementList& movements, const PaymentMethodsById& methods);
  static CashierOrderTypeReport calculateOrderTypeReport(const CashierMovementList& movements,
                                                         const CashierOrdersById& orders,
                                                         const PaymentMethodsById& methods);
};

}  // namespace pdv
