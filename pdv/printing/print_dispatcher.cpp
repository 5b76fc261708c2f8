/*
 * Turns orders, table bills, cash-register reports and cash movements into JSON jobs for the print
 * client and reduces each run to a result the caller can show. The provider builds a dispatcher
 * whose sources are callbacks bound to the container, so user, store, note and payment methods are
 * read while a payload is being built. A print method checks that it has a client, builds its
 * payload, awaits the client and turns a thrown std::exception into a logged error. The outlet at
 * the end starts order prints without waiting, so their outcome reaches only the log.
 */
#include "pdv/printing/print_dispatcher.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <utility>

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/repositories/freight_repository.h"
#include "core/repositories/store_repository.h"
#include "pdv/printing/addition_print_types.h"
#include "pdv/session/session_providers.h"

namespace pdv {

namespace {

// One copy that ran outweighs any that failed: a first copy that times out and a second that runs
// give sent. With neither flag set, nothing ran and nothing failed, which is answered as
// notConfigured.
PrintDispatchResult orderPrintOutcome(bool anyRan, bool anyFailed) {
  if (anyRan) {
    return PrintDispatchResult::sent;
  }
  return anyFailed ? PrintDispatchResult::error : PrintDispatchResult::notConfigured;
}

bool jobFailedToRun(const PrintJobRun& run) {
  return run.status == PrintJobRun::Status::failed || run.status == PrintJobRun::Status::timedOut;
}

// A value read for a payload; a source that cannot be read (no session, a
// disposed container) leaves the payload's entry out instead of failing the
// print.
template <typename F>
auto readPayloadSource(F&& read, decltype(read()) fallback) -> decltype(read()) {
  // Only std::exception is absorbed here; anything else thrown goes on to the caller.
  try {
    return read();
  } catch (const std::exception& error) {
    createLogger("PrintDispatcher")->debug("Print payload source unavailable: {}", error.what());
    return fallback;
  }
}

// Empty both when no entry of the user's store list has this id and when the list cannot be read.
std::string userStoreName(ProviderContainer& container, const std::string& storeId) {
  return readPayloadSource(
      [&] {
        for (const AuthStore& store : container.read(userStoresProvider)) {
          if (store.id == storeId) {
            return store.name;
          }
        }
        return std::string();
      },
      std::string());
}

PaymentMethodsById currentPaymentMethods(ProviderContainer& container) {
  return readPayloadSource(
      [&] {
        const AsyncValue<std::vector<PaymentModel>> methods =
            container.read(paymentsStreamProvider);
        // A stream that holds no value yet gives an empty map, so the payload is built without
        // payment methods instead of waiting for them.
        return methods.hasValue() ? PaymentModel::paymentsById(methods.value())
                                  : PaymentMethodsById();
      },
      PaymentMethodsById());
}

boost::json::object orderPrintMapIn(ProviderContainer& container, const OrderModel& order) {
  // Each source is read under its own guard, so an unreadable store still leaves the user and the
  // note in the map.
  const std::optional<AuthUser> user = readPayloadSource(
      [&] { return container.read(currentUserProvider); }, std::optional<AuthUser>());
  const auto store = readPayloadSource(
      [&] { return container.read(storeRepositoryProvider)->getById(order.storeId); },
      StoreRepository::Ptr());
  const auto note = readPayloadSource(
      [&] { return container.read(fiscalDocumentRepositoryProvider)->noteForOrder(order.id); },
      FiscalDocumentRepository::Ptr());
  // The sources hold plain pointers into store and note, so both owners must stay in scope until
  // orderPrintMap returns.
  OrderPrintSources sources;
  sources.store = store.get();
  sources.note = note.get();
  for (const AuthStore& entry : user ? user->stores : std::vector<AuthStore>{}) {
    if (entry.id == order.storeId) {
      sources.fallbackStoreName = entry.name;
      break;
    }
  }
  if (user) {
    sources.userId = user->id;
    sources.userName = user->name;
  }
  return orderPrintMap(order, sources);
}

// The callbacks keep the plain container pointer, so the container must outlive a dispatcher made
// from these sources. They read through it on every call, not here, so a later print sees a later
// sign-in.
PrintDispatcherSources dispatcherSourcesIn(ProviderContainer* container,
                                           std::shared_ptr<PrintClientCliService> printClient) {
  return PrintDispatcherSources{
      .printClient = std::move(printClient),
      .orderPayload =
          [container](const OrderModel& order) { return orderPrintMapIn(*container, order); },
      .cashierPayload =
          [container](const CashierModel& cashier,
                      const std::vector<CashierMovementModel>& movements,
                      std::optional<std::int64_t> countedCents, const OrdersById& orders) {
            return buildLegacyCashierPrintPayload(cashier, movements, countedCents, orders,
                                                  currentPaymentMethods(*container),
                                                  userStoreName(*container, cashier.storeId));
          },
      .movementPayload =
          [container](const CashierModel& cashier, const CashierMovementModel& movement) {
            return buildLegacyCashierMovementPrintPayload(
                cashier, movement, currentPaymentMethods(*container),
                userStoreName(*container, cashier.storeId));
          },
      .freightPlaceName =
          [container](const std::string& placeId) {
            return readPayloadSource(
                [&] { return container->read(freightRepositoryProvider)->placeName(placeId); },
                std::optional<std::string>());
          },
  };
}

}  // namespace

PrintDispatcher::PrintDispatcher() : logger_(createLogger("PrintDispatcher")) {}

PrintDispatcher::PrintDispatcher(PrintDispatcherSources sources)
    : sources_(std::move(sources)), logger_(createLogger("PrintDispatcher")) {}

Task<bool> PrintDispatcher::hasConfiguredPrinter() {
  if (!sources_.printClient) {
    co_return false;
  }
  co_return co_await sources_.printClient->isInstalled();
}

// The parameters are taken by value because the coroutine goes on using them after it suspends,
// when a caller's references could already dangle.
Task<PrintDispatchResult> PrintDispatcher::printOrder(OrderModel order,
                                                      std::vector<PrintType> types,
                                                      std::set<std::string> newItemIds) {
  if (types.empty() || !sources_.printClient) {
    co_return PrintDispatchResult::notConfigured;
  }
  bool anyRan = false;
  bool anyFailed = false;
  try {
    // The JSON map is built once, from a copy that carries the place name, so every ticket of this
    // call shows the same data. The order itself stays intact for the log line in the catch.
    const OrderModel named = withPlaceName(order, sources_.freightPlaceName);
    const std::vector<std::string> additionIds = additionItemIds(named, newItemIds);
    const boost::json::object map = sources_.orderPayload(named);
    // One copy after the other, in the order asked: a copy that hangs is
    // killed at its limit and the next one still prints.
    for (const PrintType type : types) {
      Task<PrintJobRun> running = sources_.printClient->runJob(
          std::string(type.wire()), orderPrintData(type, map, additionIds),
          PrintClientCliService::kJobLimit);
      const PrintJobRun run = co_await std::move(running);
      anyRan = anyRan || run.ran();
      anyFailed = anyFailed || jobFailedToRun(run);
    }
  } catch (const std::exception& error) {
    // An exception ends the loop, so later copies are not tried. If an earlier copy ran, the
    // answer is still sent; if the payload could not be built, no copy ran and the answer is
    // error.
    logger_->warn("Order print of {} failed: {}", order.id, error.what());
    anyFailed = true;
  }
  co_return orderPrintOutcome(anyRan, anyFailed);
}

Task<TablePrintResult> PrintDispatcher::printTable(std::vector<OrderModel> orders,
                                                   TableModel table) {
  if (orders.empty() || !sources_.printClient) {
    co_return TablePrintResult::notConfigured;
  }
  try {
    // The orders are moved into the bill and must not be read after this; the log line below uses
    // only the table.
    const TableBill bill{.number = table.number, .orders = std::move(orders)};
    boost::json::object payload = bill.toPrintJson(sources_.orderPayload);
    const bool installed = co_await sources_.printClient->isInstalled();
    if (!installed) {
      co_return TablePrintResult::notConfigured;
    }
    const std::optional<std::string> version = co_await sources_.printClient->getVersion();
    // The version is asked only once the client is known to be installed, so a missing client is
    // reported as notConfigured and not as outdated. With no version the bill is not sent at all.
    if (!supportsTableBill(version)) {
      co_return TablePrintResult::printClientOutdated;
    }
    Task<std::optional<int>> running = sources_.printClient->printJobExitCode(std::move(payload));
    const std::optional<int> code = co_await std::move(running);
    // An empty code equals neither 0 nor 2, so it falls through to error just as exit code 1 does.
    if (code == 0) {
      co_return TablePrintResult::sent;
    }
    if (code == 2) {
      co_return TablePrintResult::noOrderPrinter;
    }
  } catch (const std::exception& error) {
    logger_->warn("Table bill of table {} failed: {}", table.number, error.what());
  }
  co_return TablePrintResult::error;
}

Task<PrintDispatchResult> PrintDispatcher::printCashier(CashierModel cashier,
                                                        std::vector<CashierMovementModel> movements,
                                                        std::optional<std::int64_t> countedCents,
                                                        OrdersById orders) {
  if (!sources_.printClient) {
    co_return PrintDispatchResult::notConfigured;
  }
  try {
    boost::json::object payload = sources_.cashierPayload(cashier, movements, countedCents, orders);
    Task<PrintJobRun> running = sources_.printClient->runJob("cashier", std::move(payload),
                                                             PrintClientCliService::kJobLimit);
    const PrintJobRun run = co_await std::move(running);
    // A single run follows the same rule as the copies of an order, so a report that neither ran
    // nor failed is notConfigured.
    co_return orderPrintOutcome(run.ran(), jobFailedToRun(run));
  } catch (const std::exception& error) {
    logger_->warn("Cash register report of {} failed: {}", cashier.id, error.what());
  }
  co_return PrintDispatchResult::error;
}

Task<PrintDispatchResult> PrintDispatcher::printCashierMovement(CashierModel cashier,
                                                                CashierMovementModel movement) {
  if (!sources_.printClient) {
    co_return PrintDispatchResult::notConfigured;
  }
  try {
    boost::json::object payload = sources_.movementPayload(cashier, movement);
    // Installation is asked first because printJobSucceeded answers only true or false: without
    // this step a false for a missing client would be reported as error.
    const bool installed = co_await sources_.printClient->isInstalled();
    if (!installed) {
      co_return PrintDispatchResult::notConfigured;
    }
    Task<bool> running =
        sources_.printClient->printJobSucceeded(std::move(payload), "movimentation");
    const bool printed = co_await std::move(running);
    if (printed) {
      co_return PrintDispatchResult::sent;
    }
  } catch (const std::exception& error) {
    logger_->warn("Cash movement receipt of {} failed: {}", movement.id, error.what());
  }
  co_return PrintDispatchResult::error;
}

const Provider<std::shared_ptr<PrintDispatcher>> printDispatcherProvider{
    "printDispatcherProvider", [](Ref& ref) {
      return std::make_shared<PrintDispatcher>(
          dispatcherSourcesIn(&ref.container(), ref.watch(printClientCliServiceProvider)));
    }};

namespace {

// The dispatcher is passed by value so that the coroutine owns a share of it; the task is
// detached, and the caller's pointer may be gone while it prints.
Task<void> printAutomatically(std::shared_ptr<PrintDispatcher> dispatcher, OrderModel order,
                              std::vector<PrintType> types, std::set<std::string> newItemIds) {
  // Copied out first because the order is moved into printOrder, and the log lines need its id
  // afterwards.
  const std::string orderId = order.id;
  Task<PrintDispatchResult> printing =
      dispatcher->printOrder(std::move(order), std::move(types), std::move(newItemIds));
  const PrintDispatchResult result = co_await std::move(printing);
  auto logger = createLogger("PrintDispatcher");
  if (result == PrintDispatchResult::sent) {
    logger->info("Automatic print of order {} sent", orderId);
  } else {
    logger->warn("Automatic print of order {} not sent ({})", orderId,
                 result == PrintDispatchResult::error ? "error" : "no print client");
  }
}

}  // namespace

std::function<void(const OrderModel&, std::vector<PrintType>, std::set<std::string>)>
dispatcherPrintOutlet(ProviderContainer& container) {
  // The returned function keeps only this pointer, so the container has to outlive it. The
  // dispatcher is read anew at each call.
  ProviderContainer* held = &container;
  return [held](const OrderModel& order, std::vector<PrintType> types,
                std::set<std::string> newItemIds) {
    std::shared_ptr<PrintDispatcher> dispatcher;
    try {
      dispatcher = held->read(printDispatcherProvider);
    } catch (...) {
      // The handler takes any exception type, so a failed read costs this automatic print but does
      // not reach the caller.
      createLogger("PrintDispatcher")
          ->warn("Automatic print of order {} not sent: {}", order.id,
                 errorText(std::current_exception(), "no dispatcher"));
      return;
    }
    // The order is copied because the caller's reference may end before the detached task does.
    printAutomatically(std::move(dispatcher), order.copy(), std::move(types), std::move(newItemIds))
        .detach();
  };
}

}  // namespace pdv
