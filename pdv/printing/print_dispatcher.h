#pragma once
// The one door through which the application prints: order copies, table
// bills, the cash-register report and single cash movements. Every print
// is a job of the companion print client; the dispatcher builds the
// payloads, runs the jobs and answers an outcome for the caller's toast. It
// never throws.

#include <boost/json/object.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "pdv/printing/cashier_print_payload.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/print_payloads.h"
#include "pdv/workflow/ports/print_port.h"

namespace spdlog {
class logger;
}

namespace pdv {

// What the dispatcher prints with; the provider binds the payload
// builders to the signed-in user, the store records and the payment
// methods as they are when a print runs.
struct PrintDispatcherSources {
  std::shared_ptr<PrintClientCliService> printClient;
  std::function<boost::json::object(const OrderModel&)> orderPayload;
  std::function<boost::json::object(const CashierModel&, const std::vector<CashierMovementModel>&,
                                    std::optional<std::int64_t> countedCents, const OrdersById&)>
      cashierPayload;
  std::function<boost::json::object(const CashierModel&, const CashierMovementModel&)>
      movementPayload;
  FreightPlaceName freightPlaceName;
};

class PrintDispatcher : public PrintPort {
 public:
  // Without a print client: every print answers notConfigured (what a
  // test's stand-in derives from).
  PrintDispatcher();
  explicit PrintDispatcher(PrintDispatcherSources sources);

  // The print client is installed (printers are the print client's own
  // business).
  virtual Task<bool> hasConfiguredPrinter();

  // One job per type, in order, each awaited before the next: sent when any
  // ran (whatever its exit code), error when none ran but one failed or
  // timed out, notConfigured when nothing was asked or no print client is
  // installed. newItemIds mark the lines of an addition.
  Task<PrintDispatchResult> printOrder(OrderModel order, std::vector<PrintType> types,
                                       std::set<std::string> newItemIds = {}) override;
  // notConfigured without orders or print client; printClientOutdated below
  // 1.9.0; then exit code 0 sent, 2 noOrderPrinter, anything else error.
  Task<TablePrintResult> printTable(std::vector<OrderModel> orders, TableModel table) override;
  // Sent when the print client ran, whatever its exit code.
  virtual Task<PrintDispatchResult> printCashier(CashierModel cashier,
                                                 std::vector<CashierMovementModel> movements,
                                                 std::optional<std::int64_t> countedCents = {},
                                                 OrdersById orders = {});
  // Sent only on exit code 0.
  virtual Task<PrintDispatchResult> printCashierMovement(CashierModel cashier,
                                                         CashierMovementModel movement);

 private:
  PrintDispatcherSources sources_;
  std::shared_ptr<spdlog::logger> logger_;
};

extern const Provider<std::shared_ptr<PrintDispatcher>> printDispatcherProvider;

// The automatic acceptance's print outlet: the copies go through the
// container's dispatcher and the outcome is logged.
std::function<void(const OrderModel&, std::vector<PrintType>, std::set<std::string>)>
dispatcherPrintOutlet(ProviderContainer& container);

}  // namespace pdv
