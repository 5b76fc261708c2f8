#pragma once

#include <cstdint>

namespace pdv {

// What one payment takes from the amount a customer hands over.
struct PaymentAmountResult {
  std::int64_t tenderedCents = 0;  // typed by the operator
  std::int64_t appliedCents = 0;   // min(tendered, remaining): goes to the order
  std::int64_t feeCents = 0;       // the method's fee on the applied amount; 0 for cash
};

}  // namespace pdv
