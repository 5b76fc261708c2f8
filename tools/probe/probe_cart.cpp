// The cart columns and the line dialogs: grouped rows, the group totals
// line, editability, the line card's texts, the divided item's shared
// add-ons, combo slots, the dashed rule, and the discount and quantity
// dialogs' figures. Lines and orders travel in their stored forms.

#include <boost/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/models/order/order_item.h"
#include "core/models/order/order_model.h"
#include "pdv/editor/cart_dialog_rules.h"
#include "pdv/editor/cart_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Keeps the text of each detail, in the order the rule gave them. A detail with an empty text
// still takes its place in the list, so positions match the rule's result.
value cartProbeTexts(const std::vector<CartDetail>& details) {
  array out;
  for (const CartDetail& detail : details) {
    out.emplace_back(boost::json::string(detail.text));
  }
  return out;
}

// A std::set is walked in ascending order and holds no duplicates, so the output does not depend
// on the order of the cart lines: ids met as "b", "a", "b" come out as ["a", "b"].
value cartProbeIds(const std::set<std::string>& ids) {
  array out;
  for (const std::string& id : ids) {
    out.emplace_back(boost::json::string(id));
  }
  return out;
}

// Keeps a missing text apart from an empty one: nullopt becomes null, while an empty string stays
// "". Both branches are wrapped in value because the conditional needs a common type.
value cartProbeOptionalText(const std::optional<std::string>& text) {
  return text ? value(boost::json::string(*text)) : value(nullptr);
}

}  // namespace

