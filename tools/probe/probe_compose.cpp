// The configurators' rules: the product line builder (also as the `compose`
// verb, which applies a list of choices to a catalog fixture), combo offers
// and assembly, divider compatibility and assembly.
//
// The divider-share mark of a complement is local only, so the records'
// writers leave it out; here it travels as "is_shared" so a group printed by
// one call can be fed to the next.

#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/utc_date_time_converter.h"
#include "pdv/compose/combo_assembly.h"
#include "pdv/compose/combo_option.h"
#include "pdv/compose/divider_assembly.h"
#include "pdv/compose/divider_compatibility.h"
#include "pdv/compose/product_detail_choices.h"
#include "pdv/compose/product_line_builder.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Each string is converted explicitly, so the array holds plain JSON strings in the order of the
// list.
array texts(const std::vector<std::string>& list) {
  array out;
  for (const auto& s : list) {
    out.emplace_back(boost::json::string(s));
  }
  return out;
}

// Pairs the records with their printed form by index, so the array must come from the same list in
// the same order. Only true is written: for an ordinary complement A and a shared B, B gains
// "is_shared": true and A gets no key. The second bound stops the loop should the array be the
// shorter one.
void markShares(const std::vector<OrderComplement>& complements, array& json) {
  for (std::size_t i = 0; i < complements.size() && i < json.size(); ++i) {
    if (complements[i].isDividerShare) {
      json[i].as_object()["is_shared"] = true;
    }
  }
}

array linesToJson(const std::vector<OrderItem>& lines) {
  array out;
  for (const OrderItem& line : lines) {
    object json = line.toJson();
    // Both sides are checked because a line may have no complements, and its writer may leave the
    // key out.
    if (line.complements && json.contains("complements")) {
      markShares(*line.complements, json["complements"].as_array());
    }
    out.emplace_back(std::move(json));
  }
  return out;
}

// The records are parsed first and the local mark is then added from the raw JSON. This relies on
// recordsArg giving one record for each entry in the same order, since both loops use one index
// for the record and its source.
std::vector<OrderItem> linesFromJson(const value& list) {
  std::vector<OrderItem> lines = recordsArg<OrderItem>(list);
  const array& raw = list.as_array();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const object& line = raw[i].as_object();
    const value* complements = line.if_contains("complements");
    // Lines without a complement list have nothing to mark. Skipping them also keeps the optional
    // from being dereferenced while empty.
    if (!lines[i].complements || complements == nullptr || !complements->is_array()) {
      continue;
    }
    for (std::size_t j = 0; j < lines[i].complements->size(); ++j) {
      // A missing or non-boolean "is_shared" counts as false and is not an error, so complements
      // in their ordinary stored form can be passed in.
      const value* shared = complements->as_array()[j].as_object().if_contains("is_shared");
      (*lines[i].complements)[j].isDividerShare =
          shared != nullptr && shared->is_bool() && shared->as_bool();
    }
  }
  return lines;
}

// The counterpart of complementsToJson for a bare list of complements, with the same reading of
// the mark as in linesFromJson.
std::vector<OrderComplement> complementsFromJson(const value& list) {
  std::vector<OrderComplement> out = recordsArg<OrderComplement>(list);
  for (std::size_t j = 0; j < out.size(); ++j) {
    const value* shared = list.as_array()[j].as_object().if_contains("is_shared");
    out[j].isDividerShare = shared != nullptr && shared->is_bool() && shared->as_bool();
  }
  return out;
}

array complementsToJson(const std::vector<OrderComplement>& complements) {
  array out = recordsToArray(complements);
  markShares(complements, out);
  return out;
}

// Schedule groups named in the list are closed; every other one is open.
ScheduleOpenTest closedGroups(const value& list) {
  // Anything but a list closes nothing, and entries that are not strings are skipped. With
  // ["lunch"], the test is false for "lunch", true for "dinner" and true for an item that has no
  // group.
  std::set<std::string> closed;
  if (list.is_array()) {
    for (const value& v : list.as_array()) {
      if (v.is_string()) {
        closed.insert(std::string(v.as_string()));
      }
    }
  }
  // The set is captured by value, because the test is called after this function has returned.
  return [closed](const std::optional<std::string>& group) {
    return !group || !closed.contains(*group);
  };
}

