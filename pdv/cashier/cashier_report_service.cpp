/*
 * Turns a register's movement list into its figures: cash balance, expected cash, sales totals,
 * and rows per payment method and per order type. The functions keep no state between calls and
 * work in whole cents. Amounts are stored without direction, so the sign comes from the movement's
 * kind or operation through the shared helpers. The order type report builds on the others: it
 * picks the sold orders, sorts their movements by type and runs the payment summary on each group.
 */
#include "pdv/cashier/cashier_report_service.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "core/utils/cents_math.h"

namespace pdv {

namespace {

constexpr std::string_view kMoney = "money";

bool isWithdrawal(const CashierMovementModel& movement) {
  return CashierMovementType::fromString(movement.kind) == CashierMovementType::withdrawal;
}

// A movement without a payment kind does not count as cash.
bool isMoney(const CashierMovementModel& movement) {
  return movement.paymentKind && *movement.paymentKind == kMoney;
}

// The movement's amount with the sign its kind gives.
std::int64_t signedAmount(const CashierMovementModel& movement) {
  return isWithdrawal(movement) ? cents::sub(0, movement.amountCents) : movement.amountCents;
}

// What a movement adds to the sales of its order: a sale adds, change takes
// back, a reversal takes back (or, reversing a withdrawal, gives back).
std::optional<std::int64_t> saleDelta(const CashierMovementModel& movement) {
  // The operation decides before the kind does: change is subtracted whatever its kind, and only a
  // reversal looks at it. A reversal of 500 booked as a withdrawal gives -500, one booked as a
  // deposit +500.
  switch (CashierMovementOperation::fromString(movement.operation)) {
    case CashierMovementOperation::sale:
      return movement.amountCents;
    case CashierMovementOperation::change:
      return cents::sub(0, movement.amountCents);
    case CashierMovementOperation::reversal:
      return signedAmount(movement);
    default:
      // No value, rather than zero, lets soldOrderIds pass over the movement without creating an
      // entry for its order.
      return std::nullopt;
  }
}

// The view points into the movement, so it must not outlive the list that holds it. A missing id
// and an empty one both come back empty.
std::string_view orderIdOf(const CashierMovementModel& movement) {
  return movement.orderId ? std::string_view(*movement.orderId) : std::string_view();
}

struct OrderNet {
  std::string_view orderId;
  std::int64_t netCents = 0;
};

// The orders sold in the register, in the order of their first movement:
// those whose sales, change and reversals leave more than one cent.
std::vector<std::string_view> soldOrderIds(const CashierMovementList& movements) {
  std::vector<OrderNet> nets;
  // Maps an order id to its index in nets. An index stays valid when the vector grows, where a
  // pointer or reference would not.
  std::unordered_map<std::string_view, std::size_t> position;
  for (const auto& movement : movements) {
    const std::string_view orderId = orderIdOf(*movement);
    if (orderId.empty()) {
      continue;
    }
    const std::optional<std::int64_t> delta = saleDelta(*movement);
    if (!delta) {
      continue;
    }
    const auto [it, added] = position.try_emplace(orderId, nets.size());
    if (added) {
      nets.push_back({orderId, 0});
    }
    OrderNet& net = nets[it->second];
    net.netCents = cents::add(net.netCents, *delta);
  }
  std::vector<std::string_view> sold;
  for (const OrderNet& net : nets) {
    // A sale of 5000 with 2000 change nets 3000 and counts as sold; after a reversal of the
    // remaining 3000 it nets 0 and drops out. A leftover of 1 cent is ignored too, while 2 cents
    // count.
    if (net.netCents > 1) {
      sold.push_back(net.orderId);
    }
  }
  return sold;
}

// The row key of a movement: its payment method, else its payment kind.
std::string_view paymentKeyOf(const CashierMovementModel& movement) {
  // The method id wins over the kind, so two methods of the same kind get separate rows. An empty
  // result means the movement belongs to no row.
  if (movement.paymentId && !movement.paymentId->empty()) {
    return *movement.paymentId;
  }
  if (movement.paymentKind && !movement.paymentKind->empty()) {
    return *movement.paymentKind;
  }
  return {};
}

// Order types in the order the report lists them; takeout is filed under
// balcony.
constexpr std::array<OrderType::Value, 4> kReportedTypes{OrderType::balcony, OrderType::delivery,
                                                         OrderType::table, OrderType::command};

std::size_t reportedTypeIndex(const OrderModel& order) {
  OrderType type = OrderType::fromString(order.type);
  if (type == OrderType::takeout) {
    type = OrderType::balcony;
  }
  return static_cast<std::size_t>(std::find(kReportedTypes.begin(), kReportedTypes.end(), type) -
                                  kReportedTypes.begin());
}

// Adds one order's stored amounts to its type's running sums. Optional amounts that are absent
// count as zero, and the total is the order's own total price, not a sum of the parts above it.
void addOrder(CashierOrderTypeSummary& summary, const OrderModel& order) {
  summary.orderCount += 1;
  summary.subtotalCents = cents::add(summary.subtotalCents, order.subTotalCents);
  summary.deliveryFeeCents = cents::add(summary.deliveryFeeCents, order.freightPriceCents());
  summary.paymentFeeCents = cents::add(summary.paymentFeeCents, order.paymentFeeCents.value_or(0));
  // A service charge that is present but not permitted adds nothing.
  if (order.serviceCharge && order.serviceCharge->isPermitted) {
    summary.serviceFeeCents =
        cents::add(summary.serviceFeeCents, order.serviceCharge->feeCents.value_or(0));
  }
  if (order.ifood) {
    summary.additionalFeeCents =
        cents::add(summary.additionalFeeCents, order.ifood->totalAdditionalFeeCents.value_or(0));
  }
  if (order.food99) {
    summary.additionalFeeCents =
        cents::add(summary.additionalFeeCents, order.food99->totalAdditionalFeeCents.value_or(0));
  }
  summary.discountCents = cents::add(summary.discountCents, order.discountCents.value_or(0));
  summary.totalCents = cents::add(summary.totalCents, order.totalPriceCents);
}

}  // namespace

// Sums each cash movement with its sign, closing movements included. That sets it apart from the
// report's expected cash: with 10000 opening, a 5000 cash sale and a 12000 cash closing
// withdrawal, this gives 3000 while expectedCashCents stays at 15000.
std::int64_t calculateMoneyBalanceCents(const CashierMovementList& movements) {
  std::int64_t balance = 0;
  for (const auto& movement : movements) {
    if (isMoney(*movement)) {
      balance = cents::add(balance, signedAmount(*movement));
    }
  }
  return balance;
}

// Sorts the amounts by operation in one pass, then derives the expected cash from the sums.
// Withdrawals are summed as positive amounts and subtracted at the end; reversals are the
// exception and carry their sign from the start.
CashierReport CashierReportService::calculateCashierReport(const CashierMovementList& movements) {
  CashierReport report;
  std::int64_t moneySales = 0;
  std::int64_t change = 0;
  for (const auto& held : movements) {
    const CashierMovementModel& movement = *held;
    const std::int64_t amount = movement.amountCents;
    switch (CashierMovementOperation::fromString(movement.operation)) {
      case CashierMovementOperation::cashierOpening:
        report.openingCents = cents::add(report.openingCents, amount);
        break;
      case CashierMovementOperation::others:
        if (isMoney(movement)) {
          // The reference selects the field once, so deposits and withdrawals share the same
          // addition.
          std::int64_t& field =
              isWithdrawal(movement) ? report.manualWithdrawalsCents : report.manualEntriesCents;
          field = cents::add(field, amount);
        }
        break;
      case CashierMovementOperation::sale:
        if (isMoney(movement)) {
          moneySales = cents::add(moneySales, amount);
        }
        break;
      case CashierMovementOperation::change:
        change = cents::add(change, amount);
        break;
      case CashierMovementOperation::sangria:
        report.sangriaCents = cents::add(report.sangriaCents, amount);
        break;
      // Reported on its own and left out of the expected cash, which describes the drawer before
      // the closing withdrawal.
      case CashierMovementOperation::closingSangria:
        report.closingSangriaCents = cents::add(report.closingSangriaCents, amount);
        break;
      case CashierMovementOperation::reversal:
        if (isMoney(movement)) {
          report.reversalsCents = cents::add(report.reversalsCents, signedAmount(movement));
        }
        break;
      // The closing difference is the result of comparing counted with expected cash, so counting
      // it here would shift the very figure it was measured against.
      case CashierMovementOperation::cashierClosing:
        break;
    }
  }
  report.cashSalesCents = cents::sub(moneySales, change);
  std::int64_t expected = cents::add(report.openingCents, report.manualEntriesCents);
  expected = cents::add(expected, report.cashSalesCents);
  expected = cents::add(expected, report.reversalsCents);
  expected = cents::sub(expected, report.manualWithdrawalsCents);
  // For example, opening 10000, entries 2000, cash sales 5000 less 500 change, reversals -1000,
  // manual withdrawals 300 and sangria 4000 give 11200.
  report.expectedCashCents = cents::sub(expected, report.sangriaCents);
  return report;
}

CashierSalesTotals CashierReportService::calculateSalesTotals(
    const CashierMovementList& movements) {
  CashierSalesTotals totals;
  for (const auto& movement : movements) {
    // Movements without an order id still count toward the total, although they cannot add to the
    // order count.
    if (const std::optional<std::int64_t> delta = saleDelta(*movement)) {
      totals.totalCents = cents::add(totals.totalCents, *delta);
    }
  }
  totals.orderCount = static_cast<std::int64_t>(soldOrderIds(movements).size());
  // Guards the division: with no sold order the average keeps its initial value. Otherwise 1000
  // cents over 3 orders give 333.
  if (totals.orderCount > 0) {
    totals.averageTicketCents = cents::mulDivRound(totals.totalCents, 1, totals.orderCount);
  }
  return totals;
}

// Works in two steps because a change or reversal may come before its sale in the list: first the
// sales open the rows, then the rest adjusts them. The result does not depend on the order of the
// movements, except for ties and for the sale that names a row.
std::vector<CashierPaymentSummary> CashierReportService::calculatePaymentSummary(
    const CashierMovementList& movements, const PaymentMethodsById& methods) {
  std::vector<CashierPaymentSummary> rows;
  std::unordered_map<std::string_view, std::size_t> rowOf;
  for (const auto& held : movements) {
    const CashierMovementModel& movement = *held;
    const std::string_view key = paymentKeyOf(movement);
    // A sale with neither payment method nor kind gets no row, so the rows can add up to less than
    // the sales total.
    if (key.empty() || CashierMovementOperation::fromString(movement.operation) !=
                           CashierMovementOperation::sale) {
      continue;
    }
    const auto [it, added] = rowOf.try_emplace(key, rows.size());
    if (added) {
      // The first sale under a key sets the row's name and kind; later ones only add to its
      // amount. The key is copied into the row, which outlives the movements the views point to.
      rows.push_back(
          {std::string(key), movement.displayName(methods), movement.paymentKind.value_or(""), 0});
    }
    CashierPaymentSummary& row = rows[it->second];
    row.totalCents = cents::add(row.totalCents, movement.amountCents);
  }
  // Change and reversals only adjust rows that a sale opened.
  for (const CashierMovementOperation operation :
       {CashierMovementOperation::change, CashierMovementOperation::reversal}) {
    for (const auto& held : movements) {
      const CashierMovementModel& movement = *held;
      if (CashierMovementOperation::fromString(movement.operation) != operation) {
        continue;
      }
      const auto it = rowOf.find(paymentKeyOf(movement));
      // Change given under a key that no sale used is dropped here instead of opening a negative
      // row.
      if (it == rowOf.end()) {
        continue;
      }
      CashierPaymentSummary& row = rows[it->second];
      const std::int64_t delta = operation == CashierMovementOperation::change
                                     ? cents::sub(0, movement.amountCents)
                                     : signedAmount(movement);
      row.totalCents = cents::add(row.totalCents, delta);
    }
  }
  // Largest total first; the stable sort keeps rows with equal totals in the order their first
  // sale appeared.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const CashierPaymentSummary& a, const CashierPaymentSummary& b) {
                     return a.totalCents > b.totalCents;
                   });
  return rows;
}

