#pragma once
// The combos and dividers the catalog and the product configurator offer,
// read from the data store's repositories and kept current by the change
// bus and by the store's product list (which moves with the store clock).

#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/divider_model.h"

namespace pdv {

// The combos of the session's tenant sold in its store (store view), read on
// listen and after every change of combos; a new tenant or store starts over.
extern const StreamProvider<std::vector<ComboModel>> storeCombosProvider;

// The combos of storeCombosProvider that can be offered now, in order;
// loading and errors of the combo list pass through, and the list is empty
// until the store's product list has loaded.
extern const Provider<AsyncValue<std::vector<ComboModel>>> offerableCombosProvider;

// Active dividers of the session's tenant with an item for one of the
// product's (grid, grid variation) pairs; empty without a tenant, for an
// unknown product or one that cannot be divided anywhere. Re-read on every
// change of dividers and of products, so a product that arrives later is
// seen by a member already created.
extern const ProviderFamily<StreamProvider<std::vector<DividerModel>>, std::string>
    compatibleDividersProvider;

}  // namespace pdv
