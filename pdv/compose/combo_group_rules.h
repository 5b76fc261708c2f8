#pragma once
// The rules of the combo configurator's groups: how the groups are laid out
// in blocks, which still need the operator, how many units a tap adds, when
// a large group folds away, the option search and the surcharge each chosen
// product adds. Pure functions of their arguments.
//
// A group is a combo slot (`ComboItem`): its minimum is min_value (0 when
// absent) and its maximum max_value (1 when absent). Its positions are a row
// as long as its maximum, each empty or holding one unit (a line of
// quantity 1).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/combo_item.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_item.h"
#include "pdv/compose/combo_option.h"

namespace pdv {

using ComboPositions = std::vector<std::optional<OrderItem>>;
// The rows of the groups, by group id.
using ComboPositionsById = std::map<std::string, ComboPositions>;
// The configurator's shown and offerable tests of a group.
using ComboGroupTest = std::function<bool(const ComboItem&)>;

// One entry of the configurator's body: a group, or a set of alternative
// groups of which one (the path) is to be filled.
struct ComboBlock {
  ComboItem lead;
  std::optional<std::int64_t> alternativeNumber;
  std::vector<ComboItem> alternatives;
  bool required = false;
};

// From this many options a group section searches and folds when full.
inline constexpr std::size_t kComboSearchThreshold = 6;

std::int64_t comboGroupMin(const ComboItem& group);
std::int64_t comboGroupMax(const ComboItem& group);

// The filled positions, in position order.
std::vector<OrderItem> comboUnits(const ComboPositions& positions);
// How many positions are filled.
std::int64_t comboFilledCount(const ComboPositions& positions);

// --- Capacity (`held`: the units the group holds) --------------------------

bool comboCanAdd(const ComboItem& group, std::int64_t held);
// Units one tap on a simple option's name adds.
std::int64_t comboFillCount(const ComboItem& group, std::int64_t held);
bool comboFillHint(const ComboItem& group, std::int64_t held);
bool comboCollapses(const ComboItem& group, std::size_t optionCount, std::int64_t held);

// --- Units of a product ------------------------------------------------------

bool comboUnitIs(const OrderItem& unit, std::string_view productId);
bool comboUnitHasNote(const OrderItem& unit);
// Units of the product without an observation.
std::int64_t comboUnitsOf(std::span<const OrderItem> units, std::string_view productId);
// The last position holding a unit of the product without an observation;
// -1 when there is none.
std::int64_t comboRemovalIndex(const ComboPositions& positions, std::string_view productId);

// Products whose name matches the search text, in their order.
std::vector<ProductModel> comboFilterOptions(const std::vector<ProductModel>& products,
                                             std::string_view search);
bool comboOptionMatches(const ProductModel& product, std::string_view search);

// --- Surcharges ----------------------------------------------------------------

// The smallest surcharge of the group's options naming the product or one of
// its variations; 0 when none does.
std::int64_t comboOptionExtraCents(const ComboItem& group, const ProductModel& product);
// The least a path costs on top: 0 without products or when any product is
// free on it, else the smallest option surcharge.
std::int64_t comboPathExtraCents(const ComboItem& group, const std::vector<ProductModel>& products);
// The surcharge of one unit: the option naming its variation (found in the
// catalog by grid and grid variation), else its product, else its parent.
std::int64_t comboUnitExtraCents(const ComboItem& group, const OrderItem& unit,
                                 const std::vector<ProductModel>& catalog);
// The sum of comboUnitExtraCents over every unit of the groups.
std::int64_t comboSelectionExtraCents(const std::vector<ComboItem>& groups,
                                      const ComboPositionsById& positions,
                                      const std::vector<ProductModel>& catalog);

// --- Layout and what is missing --------------------------------------------

// A copy with a minimum of 0 of a group that has one above 0; else the group.
ComboItem comboOptionalGroup(const ComboItem& group);

std::vector<ComboBlock> comboBlocks(const std::vector<ComboItem>& groups,
                                    const ComboConfiguredSets& sets, const ComboGroupTest& shown);

// Ids of the groups that keep the combo from being submitted: groups outside
// the sets with too few or too many units; in a set, every filled path when
// two or more are filled, the one filled path out of its bounds, or one group
// standing for a required set left empty.
std::vector<std::string> comboPendingItems(const std::vector<ComboItem>& groups,
                                           const ComboPositionsById& positions,
                                           const ComboConfiguredSets& sets,
                                           const ComboGroupTest& offerable);

// --- Texts of a group section -------------------------------------------------

// "Escolha 2" when minimum and maximum are equal, else "Escolha de 0 a 3".
std::string comboGroupRuleText(const ComboItem& group);
// "1/3".
std::string comboGroupCountText(const ComboItem& group, std::int64_t held);
// "2× X-Burguer, 1× Batata": units grouped by product in order of first
// appearance, each named after its last unit.
std::string comboCollapsedSummary(std::span<const OrderItem> units);
// "+R$ 2,00 cada"; empty at 0.
std::string comboPathChipPrice(std::int64_t cents);

}  // namespace pdv
