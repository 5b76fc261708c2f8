#pragma once
// Driving a divided item (a half-and-half pizza) as the operator does: the
// product's configurator opened from its card, a size and the flavour count
// chosen, and the divider configurator's places filled through the product
// picker (searched by name) and each flavour's own configurator.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/support/running_app.h"

namespace pdv {
class OrderSlotTile;
}

namespace pdv::test {

struct DividedItemChoice {
  // The product whose card is tapped; it fills the first place.
  std::string productId;
  // The size pill ("Grande") and the flavour count chip ("2 sabores").
  std::string size;
  std::string flavourCount;
  // What is typed into the picker's search for each further place, and the
  // name the one product listed must have ("mussa", "Pizza Mussarela").
  std::vector<std::pair<std::string, std::string>> otherFlavours;
  // Screenshot names (empty: none): the product configurator with the count
  // chosen, and the divider configurator with every place filled.
  std::string productShot;
  std::string dividerShot;
};

// The demo store's large pizza half Calabresa (59,90), half Mussarela
// (56,90): the divider keeps the greater price and splits it in proportion,
// 5990 * 5990 / 11680 rounded down, the rest on the last half.
inline constexpr const char* kCalabresaId = "66666666-0000-4000-8000-000000000008";
inline constexpr const char* kMussarelaId = "66666666-0000-4000-8000-000000000009";
inline constexpr std::int64_t kCalabresaHalfCents = 3071;
inline constexpr std::int64_t kMussarelaHalfCents = 2919;
inline constexpr std::int64_t kHalfAndHalfCents = 5990;

// That pizza as the operator chooses it, screenshots named after `shot`.
DividedItemChoice largeHalfAndHalf(const std::string& shot);

// The divider configurator's places, in order.
std::vector<OrderSlotTile*> dividerPlaces(RunningApp& app);

// From the order editor's products page: configures the divided item and
// adds it to the cart. The price the divider configurator showed on its
// main button ("R$ 59,90"); empty after a (non-fatal) failure on the way.
std::string addDividedItem(RunningApp& app, const DividedItemChoice& choice);

}  // namespace pdv::test
