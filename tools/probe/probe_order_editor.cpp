// The order editor's frame and catalog: route reconciliation, tab chips,
// closing, the catalog's layout measures, listing and card price texts, the
// modality tag, the product picker and the conversation link.
//
// Open tabs travel as {"tabs": [{"id", "order_id"?, "label"?, "origin"?,
// "inbox_link"?: {"conversation_id", "title"}}], "active_id"?}; lists of
// products, combos, categories and lines in their stored form.

#include <boost/json.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/editor/catalog_layout.h"
#include "pdv/editor/catalog_listing.h"
#include "pdv/editor/current_order_items.h"
#include "pdv/editor/modality.h"
#include "pdv/editor/order_conversation.h"
#include "pdv/editor/order_tab_rules.h"
#include "pdv/editor/product_card_utils.h"
#include "pdv/order/open_orders_notifier.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_notifier_ops.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// A list argument of stored records, read one by one.
template <typename T>
std::vector<T> recordsOf(const value& list) {
  // Strict about shape: as_array() and as_object() throw when the argument is not a list or a row
  // is not an object, and a record that fails to read stops the whole list. The order is kept,
  // which matters because filter results point into the returned vector.
  std::vector<T> records;
  for (const value& row : list.as_array()) {
    records.push_back(T::fromJson(row.as_object()));
  }
  return records;
}

// Lenient: a missing key, null and a value that is not a text all give nullopt, so {"label": 5}
// reads like no label. An empty text is kept as "".
std::optional<std::string> textField(const object& o, const char* key) {
  const value* v = o.if_contains(key);
  // if_contains returns a null pointer for an absent key, so the pointer has to be tested before
  // the kind.
  return v != nullptr && v->is_string() ? std::optional<std::string>(std::string(v->as_string()))
                                        : std::nullopt;
}

// A missing "tabs", or one that is not a list, gives a state without tabs, while a row that is not
// an object throws. {"tabs": [{"id": "t1"}], "active_id": "t1"} gives one tab "t1" with the label
// for new tabs, no order, no origin and no link, and makes "t1" the active id.
OpenOrdersState openTabsOf(const object& json) {
  OpenOrdersState state;
  if (const value* tabs = json.if_contains("tabs"); tabs != nullptr && tabs->is_array()) {
    for (const value& row : tabs->as_array()) {
      const object& o = row.as_object();
      OrderTab tab;
      // A tab without an id is not refused; it gets the empty id.
      tab.id = textField(o, "id").value_or("");
      tab.orderId = textField(o, "order_id");
      tab.label = textField(o, "label").value_or(OrderTab::kNewLabel);
      tab.origin = textField(o, "origin");
      // Only an object makes a link; null or another kind leaves the tab without one. An empty
      // object still counts and gives a link whose two texts are empty.
      if (const value* link = o.if_contains("inbox_link"); link != nullptr && link->is_object()) {
        tab.inboxLink = InboxLink{textField(link->as_object(), "conversation_id").value_or(""),
                                  textField(link->as_object(), "title").value_or("")};
      }
      state.tabs.push_back(std::move(tab));
    }
  }
  // Taken as given and not compared with the tabs, so a state whose active id names no tab can be
  // tried too.
  state.activeId = textField(json, "active_id");
  return state;
}

// The counterpart of openTabsOf for one tab. Absent optional fields are left out instead of
// written as null, and the keys are the ones openTabsOf reads, so a tab written here can be read
// back with the same fields. A new field has to be added on both sides.
value openTabJson(const OrderTab& tab) {
  object out{{"id", tab.id}};
  if (tab.orderId) {
    out["order_id"] = *tab.orderId;
  }
  out["label"] = tab.label;
  if (tab.origin) {
    out["origin"] = *tab.origin;
  }
  if (tab.inboxLink) {
    out["inbox_link"] =
        object{{"conversation_id", tab.inboxLink->conversationId}, {"title", tab.inboxLink->title}};
  }
  return out;
}

// Produces the same shape openTabsOf accepts, so the "state" answered by one run can seed the next
// one.
value openTabsJson(const OpenOrdersState& state) {
  array tabs;
  for (const OrderTab& tab : state.tabs) {
    tabs.push_back(openTabJson(tab));
  }
  object out{{"tabs", std::move(tabs)}};
  // No active tab leaves the key out, which textField reads back as nullopt.
  if (state.activeId) {
    out["active_id"] = *state.activeId;
  }
  return out;
}

value openTabOrNull(const std::optional<OrderTab>& tab) {
  return tab ? openTabJson(*tab) : value(nullptr);
}

