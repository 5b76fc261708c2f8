#pragma once
// What the combo and divider configurators read while they are open: the
// products a combo slot offers and how each may be taken, the product of a
// unit being edited, and the products that may fill a flavour. Each member
// is computed from the store's product list (`orderProductsProvider`) and the
// `ComposeCatalog` seam, and disposed when the configurator closes.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/catalog/product_model.h"
#include "pdv/compose/combo_option.h"

namespace pdv {

// (combo id, slot id).
using ComboSlotKey = std::pair<std::string, std::string>;
// (divider id, divider item id).
using DividerItemKey = std::pair<std::string, std::string>;

// Products of the list that fill one of the slot's offered options; empty for
// an unknown combo or slot, or while the product list has not loaded.
extern const ProviderFamily<FutureProvider<std::vector<ProductModel>>, ComboSlotKey>
    comboOptionProductsProvider;
extern const ProviderFamily<FutureProvider<std::vector<ComboOption>>, ComboSlotKey>
    comboGroupOptionsProvider;
extern const ProviderFamily<FutureProvider<std::optional<ProductModel>>, std::string>
    comboUnitProductProvider;
extern const ProviderFamily<FutureProvider<std::vector<ProductModel>>, DividerItemKey>
    compatibleDividerProductsProvider;

}  // namespace pdv
