#pragma once
// Recording fakes of the services the shared dialogs call. Each records its
// calls and answers from fields the test sets; the held ones answer only
// when the test says so, so a test can look at a dialog while it waits.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/ports/print_dispatcher.h"
#include "pdv/printing/print_dispatcher.h"
#include "pdv/workflow/ports/fiscal_port.h"
#include "tests/pdv/workflow/support/recording_ports.h"

namespace pdv::test {

struct RecordingDispatcher : PrintDispatcher {
  bool configured = true;
  bool throws = false;
  PrintDispatchResult result = PrintDispatchResult::sent;
  std::vector<std::vector<PrintType>> calls;
  std::vector<std::set<std::string>> itemIds;
  std::vector<OrderModel> orders;

  Task<bool> hasConfiguredPrinter() override { co_return configured; }
  // With `hold`, each print waits in `held` until the test completes it.
  bool hold = false;
  std::deque<Completer<PrintDispatchResult>> held;

  Task<PrintDispatchResult> printOrder(OrderModel order, std::vector<PrintType> types,
                                       std::set<std::string> newItemIds) override {
    calls.push_back(std::move(types));
    itemIds.push_back(std::move(newItemIds));
    orders.push_back(std::move(order));
    if (throws) {
      throw std::runtime_error("print client crashed");
    }
    if (hold) {
      held.emplace_back();
      Task<PrintDispatchResult> waiting = held.back().task();
      co_return co_await std::move(waiting);
    }
    co_return result;
  }
};

// Holds every emission until `answer`.
struct HeldFiscalService : FiscalService {
  std::vector<OrderModel> emitted;
  std::deque<Completer<FiscalEmissionResult>> pending;
  bool throws = false;

  Task<FiscalEmissionResult> emit(OrderModel order) override {
    emitted.push_back(std::move(order));
    if (throws) {
      throw std::runtime_error("fiscal service exploded");
    }
    pending.emplace_back();
    return pending.back().task();
  }
  void answer(FiscalEmissionResult result) {
    ASSERT_FALSE(pending.empty());
    pending.front().complete(std::move(result));
    pending.pop_front();
  }
};

struct RecordingInvoiceRecords : InvoiceDocumentRecords {
  std::map<std::string, OrderModel> orders;
  std::map<std::string, CustomerModel> customers;
  std::vector<OrderModel> savedOrders;
  std::vector<CustomerModel> savedCustomers;
  bool failReads = false;
  bool failSaves = false;

  Task<std::optional<OrderModel>> orderById(std::string id) override {
    if (failReads) {
      throw std::runtime_error("store unavailable");
    }
    auto it = orders.find(id);
    co_return it == orders.end() ? std::nullopt : std::optional<OrderModel>(it->second.copy());
  }
  Task<void> saveOrder(OrderModel order) override {
    if (failSaves) {
      throw std::runtime_error("queue refused");
    }
    savedOrders.push_back(order.copy());
    orders[order.id] = std::move(order);
    co_return;
  }
  Task<std::optional<CustomerModel>> customerById(std::string id) override {
    if (failReads) {
      throw std::runtime_error("store unavailable");
    }
    auto it = customers.find(id);
    co_return it == customers.end() ? std::nullopt : std::optional<CustomerModel>(it->second);
  }
  Task<void> saveCustomer(CustomerModel customer) override {
    if (failSaves) {
      throw std::runtime_error("queue refused");
    }
    savedCustomers.push_back(customer);
    customers[customer.id] = std::move(customer);
    co_return;
  }
};

// The fakes behind the NFC-e dialogs (emission, printing, the order and
// document records, the workflow's fiscal port) with the overrides that put
// them in a container. A fixture lists it as a base before the dialog
// fixture and passes `fiscalDialogOverrides(*this)` to it.
class FiscalDialogServices {
 protected:
  // Static: it runs while the fixture's other bases are still being built.
  static std::vector<Override> fiscalDialogOverrides(FiscalDialogServices& fakes) {
    FiscalDialogServices* f = &fakes;
    return {
        overrideWith(printDispatcherProvider,
                     [f](Ref&) -> std::shared_ptr<PrintDispatcher> { return f->printer_; }),
        overrideWith(fiscalServiceProvider,
                     [f](Ref&) -> std::shared_ptr<FiscalService> { return f->fiscal_; }),
        overrideWith(invoiceDocumentRecordsProvider,
                     [f](Ref&) -> std::shared_ptr<InvoiceDocumentRecords> { return f->records_; }),
        overrideWith(fiscalPortProvider,
                     [f](Ref&) -> std::shared_ptr<FiscalPort> { return f->fiscalPort_; }),
    };
  }

  std::shared_ptr<RecordingDispatcher> printer_ = std::make_shared<RecordingDispatcher>();
  std::shared_ptr<HeldFiscalService> fiscal_ = std::make_shared<HeldFiscalService>();
  std::shared_ptr<RecordingInvoiceRecords> records_ = std::make_shared<RecordingInvoiceRecords>();
  std::shared_ptr<testing::RecordingFiscal> fiscalPort_ =
      std::make_shared<testing::RecordingFiscal>();
};

}  // namespace pdv::test