// A missing or null "now" gives an empty optional, which is passed on to the line builder as it
// is. A value of another type is an error, so that a mistyped time is not quietly ignored.
std::optional<UtcTime> optNow(const object& fixture) {
  const value* now = fixture.if_contains("now");
  if (now == nullptr || now->is_null()) {
    return std::nullopt;
  }
  if (!now->is_string()) {
    throw JsonFormatError("compose: \"now\" must be a date-time text");
  }
  return UtcDateTimeConverter::fromJson(std::string(now->as_string()));
}

// Applies the fixture's choices in order and builds the line.
//
// Fixture: {"product": ProductModel, "category": CategoryModel?, "grids": [],
// "ingredients": [], "complements": [], "dividers": [], "store_id": "…",
// "now": "…", "choices": [{"op": …}, …]}. Ops: variation {id|null},
// quantity {value}, observation {text}, answer {question_id, option_id},
// toggle_kept {ingredient_id}, increment_group_item / toggle_group_item
// {group_id, ingredient_id}, decrement_group_item {group_id, ingredient_id},
// set_group_quantities {group_id, quantities: [[ingredient_id, n], …]},
// complement / remove_complement {id}, flavors {count, divider_id?},
// from_line {line}.
OrderItem composeLine(const object& fixture) {
  // Each choice replaces the state with the one returned by a ProductDetailChoices call, so later
  // choices see the effect of earlier ones and their order matters. A choice that fails ends the
  // whole call, and no partial line is built.
  RecordReader r(fixture, "compose");
  // The state shares this product, and the variation op below looks its ids up in the same object.
  auto product = std::make_shared<const ProductModel>(r.record<ProductModel>("product"));
  const std::optional<CategoryModel> category = r.optRecord<CategoryModel>("category");
  std::map<std::string, GridModel> grids;
  for (GridModel& g : r.recordsOr<GridModel>("grids")) {
    // emplace keeps the first record when an id occurs twice. The key is copied from the record
    // before the record is moved, because a pair builds its first member first.
    grids.emplace(g.id, std::move(g));
  }
  std::map<std::string, IngredientModel> ingredients;
  for (IngredientModel& i : r.recordsOr<IngredientModel>("ingredients")) {
    ingredients.emplace(i.id, std::move(i));
  }
  const std::vector<ComplementModel> complements = r.recordsOr<ComplementModel>("complements");
  const std::vector<DividerModel> dividers = r.recordsOr<DividerModel>("dividers");

  ProductDetailState state(product, r.optText("store_id"));
  // The complements on offer are put into the state before any choice runs, since the choices work
  // from the state they are given.
  state = state.copyWith({.availableComplements = complements});

  // Passes on both the ingredient a caller may already hold and the fixture's record for that id,
  // if there is one. Which of them supplies the name is decided by ingredientName. The map is
  // captured by reference, so this lookup must not outlive composeLine.
  const IngredientNameLookup names = [&](const std::string& id,
                                         const std::optional<IngredientModel>& given) {
    const auto it = ingredients.find(id);
    return ProductDetailChoices::ingredientName(
        given, it != ingredients.end() ? std::optional(it->second) : std::nullopt);
  };

  // The list may be absent, in which case the line is built from the untouched starting state.
  const value* choices = fixture.if_contains("choices");
  if (choices != nullptr && !choices->is_array()) {
    r.fail("choices", "expected a list");
  }
  std::size_t index = 0;
  // The two branches have different value categories, so the conditional yields a temporary array,
  // copied from the fixture when there are choices. The loop keeps that temporary alive, so raw
  // stays valid through the body.
  for (const value& raw : choices != nullptr ? choices->as_array() : array{}) {
    const std::string where = "choices[" + std::to_string(index++) + "]";
    if (!raw.is_object()) {
      throw JsonFormatError("compose: " + where + " must be an object");
    }
    // The position becomes part of the reader's context, so an error in the third choice is
    // reported under "compose choices[2]".
    RecordReader c(raw.as_object(), "compose " + where);
    const std::string op = c.text("op");
    // Finds the item and the limit of its group for the two ops that need both. The pointer leads
    // into the current state, so it is good only until state is assigned again, and each op has to
    // look it up afresh.
    const auto groupItem = [&]() -> std::pair<const CompositionGroupItem*, std::int64_t> {
      const CompositionGrouped* group = state.findGroup(c.text("group_id"));
      if (group == nullptr) {
        // The code after a fail call relies on it not returning: here the null group would be
        // dereferenced next.
        c.fail("group_id", "no such composition group");
      }
      const std::string ingredientId = c.text("ingredient_id");
      for (const CompositionGroupItem& item : group->items) {
        if (item.ingredientId == ingredientId) {
          return {&item, ProductDetailChoices::groupLimit(*group)};
        }
      }
      c.fail("ingredient_id", "no such item in the group");
    };
    if (op == "variation") {
      // A null or missing id passes an empty variation on, while an id the product does not have
      // is an error. The two are kept apart so that a typing mistake does not pass for a cleared
      // choice.
      const std::optional<std::string> id = c.optText("id");
      std::optional<ProductVariation> variation;
      if (id) {
        for (const ProductVariation& v : product->variations) {
          if (v.id == *id) {
            variation = v;
          }
        }
        if (!variation) {
          c.fail("id", "no such variation");
        }
      }
      state = ProductDetailChoices::setVariation(state, std::move(variation));
    } else if (op == "quantity") {
      // Read as a real number, so a quantity such as 0.5 reaches setQuantity without being rounded
      // here.
      state = ProductDetailChoices::setQuantity(state, c.real("value"));
    } else if (op == "observation") {
      state = ProductDetailChoices::setObservation(state, c.optText("text"));
    } else if (op == "answer") {
      // The option may be null but the question may not, so an empty answer can be sent for a
      // named question.
      state = ProductDetailChoices::selectQuestionAnswer(state, c.text("question_id"),
                                                         c.optText("option_id"));
    } else if (op == "toggle_kept") {
      state = ProductDetailChoices::toggleCompositionKept(state, c.text("ingredient_id"));
    } else if (op == "increment_group_item") {
      // The pair is resolved before the call, and the new state is assigned only after the call
      // has returned, so *item is still valid while the step runs.
      const auto [item, limit] = groupItem();
      state = ProductDetailChoices::incrementCompositionGroupedItem(state, c.text("group_id"),
                                                                    *item, limit, names);
    } else if (op == "toggle_group_item") {
      const auto [item, limit] = groupItem();
      state = ProductDetailChoices::toggleCompositionGroupedItem(state, c.text("group_id"), *item,
                                                                 limit, names);
    } else if (op == "decrement_group_item") {
      // The ids are passed on without a lookup here, unlike in the two ops above, so an unknown
      // item is not reported by this function.
      state = ProductDetailChoices::decrementCompositionGroupedItem(state, c.text("group_id"),
                                                                    c.text("ingredient_id"));
    } else if (op == "set_group_quantities") {
      // A vector and not a map, so the pairs reach the rule in the order written, with repeated
      // ids included.
      std::vector<std::pair<std::string, std::int64_t>> quantities;
      // The pairs are mixed arrays and not records, so they are taken from the raw object and
      // checked by hand.
      const value* list = raw.as_object().if_contains("quantities");
      if (list == nullptr || !list->is_array()) {
        c.fail("quantities", "expected a list of [ingredient_id, quantity]");
      }
      for (const value& pair : list->as_array()) {
        const array* p = pair.if_array();
        if (p == nullptr || p->size() != 2 || !(*p)[0].is_string() || !(*p)[1].is_number()) {
          c.fail("quantities", "expected a list of [ingredient_id, quantity]");
        }
        // to_number accepts 2 and 2.0 as 2 but throws for 1.5, since the conversion must be exact.
        quantities.emplace_back(std::string((*p)[0].as_string()),
                                (*p)[1].to_number<std::int64_t>());
      }
      state = ProductDetailChoices::setCompositionGroupedQuantities(state, c.text("group_id"),
                                                                    quantities, names);
    } else if (op == "complement") {
      const std::string id = c.text("id");
      // Adding needs the full complement record, so the id must be in the fixture's list.
      // Removing, below, needs only the id.
      const auto it = std::find_if(complements.begin(), complements.end(),
                                   [&](const ComplementModel& m) { return m.id == id; });
      if (it == complements.end()) {
        c.fail("id", "no such complement in the fixture");
      }
      state = ProductDetailChoices::incrementProductComplement(state, *it);
    } else if (op == "remove_complement") {
      state = ProductDetailChoices::decrementProductComplement(state, c.text("id"));
    } else if (op == "flavors") {
      // The divider is optional: {"op": "flavors", "count": 2} passes none on. An id that is given
      // has to be found among the fixture's dividers.
      std::optional<DividerModel> divider;
      if (const std::optional<std::string> id = c.optText("divider_id")) {
        for (const DividerModel& d : dividers) {
          if (d.id == *id) {
            divider = d;
          }
        }
        if (!divider) {
          c.fail("divider_id", "no such divider in the fixture");
        }
      }
      state = ProductDetailChoices::setFlavorCount(state, c.integer("count"), std::move(divider));
    } else if (op == "from_line") {
      // The line is applied to the state reached so far, so choices made before this op are part
      // of its input and those after it act on its result.
      state = ProductDetailChoices::initializeFromOrderItem(state, c.record<OrderItem>("line"));
    } else {
      c.fail("op", "unknown choice " + op);
    }
  }

  // A grid missing from the fixture gives an empty optional and not an error, which leaves it to
  // the builder to deal with.
  const GridLookup gridLookup = [&](const std::string& id) -> std::optional<GridModel> {
    const auto it = grids.find(id);
    return it != grids.end() ? std::optional(it->second) : std::nullopt;
  };
  // The builder knows only ids, so this wraps the lookup above with no ingredient already in hand.
  const IngredientIdNameLookup ingredientName = [&](const std::string& id) {
    return names(id, std::nullopt);
  };
  return buildProductDetailOrderItem(category, gridLookup, ingredientName, state, optNow(fixture));
}