// Entries keep nothing between calls. Each one decodes its lines or order from JSON, runs a single
// rule or dialog state on them and writes the result back, so a sequence of user actions cannot be
// spread over several calls.
void registerCartEntries(ProbeRegistry& registry) {
  registry.addFunction("CartPanel._rows", [](value items) {
    array out;
    for (const CartRowDescriptor& row : cartRowDescriptors(recordsArg<OrderItem>(items))) {
      object entry;
      entry["code"] = cartProbeOptionalText(row.code);
      entry["comboCode"] = cartProbeOptionalText(row.comboCode);
      // The cast settles the number on JSON's signed integer kind, whatever integer type the row
      // descriptor uses.
      entry["index"] = static_cast<std::int64_t>(row.index);
      entry["key"] = row.key;
      out.emplace_back(std::move(entry));
    }
    return value(out);
  });
  registry.addFunction("groupTotalsLine", [](value lines) {
    return groupTotalsLine(recordsArg<OrderItem>(lines)).toJson();
  });
  // A row's action drawn for the line `lineId` at `index`, against the cart
  // as it is when the action runs.
  registry.addFunction("cartLineStillAt", [](value items, std::int64_t index, std::string lineId) {
    // A negative index has to be stopped before the cast to size_t, where -1 would turn into the
    // largest value of that type. An index past the end is not refused here; it goes to
    // cartLineStillAt, whose answer is the result. Arguments are counted from 1 in the message, so
    // the index is number 2.
    if (index < 0) {
      throw UsageError("argument 2: expected a line index, got " + std::to_string(index));
    }
    return cartLineStillAt(recordsArg<OrderItem>(items), static_cast<std::size_t>(index), lineId);
  });
  registry.addFunction("CartPanelCheckout._editable",
                       [](object order) { return cartIsEditable(OrderModel::fromJson(order)); });
  registry.addFunction("splitCartLine.notice",
                       [](object line) { return splitNotice(OrderItem::fromJson(line)); });
  registry.addFunction("_serviceChargeBps",
                       [](object line) { return serviceChargeBps(OrderItem::fromJson(line)); });
  registry.addFunction("_CartItemPriceBreakdown", [](object line) {
    const CartPriceBreakdown texts = cartPriceBreakdown(OrderItem::fromJson(line));
    object out;
    out["serviceCharge"] = texts.serviceCharge;
    out["campaignChip"] = texts.campaignChip;
    out["listPrice"] = texts.listPrice;
    out["quantityTimesPrice"] = texts.quantityTimesPrice;
    return out;
  });
  // Runs the same rule as DividerSlotContent.details, but with false as its second argument and no
  // set of ids, so the two entries can be compared on one line.
  registry.addFunction("CartItemCard.details", [](object line) {
    return cartProbeTexts(cartLineDetails(OrderItem::fromJson(line), false));
  });
  registry.addFunction("DividerSlotContent.details", [](object line, value leftOut) {
    std::set<std::string> ids;
    // Anything but a list, null included, means that nothing is left out. Inside a list, elements
    // that are not strings are skipped without an error and repeats collapse: ["a", 3, "a"] leaves
    // just "a" in the set.
    if (leftOut.is_array()) {
      for (const value& id : leftOut.as_array()) {
        if (id.is_string()) {
          ids.insert(std::string(id.as_string()));
        }
      }
    }
    return cartProbeTexts(cartLineDetails(OrderItem::fromJson(line), true, ids));
  });
  registry.addFunction(
      "_flavorCount", [](value lines) { return dividerFlavorCount(recordsArg<OrderItem>(lines)); });
  // Shows the ids alone, sorted by the set. The _sharedComplements entry takes the same lines and
  // shows the display texts in the order its rule returns them, so the two lists need not line up
  // by position.
  registry.addFunction("_sharedIds", [](value lines) {
    return cartProbeIds(sharedComplementIds(recordsArg<OrderItem>(lines)));
  });
  registry.addFunction("_sharedComplements", [](value lines) {
    array out;
    for (const OrderComplement& complement : sharedComplements(recordsArg<OrderItem>(lines))) {
      out.emplace_back(boost::json::string(sharedComplementText(complement)));
    }
    return value(out);
  });
  registry.addFunction("_comboName",
                       [](value lines) { return comboCardName(recordsArg<OrderItem>(lines)); });
  registry.addFunction("_isNew",
                       [](value lines) { return anyLineNew(recordsArg<OrderItem>(lines)); });
  registry.addFunction("_groups", [](value lines) {
    array out;
    for (const ComboSlotGroup& group : comboSlotGroups(recordsArg<OrderItem>(lines))) {
      object entry;
      // A group without a heading is written with null, and its lines still follow, so no line
      // drops out of the output for lack of a heading.
      entry["heading"] = cartProbeOptionalText(group.heading);
      // Lines go back out as records in stored form, so the output of a group can be fed to
      // another entry that takes lines.
      entry["lines"] = recordsToArray(group.lines);
      out.emplace_back(std::move(entry));
    }
    return value(out);
  });
  // Reports only where each dash begins. How long a dash is drawn does not appear in the result.
  registry.addFunction("_DashedLinePainter.dashes", [](double width) {
    array out;
    for (const double x : dashStarts(width)) {
      out.emplace_back(x);
    }
    return value(out);
  });
  // The dialog after typing `percent` (or, when null, `fixed`) into its
  // fields; both null shows it as it opens.
  registry.addFunction("ItemDiscountDialog.preview", [](object line, value percent, value fixed) {
    // The order matters: the state opens on the stored line, takes at most one edit, and is read
    // only after that, so all the figures below describe the same moment of the dialog.
    ItemDiscountState state(OrderItem::fromJson(line));
    // A text in percent wins over one in fixed: with "10" and "5" given, only editPercent runs.
    // The values must be strings, as typed; a JSON number counts as nothing typed. An empty string
    // is still an edit, unlike null.
    if (percent.is_string()) {
      state.editPercent(percent.as_string().c_str());
    } else if (fixed.is_string()) {
      state.editValue(fixed.as_string().c_str());
    }
    object out;
    out["percentText"] = state.percentText();
    out["valueText"] = state.valueText();
    out["percentBps"] = state.percentBps();
    out["lineDiscountCents"] = state.lineDiscountCents();
    out["unitPriceCents"] = state.unitPriceCents();
    // This key carries the per-unit discount although its name does not say so. The line's
    // discount and the applied discount are separate figures under their own keys.
    out["discountCents"] = state.perUnitDiscountCents();
    out["appliedDiscountCents"] = state.appliedDiscountCents();
    out["finalPriceCents"] = state.finalPriceCents();
    out["valid"] = state.valid();
    out["offersRemove"] = state.offersRemove();
    out["breakdown"] = cartProbeOptionalText(state.breakdown());
    return out;
  });
  // The quantity dialog of a unit opened on a stored quantity, after typing
  // `typed` (null: as it opens).
  registry.addFunction("QuantityEditDialog.read",
                       [](std::string unit, std::int64_t initial, value typed) {
                         // The unit is decoded first because the state needs it together with the
                         // stored quantity. What is typed afterwards goes through edit(), as a
                         // later step on a dialog that is already open.
                         QuantityEntryState state(UnitType::fromCode(unit), initial);
                         // Only a string counts as typing. An empty string clears or changes the
                         // field through edit(), while null leaves the dialog as it opened.
                         if (typed.is_string()) {
                           state.edit(typed.as_string().c_str());
                         }
                         object out;
                         out["text"] = state.text();
                         const std::optional<std::int64_t> quantity = state.quantity();
                         // A text that yields no quantity gives null, so it cannot be mistaken for
                         // a quantity of 0. The raw text, the validity and the message are
                         // reported beside it, which shows how the dialog judged the same input.
                         out["quantity"] = quantity ? value(*quantity) : value(nullptr);
                         out["valid"] = state.valid();
                         out["message"] = cartProbeOptionalText(state.message());
                         return out;
                       });
}

}  // namespace pdv::probe
