// The combo configurator's group rules: capacity, units of a product, the
// option search, the surcharges, the blocks and the pending groups.
//
// Groups are combo items and units order lines, in their stored forms.
// "units" is a list of lines; "positions" a list of lines and nulls; the
// positions of several groups an object from group id to such a list. The
// alternative sets travel as comboConfiguredSets prints them
// ([{"alternative_group": n, "slots": [...]}]); a shown or offerable test as
// the list of the group ids that pass it (null: every group passes).

#include <algorithm>
#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/models/catalog/combo_item.h"
#include "core/models/catalog/product_model.h"
#include "core/models/json/json_format_error.h"
#include "core/models/order/order_item.h"
#include "pdv/compose/combo_group_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// The lines are parsed and not merely counted, so a malformed line fails here even though only the
// number of units is used.
std::int64_t unitCountArg(const value& units) {
  return static_cast<std::int64_t>(recordsArg<OrderItem>(units).size());
}

// Order and length are kept, because a position's index has meaning: [line, null, line] becomes
// three elements with the middle one empty. Dropping the nulls would shift the later positions.
ComboPositions comboPositionsArg(const value& list) {
  if (!list.is_array()) {
    throw JsonFormatError("positions must be a list");
  }
  ComboPositions out;
  for (const value& position : list.as_array()) {
    if (position.is_null()) {
      out.emplace_back();
    } else if (position.is_object()) {
      out.emplace_back(OrderItem::fromJson(position.as_object()));
    } else {
      throw JsonFormatError("a position must be a line or null");
    }
  }
  return out;
}

// Each member is read by comboPositionsArg, so one bad list makes the whole argument fail.
ComboPositionsById comboPositionsByIdArg(const value& json) {
  if (!json.is_object()) {
    throw JsonFormatError("positions by group must be an object");
  }
  ComboPositionsById out;
  for (const auto& entry : json.as_object()) {
    out[std::string(entry.key())] = comboPositionsArg(entry.value());
  }
  return out;
}

// Sets stay in the order given, and a repeated number is kept as a second entry instead of being
// merged.
ComboConfiguredSets comboSetsArg(const value& json) {
  if (!json.is_array()) {
    throw JsonFormatError("alternative sets must be a list");
  }
  ComboConfiguredSets out;
  for (const value& entry : json.as_array()) {
    if (!entry.is_object()) {
      throw JsonFormatError("an alternative set must be an object");
    }
    const object& set = entry.as_object();
    const value* number = set.if_contains("alternative_group");
    const value* slots = set.if_contains("slots");
    // is_int64 is strict: 2 is accepted, while 2.0 parses as a double and is refused. The contents
    // of "slots" are left to recordsArg.
    if (number == nullptr || !number->is_int64() || slots == nullptr) {
      throw JsonFormatError("an alternative set needs alternative_group and slots");
    }
    out.emplace_back(number->as_int64(), recordsArg<ComboItem>(*slots));
  }
  return out;
}

// Null and an empty list are opposites here. Null lets every group pass, while [] lets none pass,
// since no id can be found in it.
ComboGroupTest comboGroupTestArg(const value& json) {
  if (json.is_null()) {
    return [](const ComboItem&) { return true; };
  }
  std::vector<std::string> ids;
  for (const value& id : json.as_array()) {
    ids.emplace_back(id.as_string());
  }
  // The ids are captured by value because the returned test outlives this function's local list.
  return [ids](const ComboItem& group) {
    return std::find(ids.begin(), ids.end(), group.id) != ids.end();
  };
}

// The alternative number is printed as null when the block has none, so a reader can rely on all
// four keys being present.
object comboBlockJson(const ComboBlock& block) {
  object out;
  out["lead"] = block.lead.toJson();
  out["alternative_number"] =
      block.alternativeNumber ? value(*block.alternativeNumber) : value(nullptr);
  out["alternatives"] = recordsToArray(block.alternatives);
  out["required"] = block.required;
  return out;
}

}  // namespace

