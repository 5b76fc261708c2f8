#pragma once
// Printing the bill of a table from the board.

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/table/table_model.h"

namespace pdv {

struct TableBillActions {
  // Prints the bill of the table's open orders and reports the outcome by
  // toast; a table without open orders prints and shows nothing. Never
  // fails.
  static Task<void> printBill(ProviderContainer& container, TableModel table);
};

}  // namespace pdv
