/*
 * Builds the next register state from a copy of the current one, which itself stays unchanged.
 */
#include "pdv/cashier/cashier_state.h"

#include <utility>

namespace pdv {

namespace {

// The clear flag is tested first, so it wins; a given value is moved out of copyWith's own
// Changes.
template <class T>
void apply(std::optional<T>& field, std::optional<T>& given, bool clear) {
  if (clear) {
    field.reset();
  } else if (given) {
    field = std::move(given);
  }
}

}  // namespace

CashierState CashierState::copyWith(Changes changes) const {
  CashierState next = *this;
  apply(next.cashier, changes.cashier, changes.clearCashier);
  apply(next.viewedCashier, changes.viewedCashier, changes.clearViewedCashier);
  apply(next.error, changes.error, changes.clearError);
  if (changes.isLoading) {
    next.isLoading = *changes.isLoading;
  }
  return next;
}

}  // namespace pdv
