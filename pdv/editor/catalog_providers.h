#pragma once
// Catalog state kept per order tab: the search text and what the narrow
// cart bar shows.

#include <cstdint>
#include <optional>
#include <string>

#include "base/providers/providers.h"

namespace pdv {

// The catalog search text of one tab, empty at first. Released when no
// products page of the tab watches it, so it starts empty again.
class ProductsSearchQueryNotifier : public Notifier<std::string> {
 public:
  explicit ProductsSearchQueryNotifier(std::string tabId = {}) : tabId_(std::move(tabId)) {}
  void set(std::string text) { setState(std::move(text)); }
  void clear() { setState(std::string()); }

 protected:
  std::string build(Ref&) override { return {}; }

 private:
  std::string tabId_;
};

inline const ProviderFamily<NotifierProvider<ProductsSearchQueryNotifier>, std::string>
    productsSearchQueryProvider{"productsSearchQueryProvider",
                                {.scope = ProviderScope::session, .autoDispose = true}};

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
