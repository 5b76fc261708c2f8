/*
 * Moves an order tab between its steps, keeping a stack for going back and a one-shot open-cart
 * flag.
 */
#include "pdv/editor/order_tab_step.h"

namespace pdv {

const char* orderTabStepName(OrderTabStep step) {
  return step == OrderTabStep::catalog ? "catalog" : "checkout";
}

void OrderTabStepNotifier::set(OrderTabStep step, bool openCart) {
  // Raised before the early return, so it holds even when the step stays; passing false does not
  // clear an earlier request.
  if (openCart) {
    openCart_ = true;
  }
  if (step == state()) {
    return;
  }
  backStack_.push_back(state());
  setState(step);
}

bool OrderTabStepNotifier::back() {
  if (backStack_.empty()) {
    return false;
  }
  const OrderTabStep previous = backStack_.back();
  backStack_.pop_back();
  setState(previous);
  return true;
}

void OrderTabStepNotifier::reset(OrderTabStep step) {
  backStack_.clear();
  openCart_ = false;
  setState(step);
}

bool OrderTabStepNotifier::consumeOpenCartFlag() {
  const bool requested = openCart_;
  openCart_ = false;
  return requested;
}

}  // namespace pdv
