#include "pdv/printing/cashier_print_payload.h"

#include <algorithm>
#include <boost/json/array.hpp>
#include <iterator>
#include <set>
#include <utility>

#include "base/numeric/checked.h"
#include "core/constants/enums.h"
#include "core/models/json/utc_date_time_converter.h"
#include "pdv/printing/print_payloads.h"

namespace pdv {

namespace {

using checked::checkedAdd;
using checked::checkedSub;

// The report's figures, worked out from the movements alone, the way the
// cash register's own summary adds them up.
struct PrintedDrawerFlow {
  std::int64_t opening = 0;
  std::int64_t manualEntries = 0;
  std::int64_t cashSales = 0;
  std::int64_t manualWithdrawals = 0;
  std::int64_t sangria = 0;
  std::int64_t closingSangria = 0;
  std::int64_t reversals = 0;

  std::int64_t expectedCash() const {
    return checkedSub(
        checkedSub(checkedAdd(checkedAdd(checkedAdd(opening, manualEntries), cashSales), reversals),
                   manualWithdrawals),
        sangria);
  }
};

struct PrintedPaymentRow {
  std::string key;
  std::string name;
  std::string type;
  std::int64_t total = 0;
};

bool isMoneyMovement(const CashierMovementModel& movement) {
  return movement.paymentKind == "money";
}

bool isWithdrawalMovement(const CashierMovementModel& movement) {
  return CashierMovementType::fromString(movement.kind) == CashierMovementType::withdrawal;
}

CashierMovementOperation movementOperation(const CashierMovementModel& movement) {
  return CashierMovementOperation::fromString(movement.operation);
}

PrintedDrawerFlow drawerFlowOf(const std::vector<CashierMovementModel>& movements) {
  PrintedDrawerFlow flow;
  std::int64_t moneySales = 0;
  std::int64_t change = 0;
  for (const CashierMovementModel& m : movements) {
    const std::int64_t amount = m.amountCents;
    switch (movementOperation(m)) {
      case CashierMovementOperation::cashierOpening:
        flow.opening = checkedAdd(flow.opening, amount);
        break;
      case CashierMovementOperation::others:
        if (isMoneyMovement(m)) {
          auto& field = isWithdrawalMovement(m) ? flow.manualWithdrawals : flow.manualEntries;
          field = checkedAdd(field, amount);
        }
        break;
      case CashierMovementOperation::sale:
        if (isMoneyMovement(m)) {
          moneySales = checkedAdd(moneySales, amount);
        }
        break;
      case CashierMovementOperation::change:
        change = checkedAdd(change, amount);
        break;
      case CashierMovementOperation::sangria:
        flow.sangria = checkedAdd(flow.sangria, amount);
        break;
      case CashierMovementOperation::closingSangria:
        flow.closingSangria = checkedAdd(flow.closingSangria, amount);
        break;
      case CashierMovementOperation::reversal:
        if (isMoneyMovement(m)) {
          flow.reversals = isWithdrawalMovement(m) ? checkedSub(flow.reversals, amount)
                                                   : checkedAdd(flow.reversals, amount);
        }
        break;
      case CashierMovementOperation::cashierClosing:
        break;
    }
  }
  flow.cashSales = checkedSub(moneySales, change);
  return flow;
}

// What a movement adds to the sales: sales count, change and withdrawn
// reversals take away, other reversals give back.
std::optional<std::int64_t> movementSaleDelta(const CashierMovementModel& m) {
  switch (movementOperation(m)) {
    case CashierMovementOperation::sale:
      return m.amountCents;
    case CashierMovementOperation::change:
      return -m.amountCents;
    case CashierMovementOperation::reversal:
      return isWithdrawalMovement(m) ? -m.amountCents : m.amountCents;
    default:
      return std::nullopt;
  }
}

// Orders whose net sale is above one cent, in the order of their first
// movement.
std::vector<std::string> soldOrderIdsOf(const std::vector<CashierMovementModel>& movements) {
  std::vector<std::string> order;
  std::map<std::string, std::int64_t, std::less<>> net;
  for (const CashierMovementModel& m : movements) {
    const std::optional<std::int64_t> delta = movementSaleDelta(m);
    if (!delta || !m.orderId || m.orderId->empty()) {
      continue;
    }
    auto [it, inserted] = net.try_emplace(*m.orderId, 0);
    if (inserted) {
      order.push_back(*m.orderId);
    }
    it->second = checkedAdd(it->second, *delta);
  }
  std::erase_if(order, [&net](const std::string& id) { return net.at(id) <= 1; });
  return order;
}

std::vector<PrintedPaymentRow> paymentRowsOf(const std::vector<CashierMovementModel>& movements,
                                             const PaymentMethodsById& methods) {
  std::vector<PrintedPaymentRow> rows;
  const auto keyOf = [](const CashierMovementModel& m) -> std::optional<std::string> {
    if (m.paymentId) {
      return m.paymentId;
    }
    return m.paymentKind;
  };
  const auto rowOf = [&rows](const std::string& key) -> PrintedPaymentRow* {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&key](const PrintedPaymentRow& row) { return row.key == key; });
    return it == rows.end() ? nullptr : &*it;
  };
  for (const CashierMovementModel& m : movements) {
    const std::optional<std::string> key = keyOf(m);
    if (!key || movementOperation(m) != CashierMovementOperation::sale) {
      continue;
    }
    PrintedPaymentRow* row = rowOf(*key);
    if (row == nullptr) {
      rows.push_back(PrintedPaymentRow{
          .key = *key, .name = m.displayName(methods), .type = m.paymentKind.value_or("")});
      row = &rows.back();
    }
    row->total = checkedAdd(row->total, m.amountCents);
  }
  for (const CashierMovementModel& m : movements) {
    const CashierMovementOperation operation = movementOperation(m);
    const std::optional<std::string> key = keyOf(m);
    if (!key || (operation != CashierMovementOperation::change &&
                 operation != CashierMovementOperation::reversal)) {
      continue;
    }
    if (PrintedPaymentRow* row = rowOf(*key)) {
      row->total = checkedAdd(row->total, *movementSaleDelta(m));
    }
  }
  std::stable_sort(
      rows.begin(), rows.end(),
      [](const PrintedPaymentRow& a, const PrintedPaymentRow& b) { return a.total > b.total; });
  return rows;
}

