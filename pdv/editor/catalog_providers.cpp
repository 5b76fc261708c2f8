/*
 * Narrows larger watched state to small values per key: a tab's draft to its line count and total,
 * and the whole rates map to one product's rate. Both are computed again from the watched source
 * and store nothing themselves.
 */
#include "pdv/editor/catalog_providers.h"

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/order/cart_line.h"
#include "pdv/order/draft_order_notifier.h"

namespace pdv {

const ProviderFamily<Provider<CartBarSummary>, std::string> cartBarSummaryProvider{
    "cartBarSummaryProvider",
    [](Ref& ref, const std::string& tabId) {
      const OrderModel& draft = ref.watch(orderTabProvider(tabId));
      return CartBarSummary{cartLineCount(draft.items), draft.totalPriceCents};
    },
    {.scope = ProviderScope::session, .autoDispose = true}};

const ProviderFamily<Provider<std::optional<std::int64_t>>, std::string>
    productCardDiscountProvider{
        "productCardDiscountProvider",
        [](Ref& ref, const std::string& productId) -> std::optional<std::int64_t> {
          const auto& rates = ref.watch(campaignDiscountByProductProvider);
          auto it = rates.find(productId);
          // An entry below 1 is treated like a missing one, so a rate of 0 yields no value instead
          // of a zero discount.
          if (it == rates.end() || it->second < 1) {
            return std::nullopt;
          }
          return it->second;
        },
        {.autoDispose = true}};

}  // namespace pdv