// The editor's own tabs notifier, seeded with `open`. Operations that open
// a stored order load it into a draft, which needs the data store: only the
// ones that work on the tab list alone are offered.
value runOpenOrdersOp(OpenOrdersNotifier& notifier, const ProbeOp& op) {
  // Each branch checks the argument count first and converts the arguments before calling the
  // notifier, so a malformed operation is refused without changing the tabs. closeTab returns from
  // its own branch because it has a result to report; setActive, ensureTab and ensureOrderTab fall
  // through to the null at the end.
  if (op.name == "closeTab") {
    op.expectAtMost(1);
    return openTabOrNull(notifier.closeTab(op.arg<std::string>(0)));
  }
  if (op.name == "setActive") {
    op.expectAtMost(1);
    notifier.setActive(op.arg<std::string>(0));
  } else if (op.name == "ensureTab") {
    op.expectAtMost(1);
    notifier.ensureTab(op.arg<std::string>(0));
  } else if (op.name == "ensureOrderTab") {
    op.expectAtMost(2);
    notifier.ensureOrderTab(op.arg<std::string>(0), op.arg<std::string>(1));
  } else if (op.name == "openNewTab") {
    // [inbox link {"conversation_id", "title"} or null, origin or null]
    op.expectAtMost(2);
    std::optional<InboxLink> link;
    // A missing argument and null both mean no link. A given object makes one even when its fields
    // are absent, which then read as empty texts, as in openTabsOf.
    if (const auto given = op.arg<std::optional<object>>(0)) {
      link = InboxLink{textField(*given, "conversation_id").value_or(""),
                       textField(*given, "title").value_or("")};
    }
    // The origin is converted before the notifier is called, so a bad origin throws without a tab
    // having been opened.
    return value(notifier.openNewTab(std::move(link), op.arg<std::optional<std::string>>(1)));
  } else {
    // Ends the whole run: the exception leaves the entry, and the results of earlier operations
    // are not reported.
    throw op.unknown();
  }
  return nullptr;
}

// The filters return pointers into the list they were given, so that list has to be alive while
// this runs. The pointers must not be null. Only the ids are copied, in the order of the result.
array ids(const std::vector<const ProductModel*>& products) {
  array out;
  for (const ProductModel* p : products) {
    out.emplace_back(boost::json::string(p->id));
  }
  return out;
}

array ids(const std::vector<const ComboModel*>& combos) {
  array out;
  for (const ComboModel* c : combos) {
    out.emplace_back(boost::json::string(c->id));
  }
  return out;
}

// Lets "" and null both stand for no category: "" becomes nullopt, "c1" stays "c1". The category
// filters are called through it, so an empty id is not looked up as if it were a real one.
std::optional<std::string> nonEmpty(std::optional<std::string> text) {
  return text && !text->empty() ? text : std::nullopt;
}

void registerFrame(ProbeRegistry& registry) {
  registry.addFunction("OrderEditorHost._reconcileWithRequestedRoute",
                       [](object open, std::optional<std::string> requestedTabId,
                          std::optional<std::string> orderId, std::optional<object> passedOrder) {
                         // Of the passed order only the id matters to the reconciliation. Without
                         // a passed order it stays nullopt.
                         std::optional<std::string> passedId;
                         if (passedOrder) {
                           passedId = OrderModel::fromJson(*passedOrder).id;
                         }
                         return std::string(routeTabActionName(reconcileRequestedRoute(
                             openTabsOf(open), requestedTabId, orderId, passedId)));
                       });
  registry.addFunction("_firstName",
                       [](object order) { return tabChipName(OrderModel::fromJson(order)); });
  registry.addFunction("_TabChip.title", [](object order, std::string label) {
    return tabChipTitle(OrderModel::fromJson(order), label);
  });
  registry.addFunction("_TabChip.subtitle", [](object order, UtcTime now) {
    return tabChipSubtitle(OrderModel::fromJson(order), now);
  });
  registry.addFunction("_elapsedFor", [](object order, UtcTime now) {
    return static_cast<std::int64_t>(tabElapsed(OrderModel::fromJson(order), now).count());
  });
  registry.addFunction("_formatHoursMinutes", [](std::int64_t seconds) {
    return formatHoursMinutes(std::chrono::seconds(seconds));
  });
  registry.addFunction("OrderEditorHost._closeTabDestination",
                       [](object open, std::string closedTabId) {
                         const OpenOrdersState state = openTabsOf(open);
                         std::optional<std::string> origin;
                         // The origin is taken from the seeded state before the close, so it does
                         // not depend on what the notifier still holds afterwards. An id that
                         // matches no tab leaves it empty.
                         for (const OrderTab& tab : state.tabs) {
                           if (tab.id == closedTabId) {
                             origin = tab.origin;
                           }
                         }
                         // A container of its own for this call keeps tabs from leaking between
                         // calls. The notifier reference belongs to the container and must not
                         // outlive it.
                         ProviderContainer container;
                         OpenOrdersNotifier& tabs = container.read(openOrdersProvider.notifier());
                         tabs.setState(state);
                         // The destination follows from two things: what closeTab returns and the
                         // origin of the closed tab, looked up above.
                         return closedTabDestination(tabs.closeTab(closedTabId), origin);
                       });
  // The open tabs (null: none yet) after operations of the editor's tabs
  // notifier: closeTab, setActive, ensureTab, ensureOrderTab, openNewTab.
  registry.addFunction("OpenOrdersNotifier", [](std::optional<object> open, value ops) {
    ProviderContainer container;
    OpenOrdersNotifier& notifier = container.read(openOrdersProvider.notifier());
    // Null leaves the notifier in its initial state. An empty object is different: it sets a state
    // without tabs explicitly.
    if (open) {
      notifier.setState(openTabsOf(*open));
    }
    // Declared before the subscription, so it is destroyed after it; the callback holds a
    // reference to this counter. Listening starts only after the seed has been set, which keeps
    // the seeding apart from what the operations publish.
    std::size_t published = 0;
    const ProviderSubscription heard =
        container.listen(openOrdersProvider, [&published](const OpenOrdersState&) { ++published; });
    array returns;
    // probeOps checks the form of the whole list before the first operation runs. Unknown names
    // and bad arguments are found only when their turn comes. Each completed operation adds
    // exactly one entry to `returns`, so positions in both lists match.
    for (const ProbeOp& op : probeOps(ops)) {
      returns.push_back(runOpenOrdersOp(notifier, op));
    }
    // The state is read after the loop, so it reflects every operation.
    return probeNotifierRun(openTabsJson(container.read(openOrdersProvider)), std::move(returns),
                            published);
  });
  registry.addFunction("closingDiscardsLines", [](object draft, std::optional<object> loaded) {
    std::optional<OrderModel> loadedOrder;
    // Null means there is no loaded order to compare the draft with; the rule then gets an empty
    // optional, not an empty order.
    if (loaded) {
      loadedOrder = OrderModel::fromJson(*loaded);
    }
    return closingDiscardsLines(OrderModel::fromJson(draft), loadedOrder);
  });
}

