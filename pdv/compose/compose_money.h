#pragma once
// Cent arithmetic shared by the configurator and the group assemblies. Every
// rounding to whole cents goes half away from zero unless named otherwise,
// and a result that does not fit in 64 bits throws AppException
// (MONEY_OUT_OF_RANGE) like the rest of the pricing rules.

#include <cstdint>

#include "core/constants/enums.h"

namespace pdv::compose {

// A real number of cents rounded half away from zero.
std::int64_t roundCents(double cents);

// a / b rounded toward minus infinity; b must not be 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b);

// unitPrice × amount + addons × m, with m = amount for "UN" and 1 for the
// weighed and measured units, rounded half away from zero. An amount that is
// a whole number of the unit's smallest step (0.35 kg = 350 g) is computed
// exactly, so binary fractions never tip a half cent the wrong way.
std::int64_t portionTotalCents(std::int64_t unitPriceCents, double amount, std::int64_t addonsCents,
                               UnitType unit);

}  // namespace pdv::compose
