#pragma once
// Catalog state kept per order tab: the search text and what the narrow
// cart bar shows.

#include <cstdint>
#include <optional>
#include <string>

#include "base/providers/providers.h"
// The tab's search text, `productsSearchQueryProvider`, is the orders
// filters' own (auto-disposed: a tab's text starts empty again).
#include "pdv/board/orders_filters.h"

namespace pdv {

// The two values the narrow cart bar shows of a tab's draft; it changes
// only when one of them does.
struct CartBarSummary {
  std::int64_t lineCount = 0;
  std::int64_t totalCents = 0;

  friend bool operator==(const CartBarSummary&, const CartBarSummary&) = default;
};

extern const ProviderFamily<Provider<CartBarSummary>, std::string> cartBarSummaryProvider;

// One product's entry of the current campaign rates: a card redraws only
// when its own discount changes. Nothing without a campaign.
extern const ProviderFamily<Provider<std::optional<std::int64_t>>, std::string>
    productCardDiscountProvider;

}  // namespace pdv
