// The cash register's arithmetic: the expected cash and the four report
// figures. Movements, orders and payment methods are lists of records in
// their stored form.

#include <boost/json/array.hpp>
#include <memory>

#include "pdv/cashier/cashier_report_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Json = boost::json::value;
using Obj = boost::json::object;

// Turns the stored records into the shared-pointer list that the cashier rules take. The order of
// the input is kept, and repeated ids are kept too, so a movement listed twice is handed over
// twice.
CashierMovementList movementsArg(const Json& list) {
  CashierMovementList out;
  for (CashierMovementModel& movement :
       readRecordList<CashierMovementModel>(list, "CashierMovementModel")) {
    // The loop variable is a non-const reference so that each record can be moved, not copied,
    // into its shared object.
    out.push_back(std::make_shared<CashierMovementModel>(std::move(movement)));
  }
  return out;
}

// Keys the orders by their own id, which lets the report look them up from the movements. If two
// records carry the same id, the later one replaces the earlier.
CashierOrdersById cashierOrdersArg(const Json& list) {
  CashierOrdersById out;
  for (OrderModel& order : readRecordList<OrderModel>(list, "OrderModel")) {
    // The id has to be copied out before the order is moved. In the assignment below the right
    // side is evaluated first, so a key read from order.id there would come from an order already
    // emptied by the move.
    std::string id = order.id;
    out[std::move(id)] = std::make_shared<OrderModel>(std::move(order));
  }
  return out;
}

PaymentMethodsById methodsArg(const Json& list) {
  return PaymentModel::paymentsById(readRecordList<PaymentModel>(list, "PaymentModel"));
}

// Shared by the payment summary and by each order type's payments, so both show rows of the same
// shape. No rows gives an empty list, not null.
Json paymentRows(const std::vector<CashierPaymentSummary>& rows) {
  boost::json::array out;
  for (const CashierPaymentSummary& row : rows) {
    out.push_back(Obj{
        {"key", row.key}, {"name", row.name}, {"type", row.type}, {"totalCents", row.totalCents}});
  }
  return out;
}

}  // namespace

void registerCashierEntries(ProbeRegistry& registry) {
  // Takes the same movement list as calculateCashierReport below, so the balance can be set beside
  // the report's expectedCashCents for the same input.
  registry.addFunction("calculateMoneyBalanceCents", [](Json movements) {
    return calculateMoneyBalanceCents(movementsArg(movements));
  });
  // The report is calculated once and then read, so its parts and the expected cash come from the
  // same run. Amounts stay in integer cents, without formatting or rounding here.
  registry.addFunction("CashierReportService.calculateCashierReport", [](Json movements) {
    const CashierReport r = CashierReportService::calculateCashierReport(movementsArg(movements));
    return Obj{
        {"openingCents", r.openingCents},     {"manualEntriesCents", r.manualEntriesCents},
        {"cashSalesCents", r.cashSalesCents}, {"manualWithdrawalsCents", r.manualWithdrawalsCents},
        {"sangriaCents", r.sangriaCents},     {"closingSangriaCents", r.closingSangriaCents},
        {"reversalsCents", r.reversalsCents}, {"expectedCashCents", r.expectedCashCents}};
  });
  registry.addFunction("CashierReportService.calculateSalesTotals", [](Json movements) {
    const CashierSalesTotals t =
        CashierReportService::calculateSalesTotals(movementsArg(movements));
    return Obj{{"totalCents", t.totalCents},
               {"orderCount", t.orderCount},
               {"averageTicketCents", t.averageTicketCents}};
  });
  registry.addFunction("CashierReportService.calculatePaymentSummary",
                       [](Json movements, Json methods) {
                         return paymentRows(CashierReportService::calculatePaymentSummary(
                             movementsArg(movements), methodsArg(methods)));
                       });
  // Movements, orders and methods arrive as three independent lists and are not matched against
  // each other here. That is left to the report, whose missingOrderCount and isComplete() are
  // passed on with the summaries.
  registry.addFunction("CashierReportService.calculateOrderTypeReport",
                       [](Json movements, Json orders, Json methods) {
                         const CashierOrderTypeReport report =
                             CashierReportService::calculateOrderTypeReport(
                                 movementsArg(movements), cashierOrdersArg(orders), methodsArg(methods));
                         boost::json::array summaries;
                         for (const CashierOrderTypeSummary& s : report.summaries) {
                           // The type is written through wire() because JSON needs a plain value
                           // in place of the OrderType object.
                           summaries.push_back(Obj{{"type", s.type.wire()},
                                                   {"orderCount", s.orderCount},
                                                   {"subtotalCents", s.subtotalCents},
                                                   {"deliveryFeeCents", s.deliveryFeeCents},
                                                   {"paymentFeeCents", s.paymentFeeCents},
                                                   {"serviceFeeCents", s.serviceFeeCents},
                                                   {"additionalFeeCents", s.additionalFeeCents},
                                                   {"discountCents", s.discountCents},
                                                   {"totalCents", s.totalCents},
                                                   {"payments", paymentRows(s.payments)}});
                         }
                         return Obj{{"summaries", summaries},
                                    {"missingOrderCount", report.missingOrderCount},
                                    {"isComplete", report.isComplete()}};
                       });
}

}  // namespace pdv::probe