boost::json::array paymentRowsJson(const std::vector<PrintedPaymentRow>& rows,
                                   const std::optional<std::string_view>& orderType) {
  boost::json::array out;
  for (const PrintedPaymentRow& row : rows) {
    boost::json::object entry;
    entry["type"] = orderType ? *orderType : std::string_view(row.type);
    entry["name"] = row.name;
    entry["value"] = reaisOf(row.total);
    out.push_back(std::move(entry));
  }
  return out;
}

boost::json::object cashierHeadJson(const CashierModel& cashier, const std::string& storeName) {
  boost::json::object head{{"branch", boost::json::object{{"name", storeName}}}};
  if (cashier.userName) {
    head["user"] = boost::json::object{{"name", *cashier.userName}};
  } else {
    head["user"] = boost::json::object{{"name", nullptr}};
  }
  return head;
}

std::int64_t centsOrZero(const std::optional<std::int64_t>& cents) {
  return cents.value_or(0);
}

// The breakdown by order type, or nothing when a sold order is missing.
std::optional<std::pair<boost::json::array, boost::json::array>> ordersByTypeJson(
    const std::vector<CashierMovementModel>& movements, const std::vector<std::string>& sold,
    const OrdersById& orders, const PaymentMethodsById& methods) {
  std::map<OrderType::Value, std::vector<const OrderModel*>> byType;
  for (const std::string& id : sold) {
    const auto it = orders.find(id);
    if (it == orders.end()) {
      return std::nullopt;
    }
    OrderType type = OrderType::fromString(it->second.type);
    if (type == OrderType::takeout) {
      type = OrderType::balcony;
    }
    byType[type].push_back(&it->second);
  }
  boost::json::array summaries;
  boost::json::array payments;
  for (const OrderType type :
       {OrderType::balcony, OrderType::delivery, OrderType::table, OrderType::command}) {
    const auto found = byType.find(type);
    if (found == byType.end()) {
      continue;
    }
    std::int64_t products = 0, freight = 0, service = 0, paymentFee = 0, discount = 0,
                 additional = 0, total = 0;
    std::set<std::string, std::less<>> ids;
    for (const OrderModel* order : found->second) {
      ids.insert(order->id);
      products = checkedAdd(products, order->subTotalCents);
      freight = checkedAdd(freight, order->freight ? order->freight->priceCents : 0);
      if (order->serviceCharge && order->serviceCharge->isPermitted) {
        service = checkedAdd(service, centsOrZero(order->serviceCharge->feeCents));
      }
      paymentFee = checkedAdd(paymentFee, centsOrZero(order->paymentFeeCents));
      discount = checkedAdd(discount, centsOrZero(order->discountCents));
      additional = checkedAdd(
          additional, order->ifood ? centsOrZero(order->ifood->totalAdditionalFeeCents) : 0);
      additional = checkedAdd(
          additional, order->food99 ? centsOrZero(order->food99->totalAdditionalFeeCents) : 0);
      total = checkedAdd(total, order->totalPriceCents);
    }
    std::vector<CashierMovementModel> ofType;
    std::copy_if(
        movements.begin(), movements.end(), std::back_inserter(ofType),
        [&ids](const CashierMovementModel& m) { return m.orderId && ids.contains(*m.orderId); });
    const std::string_view wire = type.wire();
    summaries.push_back(boost::json::object{
        {"type", wire},
        {"products", reaisOf(products)},
        {"freight", reaisOf(freight)},
        {"serviceCharge", reaisOf(service)},
        {"paymentFee", reaisOf(paymentFee)},
        {"discount", reaisOf(discount)},
        {"totalAdditionalFee", reaisOf(additional)},
        {"total", reaisOf(total)},
        {"count", static_cast<std::int64_t>(found->second.size())},
    });
    for (boost::json::value& row : paymentRowsJson(paymentRowsOf(ofType, methods), wire)) {
      payments.push_back(std::move(row));
    }
  }
  return std::make_pair(std::move(summaries), std::move(payments));
}

}  // namespace