// Null and an empty list stay distinct: null gives no list at all, while [] gives a list with no
// products in it.
std::optional<std::vector<ProductModel>> optProducts(const value& list) {
  if (list.is_null()) {
    return std::nullopt;
  }
  return recordsArg<ProductModel>(list);
}

}  // namespace

// Options are checked before standard input is read, so a wrong option fails at once instead of
// waiting for input. Failures leave as exceptions, and 0 is the only value returned.
int runComposeVerb(const std::vector<std::string>& args) {
  bool wire = false;
  for (const std::string& a : args) {
    if (a == "--wire") {
      wire = true;
    } else {
      throw UsageError("compose: unknown option " + a);
    }
  }
  // Reads up to the end of input, including white space, which stream extraction with >> would
  // skip. The braces keep this from being parsed as a function declaration.
  const std::string input{std::istreambuf_iterator<char>(std::cin),
                          std::istreambuf_iterator<char>()};
  const value json = parseJsonText(input);
  if (!json.is_object()) {
    throw JsonFormatError("compose: expected a JSON object");
  }
  const OrderItem line = composeLine(json.as_object());
  // --wire changes only the writer used for the finished line; the choices and the building are
  // the same in both forms.
  std::cout << toJsonText(wire ? line.toWireJson() : line.toJson()) << '\n';
  return 0;
}

