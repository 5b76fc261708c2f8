/*
 * Turns a cash register and its movements into the JSON the print client reads, either the whole
 * report or a single movement. For the report, one list of movements goes through the calculations
 * of CashierReportService, and the results are only laid out under their keys here. Amounts stay
 * in integer cents through the subtractions and become reais when written. The breakdown by order
 * type is the one section that can drop out as a whole.
 */
#include "pdv/printing/cashier_print_payload.h"

#include <boost/json/array.hpp>
#include <memory>
#include <utility>

#include "base/numeric/checked.h"
#include "core/constants/enums.h"
#include "core/models/json/utc_date_time_converter.h"
#include "pdv/cashier/cashier_report_service.h"
#include "pdv/printing/print_payloads.h"

namespace pdv {

namespace {

// A given order type replaces each row's own type, so rows of several order types can share one
// array and still be told apart.
boost::json::array paymentRowsJson(const std::vector<CashierPaymentSummary>& rows,
                                   const std::optional<std::string_view>& orderType) {
  boost::json::array out;
  for (const CashierPaymentSummary& row : rows) {
    boost::json::object entry;
    entry["type"] = orderType ? *orderType : std::string_view(row.type);
    entry["name"] = row.name;
    entry["value"] = reaisOf(row.totalCents);
    out.push_back(std::move(entry));
  }
  return out;
}

// The user key is written even without a user name, holding a null name, so its shape stays the
// same. The report adds its opening and closing values to the object returned here.
boost::json::object cashierHeadJson(const CashierModel& cashier, const std::string& storeName) {
  boost::json::object head{{"branch", boost::json::object{{"name", storeName}}}};
  if (cashier.userName) {
    head["user"] = boost::json::object{{"name", *cashier.userName}};
  } else {
    head["user"] = boost::json::object{{"name", nullptr}};
  }
  return head;
}

// The breakdown by order type, or nothing when a sold order is missing.
std::optional<std::pair<boost::json::array, boost::json::array>> ordersByTypeJson(
    const CashierMovementList& movements, const OrdersById& orders,
    const PaymentMethodsById& methods) {
  CashierOrdersById byId;
  for (const auto& [id, order] : orders) {
    byId.emplace(id, std::make_shared<OrderModel>(order));
  }
  const CashierOrderTypeReport report =
      CashierReportService::calculateOrderTypeReport(movements, byId, methods);
  // Partial figures are not returned: the caller then leaves out both arrays, and the rest of the
  // report is still built.
  if (!report.isComplete()) {
    return std::nullopt;
  }
  boost::json::array summaries;
  boost::json::array payments;
  for (const CashierOrderTypeSummary& summary : report.summaries) {
    const std::string_view wire = summary.type.wire();
    summaries.push_back(boost::json::object{
        {"type", wire},
        {"products", reaisOf(summary.subtotalCents)},
        {"freight", reaisOf(summary.deliveryFeeCents)},
        {"serviceCharge", reaisOf(summary.serviceFeeCents)},
        {"paymentFee", reaisOf(summary.paymentFeeCents)},
        {"discount", reaisOf(summary.discountCents)},
        {"totalAdditionalFee", reaisOf(summary.additionalFeeCents)},
        {"total", reaisOf(summary.totalCents)},
        {"count", summary.orderCount},
    });
    // Rows of all order types end up in one flat array: two summaries with two payment rows each
    // give four entries.
    for (boost::json::value& row : paymentRowsJson(summary.payments, wire)) {
      payments.push_back(std::move(row));
    }
  }
  return std::make_pair(std::move(summaries), std::move(payments));
}

}  // namespace

// The figures are the cash register report's own, so the printed report and
// the summary on screen always agree.
boost::json::object buildLegacyCashierPrintPayload(
    const CashierModel& cashier, const std::vector<CashierMovementModel>& movements,
    std::optional<std::int64_t> countedCents, const OrdersById& orders,
    const PaymentMethodsById& paymentMethods, const std::string& storeName) {
  CashierMovementList list;
  list.reserve(movements.size());
  // The calculations take shared pointers, so each movement is copied once and the same list
  // serves all of them.
  for (const CashierMovementModel& movement : movements) {
    list.push_back(std::make_shared<CashierMovementModel>(movement));
  }
  const CashierReport flow = CashierReportService::calculateCashierReport(list);
  const std::int64_t expected = flow.expectedCashCents;
  // A count passed in wins whenever it is present, even at zero: with countedCents 0 and a closing
  // amount of 5000, counted is 0.
  const std::optional<std::int64_t> counted =
      countedCents ? countedCents : cashier.closeAmountCents;

  boost::json::object head = cashierHeadJson(cashier, storeName);
  head["openValue"] = reaisOf(cashier.openAmountCents);
  head["openDate"] = UtcDateTimeConverter::toJson(cashier.openDate);
  if (cashier.closeDate) {
    head["closeDate"] = UtcDateTimeConverter::toJson(*cashier.closeDate);
  }
  // What remains of the counted cash after the closing sangria: 50000 counted less 30000 gives
  // 20000 cents. A missing count enters as 0.
  head["closeValue"] = reaisOf(checked::checkedSub(counted.value_or(0), flow.closingSangriaCents));

  boost::json::object drawer{
      {"cashierOpening", reaisOf(flow.openingCents)},
      {"manualEntries", reaisOf(flow.manualEntriesCents)},
      {"cashSales", reaisOf(flow.cashSalesCents)},
      {"manualWithdrawals", reaisOf(flow.manualWithdrawalsCents)},
      {"sangria", reaisOf(flow.sangriaCents)},
      {"totalCashier", reaisOf(expected)},
      {"closingSangria", reaisOf(flow.closingSangriaCents)},
      {"reversal", reaisOf(flow.reversalsCents)},
  };
  // Both keys exist only with a count, so a count of zero differs from no count. The difference is
  // counted minus expected: 9500 against 10000 gives -500 cents, a shortage.
  if (counted) {
    drawer["toldByTheShopkeeper"] = reaisOf(*counted);
    drawer["difference"] = reaisOf(checked::checkedSub(*counted, expected));
  }

  const CashierSalesTotals totals = CashierReportService::calculateSalesTotals(list);
  boost::json::object resume{
      {"cashier", std::move(drawer)},
      {"paymentsByType",
       paymentRowsJson(CashierReportService::calculatePaymentSummary(list, paymentMethods),
                       std::nullopt)},
      {"totals", boost::json::object{{"total", reaisOf(totals.totalCents)},
                                     {"count", totals.orderCount},
                                     {"averageTicket", reaisOf(totals.averageTicketCents)}}},
  };
  if (auto byType = ordersByTypeJson(list, orders, paymentMethods)) {
    resume["ordersByType"] = std::move(byType->first);
    resume["paymentsByOrderType"] = std::move(byType->second);
  }
  return boost::json::object{{"cashier", std::move(head)}, {"resume", std::move(resume)}};
}

// Operation and kind are parsed into their enums and written back as wire names, so the payload
// carries the enum's spelling and not the stored text. Without a payment kind the payment object
// remains, with a null type.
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
