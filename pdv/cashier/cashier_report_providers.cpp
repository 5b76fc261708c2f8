#include "pdv/cashier/cashier_report_providers.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "core/data/data_change_notifier.h"
#include "core/data/store_registry.h"
#include "core/models/catalog/payment_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "pdv/cashier/cashier_providers.h"

namespace pdv {

namespace {

// Stored orders can change in place, so two reads never count as equal and
// every read reaches the order-type report.
struct OrdersRead {
  CashierOrdersById byId;
};

// The movement list on screen; empty while it is not available.
const Provider<CashierMovementList> reportMovementsProvider{
    "cashierReportMovementsProvider", [](Ref& ref) {
      const AsyncValue<CashierMovementList>& movements = ref.watch(cashierCashierMovementsProvider);
      return movements.hasValue() ? movements.value() : CashierMovementList{};
    }};

// The orders the movements name, each once; compared by value, so new
// movements of orders already known do not read the orders again.
const Provider<std::unordered_set<std::string>> reportOrderIdsProvider{
    "cashierReportOrderIdsProvider",
    [](Ref& ref) {
      std::unordered_set<std::string> ids;
      for (const auto& movement : ref.watch(reportMovementsProvider)) {
        if (movement->orderId && !movement->orderId->empty()) {
          ids.insert(*movement->orderId);
        }
      }
      return ids;
    },
    {.autoDispose = true}};

StreamSource<OrdersRead> watchReportOrders(Ref& ref) {
  std::unordered_set<std::string> ids = ref.watch(reportOrderIdsProvider);
  std::shared_ptr<OrderRepository> orders = ref.watch(orderRepositoryProvider);
  return ref.watch(dataChangeNotifierProvider)
      ->readOnChange<OrdersRead>(ResourceType::orders, [orders, ids = std::move(ids),
                                                        held = ref.watch(storeRegistryProvider)] {
        // `held`: the order store outlives a read queued before a cancel.
        return ready(OrdersRead{orders->getByIds(ids)});
      });
}

const StreamProvider<OrdersRead> reportOrdersProvider{
    "cashierReportOrdersProvider", &watchReportOrders, {.autoDispose = true}};

// The store's payment methods by id; none while they are not available.
PaymentMethodsById paymentMethods(Ref& ref) {
  const AsyncValue<std::vector<PaymentModel>>& methods = ref.watch(paymentsStreamProvider);
  return methods.hasValue() ? PaymentModel::paymentsById(methods.value()) : PaymentMethodsById{};
}

}  // namespace

const Provider<CashierReport> cashierReportProvider{
    "cashierReportProvider",
    [](Ref& ref) {
      return CashierReportService::calculateCashierReport(ref.watch(reportMovementsProvider));
    },
    {.autoDispose = true}};

const Provider<CashierSalesTotals> cashierSalesTotalsProvider{
    "cashierSalesTotalsProvider",
    [](Ref& ref) {
      return CashierReportService::calculateSalesTotals(ref.watch(reportMovementsProvider));
    },
    {.autoDispose = true}};

const Provider<std::vector<CashierPaymentSummary>> cashierPaymentSummaryProvider{
    "cashierPaymentSummaryProvider",
    [](Ref& ref) {
      const PaymentMethodsById methods = paymentMethods(ref);
      return CashierReportService::calculatePaymentSummary(ref.watch(reportMovementsProvider),
                                                           methods);
    },
    {.autoDispose = true}};

const Provider<std::optional<CashierOrderTypeReport>> cashierOrderTypeReportProvider{
    "cashierOrderTypeReportProvider",
    [](Ref& ref) -> std::optional<CashierOrderTypeReport> {
      const AsyncValue<OrdersRead>& orders = ref.watch(reportOrdersProvider);
      if (!orders.hasValue()) {
        return std::nullopt;
      }
      const PaymentMethodsById methods = paymentMethods(ref);
      return CashierReportService::calculateOrderTypeReport(ref.watch(reportMovementsProvider),
                                                            orders.value().byId, methods);
    },
    {.autoDispose = true}};

}  // namespace pdv
