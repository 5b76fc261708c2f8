/*
 * Decides which tag marks a variation that can't be sold in an order type, and provides the active
 * draft's type. The sale rule is asked first; only a refusal leads to the sale row, whose order
 * types pick the tag.
 */
#include "pdv/editor/modality.h"

#include <algorithm>

#include "core/utils/product_restriction.h"
#include "pdv/order/open_orders_notifier.h"

namespace pdv {

std::optional<ModalityTag> variationTagFor(const ProductModel& product,
                                           const ProductVariation& variation,
                                           std::string_view orderType, std::string_view storeId) {
  if (ProductRestriction::sellsIn(product, &variation, orderType, storeId)) {
    return std::nullopt;
  }
  const Availability* row = ProductRestriction::priceRow(product, &variation, storeId);
  if (row == nullptr) {
    return std::nullopt;  // sellsIn answers true without a row; kept for safety
  }
  const bool onPremises =
      std::any_of(row->orderTypes.begin(), row->orderTypes.end(),
                  [](const std::string& type) { return type == "table" || type == "command"; });
  // One on-premises type is enough: a row with "delivery" and "command", refused for "balcony",
  // still gives localOnly.
  return onPremises ? ModalityTag::localOnly : ModalityTag::offTableOnly;
}

const Provider<std::optional<std::string>> draftOrderTypeProvider{
    "draftOrderTypeProvider", [](Ref& ref) -> std::optional<std::string> {
      const std::optional<OrderModel>& order = ref.watch(activeOrderProvider);
      if (!order) {
        return std::nullopt;
      }
      return order->type;
    }};

}  // namespace pdv
