#pragma once
// The one fee rule of a payment method, shared by the fee block stored on an
// order payment (OrderPaymentFee) and the method's own fee rule (PaymentFee),
// so both always charge the same.

#include <cstdint>
#include <optional>

namespace pdv {

// fixed + percentOf(base, rate); a rate below 1 bps charges the fixed part
// alone. The fixed part is charged on any base, 0 included; nothing is
// clamped. Absent parts count 0.
std::int64_t paymentFeeCents(std::optional<std::int64_t> fixedCents,
                             std::optional<std::int64_t> percentBps, std::int64_t baseCents);

}  // namespace pdv
