#pragma once
// The figures of the register on screen for the cash register page's summary,
// recomputed when its movements, the orders they name or the store's payment
// methods change. Each is dropped when nothing watches it.

#include <optional>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/cashier/cashier_report_service.h"

namespace pdv {

extern const Provider<CashierReport> cashierReportProvider;
extern const Provider<CashierSalesTotals> cashierSalesTotalsProvider;
extern const Provider<std::vector<CashierPaymentSummary>> cashierPaymentSummaryProvider;
// None until the orders of the movements were read the first time.
extern const Provider<std::optional<CashierOrderTypeReport>> cashierOrderTypeReportProvider;

}  // namespace pdv