CashierOrderTypeReport CashierReportService::calculateOrderTypeReport(
    const CashierMovementList& movements, const CashierOrdersById& orders,
    const PaymentMethodsById& methods) {
  CashierOrderTypeReport report;
  // byType, movementsOfType and typeOfOrder all use positions in kReportedTypes, so an index from
  // one is valid for the others.
  std::array<std::optional<CashierOrderTypeSummary>, kReportedTypes.size()> byType;
  std::unordered_map<std::string_view, std::size_t> typeOfOrder;
  for (const std::string_view orderId : soldOrderIds(movements)) {
    const auto found = orders.find(std::string(orderId));
    if (found == orders.end() || !found->second) {
      // A sold order that was not found, or is held as null, is only counted: its amounts and its
      // payments appear under no type.
      report.missingOrderCount += 1;
      continue;
    }
    const std::size_t index = reportedTypeIndex(*found->second);
    if (!byType[index]) {
      byType[index].emplace();
      byType[index]->type = kReportedTypes[index];
    }
    addOrder(*byType[index], *found->second);
    // The key is a view into the movement list, which stays alive for the whole call.
    typeOfOrder.emplace(orderId, index);
  }
  // Every movement of a type's sold orders, sales, change and reversals alike.
  std::array<CashierMovementList, kReportedTypes.size()> movementsOfType;
  for (const auto& movement : movements) {
    const std::string_view orderId = orderIdOf(*movement);
    if (orderId.empty()) {
      continue;
    }
    if (const auto it = typeOfOrder.find(orderId); it != typeOfOrder.end()) {
      movementsOfType[it->second].push_back(movement);
    }
  }
  // Walking the fixed positions gives the report's order whatever came first in the list: sales of
  // table and then delivery orders are listed as delivery, table. Types without a sold order are
  // left out.
  for (std::size_t index = 0; index < kReportedTypes.size(); ++index) {
    if (!byType[index]) {
      continue;
    }
    // The payments must be filled in before the summary is moved into the report on the next line.
    byType[index]->payments = calculatePaymentSummary(movementsOfType[index], methods);
    report.summaries.push_back(std::move(*byType[index]));
  }
  return report;
}

}  // namespace pdv