void registerComposeEntries(ProbeRegistry& registry) {
  // Takes the same fixture as the compose verb and prints the line in its stored form.
  registry.addFunction("buildProductDetailOrderItem",
                       [](object fixture) { return value(composeLine(fixture).toJson()); });
  registry.addFunction("ProductDetailChoices.groupLimit", [](object group) {
    return ProductDetailChoices::groupLimit(CompositionGrouped::fromJson(group));
  });
  // Returns a list of ids, so a line without any gives [] and not null.
  registry.addFunction("cartLineVariationIds", [](object product, object line) {
    array out;
    for (const std::string& id :
         cartLineVariationIds(ProductModel::fromJson(product), OrderItem::fromJson(line))) {
      out.emplace_back(boost::json::string(id));
    }
    return value(out);
  });

  // The store id is required here and is passed to the price rule as given, even when it is empty.
  registry.addFunction("comboPriceFor", [](object combo, std::string store) {
    return comboPriceFor(ComboModel::fromJson(combo), store);
  });
  registry.addFunction("comboConfiguredSets", [](value slots) {
    array out;
    // Each set is printed under the two keys comboSetsArg reads, so the result can be passed to
    // comboBlocks and comboPendingItems.
    for (const auto& [group, members] : comboConfiguredSets(recordsArg<ComboItem>(slots))) {
      object entry;
      entry["alternative_group"] = group;
      entry["slots"] = recordsToArray(members);
      out.emplace_back(std::move(entry));
    }
    return value(out);
  });
  registry.addFunction("comboSetRequired",
                       [](value slots) { return comboSetRequired(recordsArg<ComboItem>(slots)); });
  // The last argument names the schedule groups that are closed. Null is accepted there and means
  // that all are open.
  registry.addFunction("offerableComboItem", [](object slot, value products, std::string store,
                                                value closed) {
    const auto out = offerableComboItem(
        ComboItem::fromJson(slot), recordsArg<ProductModel>(products), store, closedGroups(closed));
    // Both branches are JSON values because a conditional needs one common type. Null stands for a
    // slot that is not offerable.
    return out ? value(out->toJson()) : value(nullptr);
  });
  registry.addFunction(
      "offerableComboItems", [](object combo, value products, std::string store, value closed) {
        const auto out =
            offerableComboItems(ComboModel::fromJson(combo), recordsArg<ProductModel>(products),
                                store, closedGroups(closed));
        // A null result is kept apart from []: the first means the rule returned no list, the
        // second that it returned an empty one.
        return out ? value(recordsToArray(*out)) : value(nullptr);
      });
  // Unlike the two entries above, this one accepts null for the products and hands the rule an
  // empty optional.
  registry.addFunction("comboScreenItems", [](object combo, value products, std::string store,
                                              value closed, bool editing) {
    return value(recordsToArray(comboScreenItems(ComboModel::fromJson(combo), optProducts(products),
                                                 store, closedGroups(closed), editing)));
  });
  registry.addFunction("comboAllowedVariationIds", [](object slot, object product) {
    return value(texts(
        comboAllowedVariationIds(ComboItem::fromJson(slot), ProductModel::fromJson(product))));
  });
  // Entries of the allowed list that are not strings are dropped, and anything but a list counts
  // as no ids.
  registry.addFunction("simpleComboChoice", [](object product, value allowed, bool hasComplements) {
    std::vector<std::string> ids;
    if (allowed.is_array()) {
      for (const value& v : allowed.as_array()) {
        if (v.is_string()) {
          ids.emplace_back(v.as_string());
        }
      }
    }
    const auto choice = simpleComboChoice(ProductModel::fromJson(product), ids, hasComplements);
    // No choice prints as null, while a choice without a variation prints as {"variation_id":
    // null}. Callers have to tell these two apart.
    if (!choice) {
      return value(nullptr);
    }
    object out;
    out["variation_id"] =
        choice->variationId ? value(boost::json::string(*choice->variationId)) : value(nullptr);
    return value(out);
  });
  // Selections: [{"slot": ComboItem, "item": OrderItem, "variation_id": "…"?}];
  // the slot extra is the surcharge of the option naming the unit.
  registry.addFunction("buildComboOrderItems", [](object combo, std::int64_t price,
                                                  std::int64_t quantity, value selections) {
    // The two vectors run in parallel: variations[i] belongs to list[i]. A selection without a
    // variation still adds an empty entry, or the later ids would move up by one.
    std::vector<ComboSlotSelection> list;
    std::vector<std::optional<std::string>> variations;
    if (!selections.is_array()) {
      throw JsonFormatError("buildComboOrderItems: selections must be a list");
    }
    for (const value& s : selections.as_array()) {
      if (!s.is_object()) {
        throw JsonFormatError("buildComboOrderItems: a selection must be an object");
      }
      RecordReader r(s.as_object(), "ComboSlotSelection");
      list.push_back({r.record<ComboItem>("slot"), r.record<OrderItem>("item")});
      variations.push_back(r.optText("variation_id"));
    }
    std::size_t next = 0;
    // The callback is given no index, so it takes the variation ids in call order. It relies on
    // the builder asking once for each selection, in list order: with ids "a", none, "b", the
    // third call uses "b". A builder that asked more often would run past the end.
    const ComboSlotExtra extra = [&](const ComboItem& slot, const OrderItem& unit) {
      return comboSlotExtraCents(slot, unit, variations[next++]);
    };
    return value(linesToJson(
        buildComboOrderItems(ComboModel::fromJson(combo), price, extra, quantity, list)));
  });

  // The dividers are filtered for one product; the next entry goes the other way and filters
  // products for one divider.
  registry.addFunction("compatibleDividersFor", [](object product, value dividers) {
    return value(recordsToArray(compatibleDividersFor(ProductModel::fromJson(product),
                                                      recordsArg<DividerModel>(dividers))));
  });
  registry.addFunction(
      "compatibleDividerProducts", [](object divider, std::string itemId, value products) {
        return value(recordsToArray(compatibleDividerProducts(
            DividerModel::fromJson(divider), itemId, recordsArg<ProductModel>(products))));
      });
  registry.addFunction(
      "dividedSharedFor", [](value shared, std::int64_t n, std::optional<std::int64_t> lineIndex) {
        return value(complementsToJson(
            dividedSharedFor(complementsFromJson(shared), n, lineIndex.value_or(0))));
      });
  // Lowers the number of arguments a caller must give to two, which is what lets the line index be
  // left out.
  registry.setRequiredArity("dividedSharedFor", 2);
  // Places keep their index, and a null becomes an empty slot, so a divider that is only partly
  // filled can be priced.
  registry.addFunction("_DividerScreenState._unitPriceCents",
                       [](object divider, value places, value shared) {
                         std::vector<std::optional<OrderItem>> slots;
                         for (const value& place : places.as_array()) {
                           if (place.is_null()) {
                             slots.emplace_back();
                           } else {
                             // The place is wrapped in a list of one so that linesFromJson also
                             // reads its share marks. One entry gives one line, so front() has an
                             // element to return.
                             slots.emplace_back(linesFromJson(array{place}).front());
                           }
                         }
                         return dividerUnitPriceCents(DividerModel::fromJson(divider), slots,
                                                      complementsFromJson(shared));
                       });
  // Shared complements and flavour lines are read with their marks, and the built lines are
  // printed with them, so this output can go straight into the two entries below.
  registry.addFunction("buildDividedOrderItems", [](object divider, std::int64_t quantity,
                                                    value shared, value flavours) {
    return value(
        linesToJson(buildDividedOrderItems(DividerModel::fromJson(divider), quantity,
                                           complementsFromJson(shared), linesFromJson(flavours))));
  });
  // Reads the marks printed by buildDividedOrderItems. Lines written without "is_shared" reach the
  // rule with every complement unmarked.
  registry.addFunction("recoverSharedComplements", [](value lines) {
    return value(complementsToJson(recoverSharedComplements(linesFromJson(lines))));
  });
  // Takes and returns lines in the marked form, so its result can be used as the flavours of a new
  // buildDividedOrderItems call.
  registry.addFunction("rebuildSlotsForEditing", [](value lines) {
    return value(linesToJson(rebuildSlotsForEditing(linesFromJson(lines))));
  });
}

}  // namespace pdv::probe