// The quoted names are what a caller types to reach an entry, and the lambda's parameter types say
// how its arguments are converted. Reordering parameters therefore changes the command's
// interface.
void registerComboGroupEntries(ProbeRegistry& registry) {
  registry.addFunction("comboCanAdd", [](object group, value units) {
    return comboCanAdd(ComboItem::fromJson(group), unitCountArg(units));
  });
  registry.addFunction("comboFillCount", [](object group, value units) {
    return comboFillCount(ComboItem::fromJson(group), unitCountArg(units));
  });
  registry.addFunction("comboFillHint", [](object group, value units) {
    return comboFillHint(ComboItem::fromJson(group), unitCountArg(units));
  });
  registry.addFunction("comboCollapses", [](object group, std::int64_t options, value units) {
    // A negative count is raised to 0 before the cast. Without that, -1 would wrap to the largest
    // std::size_t and look like a huge number of options.
    return comboCollapses(ComboItem::fromJson(group),
                          static_cast<std::size_t>(std::max<std::int64_t>(options, 0)),
                          unitCountArg(units));
  });
  registry.addFunction("comboUnitIs", [](object unit, object product) {
    // Only the id of the product is compared, yet the whole record is parsed, so the argument must
    // be a complete product in its stored form.
    return comboUnitIs(OrderItem::fromJson(unit), ProductModel::fromJson(product).id);
  });
  registry.addFunction("comboUnitHasNote",
                       [](object unit) { return comboUnitHasNote(OrderItem::fromJson(unit)); });
  registry.addFunction("comboUnitsOf", [](value units, object product) {
    return comboUnitsOf(recordsArg<OrderItem>(units), ProductModel::fromJson(product).id);
  });
  registry.addFunction("comboRemovalIndex", [](value positions, object product) {
    // Takes positions and not units, since the answer refers to the list with its empty places
    // still in it.
    return comboRemovalIndex(comboPositionsArg(positions), ProductModel::fromJson(product).id);
  });
  registry.addFunction("comboFilterOptions", [](value products, std::string search) {
    // The result is wrapped in a JSON value, as are the other lists these entries return.
    return value(recordsToArray(comboFilterOptions(recordsArg<ProductModel>(products), search)));
  });
  registry.addFunction("comboOptionExtraCents", [](object group, object product) {
    return comboOptionExtraCents(ComboItem::fromJson(group), ProductModel::fromJson(product));
  });
  registry.addFunction("comboPathExtraCents", [](object group, value products) {
    return comboPathExtraCents(ComboItem::fromJson(group), recordsArg<ProductModel>(products));
  });
  registry.addFunction("comboUnitExtraCents", [](object group, object unit, value catalog) {
    // The catalog is a plain list of products here; the surcharge itself is worked out by the
    // rule, not by this entry.
    return comboUnitExtraCents(ComboItem::fromJson(group), OrderItem::fromJson(unit),
                               recordsArg<ProductModel>(catalog));
  });
  registry.addFunction("comboSelectionExtraCents", [](value groups, value positions,
                                                      value catalog) {
    // Positions are keyed by group id, so the keys have to match the ids of the records in the
    // groups list.
    return comboSelectionExtraCents(recordsArg<ComboItem>(groups), comboPositionsByIdArg(positions),
                                    recordsArg<ProductModel>(catalog));
  });
  registry.addFunction("comboBlocks", [](value groups, value sets, value shown) {
    array out;
    // The sets argument has the shape that comboConfiguredSets prints, so that entry's output can
    // be passed in directly. The shown test is built from a list of ids: ["g1"] lets only group g1
    // pass.
    for (const ComboBlock& block :
         comboBlocks(recordsArg<ComboItem>(groups), comboSetsArg(sets), comboGroupTestArg(shown))) {
      out.emplace_back(comboBlockJson(block));
    }
    return value(out);
  });
  registry.addFunction(
      "comboPendingItems", [](value groups, value positions, value sets, value offerable) {
        array out;
        // Built from the same sets and test arguments as comboBlocks, plus the positions filled so
        // far. The answer is a list of group ids and not of records.
        for (const std::string& id :
             comboPendingItems(recordsArg<ComboItem>(groups), comboPositionsByIdArg(positions),
                               comboSetsArg(sets), comboGroupTestArg(offerable))) {
          out.emplace_back(boost::json::string(id));
        }
        return value(out);
      });
  // The leading underscore is part of the registered name and has to be typed by the caller.
  registry.addFunction("_GroupHeader.rule",
                       [](object group) { return comboGroupRuleText(ComboItem::fromJson(group)); });
  // An empty list is a valid argument and reaches the summary rule as no units at all.
  registry.addFunction("_CollapsedSummary._summary", [](value units) {
    return comboCollapsedSummary(recordsArg<OrderItem>(units));
  });
}

}  // namespace pdv::probe
