#pragma once
// The small tag of a product, combo or variation that the order being
// edited cannot sell in its order type.

#include <optional>
#include <string>
#include <string_view>

#include "base/providers/providers.h"
#include "core/models/catalog/product_model.h"
#include "core/utils/modality_tag.h"

namespace pdv {

// Nothing when the variation sells in the order type; otherwise localOnly
// when its sale row lists "table" or "command", else offTableOnly.
std::optional<ModalityTag> variationTagFor(const ProductModel& product,
                                           const ProductVariation& variation,
                                           std::string_view orderType, std::string_view storeId);

// The stored type of the active tab's draft ("balcony", "table", …); nothing
// without an active tab. It follows the active tab, not the watcher's tab.
extern const Provider<std::optional<std::string>> draftOrderTypeProvider;

}  // namespace pdv