void registerCatalog(ProbeRegistry& registry) {
  registry.addFunction("isWideEditorLayout", [](std::int64_t width) {
    return isWideEditorLayout(static_cast<int>(width));
  });
  registry.addFunction("_DesktopLayout.cartColumnWidth", [](std::int64_t available) {
    // The layout rules work with int while the probe's integers have 64 bits, so widths are
    // narrowed on the way in and widened on the way out.
    return static_cast<std::int64_t>(cartColumnWidth(static_cast<int>(available)));
  });
  registry.addFunction("_MobileLayout.countText",
                       [](std::int64_t count) { return cartBarCountText(count); });
  registry.addFunction("FixedTileGridDelegate.columns", [](std::int64_t width) {
    // The delegate is default-constructed, so the answer reflects its built-in measures and the
    // width is the only input.
    return static_cast<std::int64_t>(FixedTileGridDelegate{}.columns(static_cast<int>(width)));
  });

  registry.addFunction("ProductCardUtils.needsCustomization", [](object product) {
    return ProductCardUtils::needsCustomization(ProductModel::fromJson(product));
  });
  registry.addFunction("ProductCardUtils.primaryImageUrl", [](object product) {
    return ProductCardUtils::primaryImageUrl(ProductModel::fromJson(product));
  });
  registry.addFunction("ProductCardUtils.basePriceCents", [](object product, std::string store) {
    return ProductCardUtils::basePriceCents(ProductModel::fromJson(product), store);
  });
  registry.addFunction("ProductCardUtils.formattedPrice", [](object product, std::string store) {
    return ProductCardUtils::formattedPrice(ProductModel::fromJson(product), store);
  });
  registry.addFunction("ProductCardUtils.formattedDiscountedPrice",
                       [](object product, std::string store, std::int64_t bps) {
                         return ProductCardUtils::formattedDiscountedPrice(
                             ProductModel::fromJson(product), store, bps);
                       });
  registry.addFunction("ProductCardUtils.startsAtPrice", [](object product, std::string store) {
    return ProductCardUtils::startsAtPrice(ProductModel::fromJson(product), store);
  });
  registry.addFunction("ProductCardUtils.priceUnitSuffix", [](object product) {
    return ProductCardUtils::priceUnitSuffix(ProductModel::fromJson(product));
  });
  registry.addFunction("variationTagFor", [](object product, object variation,
                                             std::string orderType, std::string store) {
    return variationTagFor(ProductModel::fromJson(product), ProductVariation::fromJson(variation),
                           orderType, store);
  });

  registry.addFunction("catalogSearchKey", [](std::string text) { return catalogSearchKey(text); });
  registry.addFunction(
      "ProductsPage._filterProducts",
      [](value products, std::optional<std::string> categoryId, std::string search) {
        // Kept as a named local because the filter's result points to its elements, which ids()
        // still has to read.
        const auto list = recordsOf<ProductModel>(products);
        // A new index for every call, so nothing remembered from an earlier list of products can
        // affect this search.
        CatalogSearchIndex index;
        return value(ids(filterCatalogProducts(list, nonEmpty(categoryId), search, index)));
      });
  registry.addFunction("ProductsPage._filterCombos",
                       [](value combos, std::optional<std::string> categoryId, std::string search) {
                         const auto list = recordsOf<ComboModel>(combos);
                         // Combos are filtered without a search index; category and search text
                         // are handled as for products.
                         return value(ids(filterCatalogCombos(list, nonEmpty(categoryId), search)));
                       });
  // The sections of the page: [{"title", "ids"}].
  registry.addFunction(
      "ProductsPage._buildGroupedProductList",
      [](value categories, value products, value combos, std::optional<std::string> categoryId,
         std::string search) {
        std::vector<std::shared_ptr<CategoryModel>> cats;
        // buildCatalogSections takes shared pointers, while recordsOf returns plain records. The
        // temporary vector lives for the whole loop and nobody else reads it, so its elements can
        // be moved out.
        for (CategoryModel& c : recordsOf<CategoryModel>(categories)) {
          cats.push_back(std::make_shared<CategoryModel>(std::move(c)));
        }
        // The sections built below hold pointers into these two lists, so both must stay in scope
        // until the last id has been written.
        const auto productList = recordsOf<ProductModel>(products);
        const auto comboList = recordsOf<ComboModel>(combos);
        CatalogSearchIndex index;
        // Products and combos are filtered by the same category and search first, so the sections
        // are built from matches alone. The categories are passed in full, even when one is
        // selected.
        const auto sections = buildCatalogSections(
            cats, filterCatalogProducts(productList, nonEmpty(categoryId), search, index),
            filterCatalogCombos(comboList, nonEmpty(categoryId), search));
        // With nothing to show the answer is a text, not an empty list, so a caller has to expect
        // either kind. It is wrapped in `value` to give both returns the same type.
        if (sections.empty()) {
          return value(boost::json::string(catalogEmptyText(search)));
        }
        array out;
        for (const CatalogSection& section : sections) {
          object row;
          row["title"] = section.title;
          // A section with a category id lists products; one without lists combos. The lists are
          // not mixed, so a section that carried both would show only the one chosen here.
          row["ids"] = section.categoryId ? ids(section.products) : ids(section.combos);
          out.emplace_back(std::move(row));
        }
        return value(std::move(out));
      });
  registry.addFunction("OrderProductPickerDialog._filter", [](value products, std::string query) {
    // The picker filters by the query alone: it takes no category and no search index.
    const auto list = recordsOf<ProductModel>(products);
    return value(ids(filterPickerProducts(list, query)));
  });
}

