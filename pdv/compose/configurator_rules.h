#pragma once
// The texts, limits and prices the configurator sections show, as pure
// functions of the catalog records and the configurator state: the add-on
// search, the composition group cards, the complement list, the flavour
// chips, the header price and the divider's price.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/models/catalog/composition.h"
#include "core/models/catalog/composition_group_item.h"
#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/catalog/product_variation.h"
#include "core/models/order/order_complement.h"
#include "core/models/order/order_item.h"
#include "pdv/compose/product_detail_state.h"

namespace pdv {

// --- Add-on search --------------------------------------------------------

// Every word of the search text (lower case, accents off) occurs in the
// text; a blank search matches everything.
bool addonMatches(std::string_view text, std::string_view search);

// "Nenhum adicional encontrado para \"…\"" with the trimmed search text.
std::string addonSearchEmptyText(std::string_view search);

// The search field shows from this many add-on entries up.
inline constexpr std::int64_t kAddonSearchThreshold = 6;

// --- Ingredients ----------------------------------------------------------

// What the ingredient records say of one id: still loading, not held, or the
// record.
struct IngredientRecordLookup {
  bool loading = false;
  std::optional<IngredientModel> record;
};
using IngredientLookup = std::function<IngredientRecordLookup(const std::string&)>;

// The embedded ingredient's name, else the record's, else "Item indisponível".
std::string compositionItemName(const CompositionGroupItem& item, const IngredientLookup& lookup);
std::string compositionIngredientName(const Composition& composition,
                                      const IngredientLookup& lookup);
// Items whose ingredient is active (embedded, else the record; offered while
// the record loads, never without one), in input order.
std::vector<CompositionGroupItem> offeredCompositionItems(
    const std::vector<CompositionGroupItem>& items, const IngredientLookup& lookup);
// The offered items: all when the group's name matches, else those whose
// name matches.
std::vector<CompositionGroupItem> searchedCompositionItems(const CompositionGrouped& group,
                                                           std::string_view search,
                                                           const IngredientLookup& lookup);

// --- Composition group cards ----------------------------------------------

// The item's own max_quantity when below the group limit, else the limit.
std::int64_t compositionItemLimit(const CompositionGrouped& group,
                                  const CompositionGroupItem& item);

// "de 2 até 4 opções", "opcional", "até 3 opções", "mínimo 1 opção".
std::string compositionRuleText(std::int64_t minValue, std::int64_t limit);

enum class CompositionRowKind { single, checkbox, stepper };
CompositionRowKind compositionRowKind(const CompositionGrouped& group,
                                      const CompositionGroupItem& item);
std::string_view compositionRowKindName(CompositionRowKind kind);

// --- Complements ----------------------------------------------------------

// The variation's complement_limit, else the product's. A limit below 1
// means no limit: the catalog leaves 0 for "not set", as it does for a
// group's maximum, and the section then reads "opcional".
std::optional<std::int64_t> complementLimitOf(const ProductModel& product,
                                              const std::optional<ProductVariation>& variation);

// "opcional", or "até 3 complementos".
std::string complementSubtitle(std::optional<std::int64_t> limit);
bool complementsAtLimit(std::optional<std::int64_t> limit, std::int64_t chosenTotal);

// Whether the configurator offers complements at all (before the list has
// loaded the answer is no).
bool complementsSectionPossible(const ProductDetailState& state, bool allowComplements);

// Group items, recipe ingredients and (when offered) complements.
std::int64_t addonEntryCount(const ProductDetailState& state, bool allowComplements);

// --- Flavours -------------------------------------------------------------

// The first item of the dividers (in order) for the variation's grid and
// grid variation, with its divider.
std::optional<std::pair<DividerModel, DividerItem>> dividerItemForVariation(
    const std::vector<DividerModel>& dividers, const ProductVariation& variation);
// The highest flavour count a divider item offers: its quantity (1 when
// absent), at most 8.
std::int64_t flavourCountMax(const DividerItem& item);
// "Sabor único", "2 sabores".
std::string flavourChipLabel(std::int64_t count);

// --- Header and button ----------------------------------------------------

struct HeaderPrice {
  std::string text;
  bool from = false;
};
// The price line of the configurator's header for a campaign discount in
// basis points (0 for none).
HeaderPrice productHeaderPrice(const ProductDetailState& state, std::int64_t discountBps);

// "Próximo" for a divided line, else "Atualizar" when editing a line, else
// "Adicionar".
std::string productButtonLabel(bool multiFlavour, bool editing);

// The discounted price of a line on the main button: the line price minus
// the campaign share of the base price times the quantity.
std::int64_t discountedLinePriceCents(std::int64_t linePriceCents, std::int64_t unitBaseCents,
                                      double quantity, std::int64_t discountBps);

}  // namespace pdv
