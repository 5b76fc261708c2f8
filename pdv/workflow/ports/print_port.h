#pragma once
// The print dispatcher as the order workflow calls it. The printing
// feature binds it; tests bind a recording fake.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"

namespace pdv {

// sent and queued count as delivered.
enum class PrintDispatchResult { sent, queued, notConfigured, error, noReceiver };

// The outcome of a table bill. queued: a job taken for later printing;
// noReceiver: a job that no computer received.
enum class TablePrintResult {
  sent,
  queued,
  printClientOutdated,
  noOrderPrinter,
  notConfigured,
  noReceiver,
  error
};

class PrintPort {
 public:
  virtual ~PrintPort() = default;

  // The order's copies of the given types; with newItemIds only those lines
  // (an addition print). An empty list of types gives notConfigured. Never
  // fails.
  virtual Task<PrintDispatchResult> printOrder(OrderModel order, std::vector<PrintType> types,
                                               std::set<std::string> newItemIds) = 0;
  // The bill of a table. Never fails.
  virtual Task<TablePrintResult> printTable(std::vector<OrderModel> orders, TableModel table) = 0;
};

inline const Provider<std::shared_ptr<PrintPort>> printPortProvider =
    Provider<std::shared_ptr<PrintPort>>::mustOverride("printPortProvider");

}  // namespace pdv