void registerConversation(ProbeRegistry& registry) {
  registry.addFunction("inboxOrderLookupId", [](object order) {
    return inboxOrderLookupId(OrderModel::fromJson(order));
  });
  registry.addFunction("inboxOrderLookupPhone", [](object order) {
    return inboxOrderLookupPhone(OrderModel::fromJson(order));
  });
  registry.addFunction("orderLocalWhatsAppNumber", [](object order) {
    return orderLocalWhatsAppNumber(OrderModel::fromJson(order));
  });
  // Whether the inbox is enabled is passed in by the caller, not looked up, so both cases can be
  // tried with the same order.
  registry.addFunction("orderConversationUsesInbox", [](bool inboxEnabled, object order) {
    return orderConversationUsesInbox(inboxEnabled, OrderModel::fromJson(order));
  });
  registry.addFunction("canOpenOrderConversation", [](bool inboxEnabled, object order) {
    return canOpenOrderConversation(inboxEnabled, OrderModel::fromJson(order));
  });
  registry.addFunction("CurrentOrderItems.rows", [](value items) {
    array out;
    // Each row is reduced to its text and whether it is new. The rows keep the order in which
    // currentOrderItemRows returns them.
    for (const CurrentOrderItemRow& row : currentOrderItemRows(recordsOf<OrderItem>(items))) {
      object o;
      o["text"] = row.text;
      o["is_new"] = row.isNew;
      out.emplace_back(std::move(o));
    }
    return value(std::move(out));
  });
}

}  // namespace

// The only function here with external linkage; the three groups are reachable through it alone,
// so a further group needs its call added.
void registerOrderEditorEntries(ProbeRegistry& registry) {
  registerFrame(registry);
  registerCatalog(registry);
  registerConversation(registry);
}

}  // namespace pdv::probe