boost::json::object buildLegacyCashierPrintPayload(
    const CashierModel& cashier, const std::vector<CashierMovementModel>& movements,
    std::optional<std::int64_t> countedCents, const OrdersById& orders,
    const PaymentMethodsById& paymentMethods, const std::string& storeName) {
  const PrintedDrawerFlow flow = drawerFlowOf(movements);
  const std::int64_t expected = flow.expectedCash();
  const std::optional<std::int64_t> counted =
      countedCents ? countedCents : cashier.closeAmountCents;

  boost::json::object head = cashierHeadJson(cashier, storeName);
  head["openValue"] = reaisOf(cashier.openAmountCents);
  head["openDate"] = UtcDateTimeConverter::toJson(cashier.openDate);
  if (cashier.closeDate) {
    head["closeDate"] = UtcDateTimeConverter::toJson(*cashier.closeDate);
  }
  head["closeValue"] = reaisOf(checkedSub(counted.value_or(0), flow.closingSangria));

  boost::json::object drawer{
      {"cashierOpening", reaisOf(flow.opening)},
      {"manualEntries", reaisOf(flow.manualEntries)},
      {"cashSales", reaisOf(flow.cashSales)},
      {"manualWithdrawals", reaisOf(flow.manualWithdrawals)},
      {"sangria", reaisOf(flow.sangria)},
      {"totalCashier", reaisOf(expected)},
      {"closingSangria", reaisOf(flow.closingSangria)},
      {"reversal", reaisOf(flow.reversals)},
  };
  if (counted) {
    drawer["toldByTheShopkeeper"] = reaisOf(*counted);
    drawer["difference"] = reaisOf(checkedSub(*counted, expected));
  }

  std::int64_t salesTotal = 0;
  for (const CashierMovementModel& m : movements) {
    salesTotal = checkedAdd(salesTotal, movementSaleDelta(m).value_or(0));
  }
  const std::vector<std::string> sold = soldOrderIdsOf(movements);
  const auto count = static_cast<std::int64_t>(sold.size());
  const std::int64_t average = count == 0 ? 0 : checked::checkedDivRoundHalfAway(salesTotal, count);

  boost::json::object resume{
      {"cashier", std::move(drawer)},
      {"paymentsByType", paymentRowsJson(paymentRowsOf(movements, paymentMethods), std::nullopt)},
      {"totals",
       boost::json::object{
           {"total", reaisOf(salesTotal)}, {"count", count}, {"averageTicket", reaisOf(average)}}},
  };
  if (auto byType = ordersByTypeJson(movements, sold, orders, paymentMethods)) {
    resume["ordersByType"] = std::move(byType->first);
    resume["paymentsByOrderType"] = std::move(byType->second);
  }
  return boost::json::object{{"cashier", std::move(head)}, {"resume", std::move(resume)}};
}

boost::json::object buildLegacyCashierMovementPrintPayload(const CashierModel& cashier,
                                                           const CashierMovementModel& movement,
                                                           const PaymentMethodsById& paymentMethods,
                                                           const std::string& storeName) {
  boost::json::object payment{{"name", movement.displayName(paymentMethods)}};
  if (movement.paymentKind) {
    payment["type"] = *movement.paymentKind;
  } else {
    payment["type"] = nullptr;
  }
  return boost::json::object{
      {"cashier", cashierHeadJson(cashier, storeName)},
      {"movimentation",
       boost::json::object{
           {"description", movement.description},
           {"operation", CashierMovementOperation::fromString(movement.operation).wire()},
           {"type", CashierMovementType::fromString(movement.kind).wire()},
           {"value", reaisOf(movement.amountCents)},
           {"createdAt", UtcDateTimeConverter::toJson(movement.createdAt)},
           {"payment", std::move(payment)},
           {"user", boost::json::object{{"name", movement.userName}}},
       }},
  };
}

}  // namespace pdv
