#pragma once
// What the combo configurator holds while it is open: the groups it shows,
// the row of positions of each, the alternative sets with the chosen paths,
// the combo count and the options that have arrived. Every operation of the
// screen that changes a row is a method here; the waiting ones (building a
// simple unit, the product configurator) happen in the view, which hands the
// unit over once it has it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/models/catalog/combo_model.h"
#include "core/models/order/order_item.h"
#include "pdv/compose/combo_assembly.h"
#include "pdv/compose/combo_group_rules.h"
#include "pdv/compose/combo_option.h"

namespace pdv {

// The combo count never grows beyond this.
inline constexpr std::int64_t kComboMaxCount = std::int64_t{1} << 30;

// A copy of a unit with a new id, so no two positions share one.
OrderItem comboFreshCopy(const OrderItem& unit);

// The unit restored from a cart line: quantity 1, priced at its product
// price plus its add-ons.
OrderItem comboUnitFromLine(const OrderItem& line);

// What a tap on an option of a group of maximum 1 does.
enum class ComboPickAction {
  configure,  // the option needs the product configurator
  build,      // a unit of it is built and replaces the group's choice
  unpick,     // the group (optional) is emptied
  keep,       // the required group keeps its choice
};

class ComboScreenState {
 public:
  // `prefilled` given (even empty) opens in edit mode.
  ComboScreenState(ComboModel combo, std::vector<ComboItem> items,
                   std::optional<std::vector<OrderItem>> prefilled);

  const ComboModel& combo() const { return combo_; }
  bool editMode() const { return editMode_; }
  const std::vector<ComboItem>& items() const { return items_; }
  const ComboConfiguredSets& configured() const { return configured_; }
  const ComboPositionsById& slots() const { return slots_; }
  const ComboPositions& positionsOf(const std::string& groupId) const;
  const ComboItem* group(const std::string& groupId) const;
  std::int64_t comboCount() const { return comboCount_; }
  void setComboCount(double count);
  const std::map<std::int64_t, std::string>& chosenPaths() const { return chosenPaths_; }

  // Options by group id, holding the groups whose options have arrived.
  void setOptions(std::map<std::string, std::vector<ComboOption>> options) {
    options_ = std::move(options);
  }
  const std::vector<ComboOption>* optionsOf(const std::string& groupId) const;

  bool offerable(const ComboItem& group) const;
  bool shown(const ComboItem& group) const;
  std::vector<ComboBlock> blocks() const;
  std::vector<std::string> pending() const;
  // Alternatives holding units; else the chosen path when it is one of them.
  std::vector<std::string> pickedIn(std::int64_t number,
                                    const std::vector<ComboItem>& alternatives) const;
  bool canSubmit() const;

  std::int64_t unitPriceCents(std::int64_t baseCents,
                              const std::vector<ProductModel>& catalog) const;
  std::int64_t totalCents(std::int64_t baseCents, const std::vector<ProductModel>& catalog) const;
  // Each filled position of each group, in order.
  std::vector<ComboSlotSelection> selections() const;

  // Groups that auto fill gives their minimum of their lone simple option.
  std::vector<std::pair<std::string, ComboOption>> autoFillPlan() const;

  // The group whose block to bring into view after `groupId` folded: the
  // next pending group (the lead of its block for an alternative); none when
  // nothing after it is pending.
  std::optional<std::string> nextPendingTarget(const std::string& groupId) const;

  ComboPickAction pickAction(const std::string& groupId, const ComboOption& option) const;

  // Row changes. Unknown groups and positions change nothing.
  void selectPath(const ComboBlock& block, const ComboItem& alternative);
  void placeSingle(const std::string& groupId, const OrderItem& unit);
  // Up to n empty positions, first to last, each a fresh copy.
  void addUnits(const std::string& groupId, const OrderItem& unit, std::int64_t n);
  // A configured unit: in a group of maximum 1 it replaces the choice,
  // otherwise it takes the first empty position (dropped when full).
  void placeConfigured(const std::string& groupId, OrderItem unit);
  void replaceUnit(const std::string& groupId, std::size_t position, OrderItem unit);
  void removeUnit(const std::string& groupId, std::size_t position);
  void decrement(const std::string& groupId, const ComboOption& option);
  void emptyGroup(const std::string& groupId);

 private:
  void hydrate(const std::vector<OrderItem>& lines);

  ComboModel combo_;
  bool editMode_;
  std::vector<ComboItem> items_;
  ComboConfiguredSets configured_;
  ComboPositionsById slots_;
  std::map<std::int64_t, std::string> chosenPaths_;
  std::int64_t comboCount_ = 1;
  std::map<std::string, std::vector<ComboOption>> options_;
};

}  // namespace pdv
