#pragma once
// Whether the active store works with cash registers, and the movements of
// the register the cash register screens show.

#include "base/providers/providers.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/cashier/cashier_report_service.h"

namespace pdv {

// config.cashier.enabled of the active store's record; false without an
// active store or record. Worked out again when the active store id or the
// store repository changes, not when the record changes.
extern const FutureProvider<bool> activeStoreCashierEnabledProvider;

// The same flag, emitted at once and again after every change of stores.
// The shell's chrome reads it through activeStoreCashierEnabledStreamProvider
// (pdv/chrome/chrome_sources.h), which the cash register binds to it.
extern const StreamProvider<bool> activeStoreCashierFlagStreamProvider;

// The movements of the register shown (CashierState::shownCashier), newest
// first: a viewed closed register is read once; the open one is read again on
// every change of cash movements; none gives one empty list. Every new
// CashierState starts a fresh read.
extern const StreamProvider<CashierMovementList> cashierCashierMovementsProvider;

// The movements of the operator's open register alone (never a viewed one),
// read again on every change of cash movements; for the terminal status sheet.
extern const StreamProvider<CashierMovementList> openCashierMovementsProvider;

}  // namespace pdv
