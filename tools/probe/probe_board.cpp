// The orders board's pure rules: status columns and grouping, the board
// list's ranking and filters, the search index, route dispatchability and
// the table counts. Orders go in and come out by id.

#include <boost/json/array.hpp>
#include <map>

#include "base/providers/providers.h"
#include "base/time/system_clock.h"
#include "core/models/order/order_model.h"
#include "core/models/settings/order_filter_settings.h"
#include "pdv/board/board_orders.h"
#include "pdv/board/orders_filters.h"
#include "pdv/board/route_selection.h"
#include "pdv/board/status_columns.h"
#include "pdv/board/table_state.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_notifier_ops.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Returns a reference into the value passed in, not a copy, so that value must outlive every use
// of the result. The word in what completes the error text: "orders" gives "expected a list of
// orders".
const json::array& listArg(const json::value& value, const char* what) {
  if (!value.is_array()) {
    throw UsageError(std::string("expected a list of ") + what);
  }
  return value.get_array();
}

// Builds a new OrderModel for each item and keeps the input order and any repeated orders. One
// item that is not an object rejects the whole list, and an empty list gives an empty board.
BoardOrders boardOrdersArg(const json::value& value) {
  BoardOrders orders;
  for (const json::value& item : listArg(value, "orders")) {
    if (!item.is_object()) {
      throw UsageError("expected a list of orders");
    }
    orders.push_back(std::make_shared<OrderModel>(OrderModel::fromJson(item.get_object())));
  }
  return orders;
}

// Checks each member before get_string, which requires the value to be a string already. A number
// in the list therefore ends in a UsageError.
std::vector<std::string> textsArg(const json::value& value) {
  std::vector<std::string> out;
  for (const json::value& item : listArg(value, "texts")) {
    if (!item.is_string()) {
      throw UsageError("expected a list of texts");
    }
    out.emplace_back(item.get_string());
  }
  return out;
}

// Keeps the sequence of the orders, which is how callers see the effect of sorting and filtering.
// The pointers are dereferenced unchecked, so the list must not hold a null one.
json::array idsOf(const BoardOrders& orders) {
  json::array out;
  for (const std::shared_ptr<OrderModel>& order : orders) {
    out.emplace_back(order->id);
  }
  return out;
}

json::value indexesOf(const std::vector<int>& indexes) {
  json::array out;
  for (int i : indexes) {
    out.emplace_back(i);
  }
  return out;
}

// {"0": [...], "3": [...]}: only the number of entries of each list counts.
GroupedOrders groupedArg(const json::value& value) {
  if (!value.is_object()) {
    throw UsageError("expected an object of column index -> list");
  }
  GroupedOrders grouped;
  for (const auto& [key, list] : value.get_object()) {
    int column = 0;
    try {
      // std::stoi throws one exception when the key has no leading number and another when the
      // number does not fit an int. Both derive from std::exception, so the handler turns them
      // into the same usage error.
      column = std::stoi(std::string(key));
    } catch (const std::exception&) {
      throw UsageError("column keys are indexes, got " + std::string(key));
    }
    // Indexing creates the column even when its list is empty, so a column given with no entries
    // differs from one left out. For {"0": [{}, {}], "3": []} the result has column 0 with two
    // blank orders and column 3 with none.
    BoardOrders& orders = grouped[column];
    for (std::size_t i = 0; i < listArg(list, "entries").size(); ++i) {
      orders.push_back(std::make_shared<OrderModel>());
    }
  }
  return grouped;
}

// A missing key gives an empty vector, while a key that is present must hold a list of texts: null
// there is a usage error, not an absent filter. E needs a static fromString that takes a text.
template <class E>
std::vector<E> enumsArg(const json::object& filters, const char* key) {
  std::vector<E> out;
  if (const json::value* list = filters.if_contains(key)) {
    for (const std::string& text : textsArg(*list)) {
      out.push_back(E::fromString(text));
    }
  }
  return out;
}

// Missing keys are accepted, so an empty object gives four empty lists and leaves searchQuery as
// OrdersFilters initialises it. A searchQuery that is present but not a text makes as_string
// throw.
OrdersFilters filtersArg(const json::object& json) {
  OrdersFilters filters;
  filters.statuses = enumsArg<OrderStatusValue>(json, "statuses");
  filters.channels = enumsArg<SalesChannel>(json, "channels");
  filters.types = enumsArg<OrderType>(json, "types");
  filters.paymentTypes = enumsArg<PaymentType>(json, "paymentTypes");
  if (const json::value* query = json.if_contains("searchQuery")) {
    filters.searchQuery = std::string(query->as_string());
  }
  return filters;
}

template <class E>
json::array boardEnumTexts(const std::vector<E>& values) {
  json::array out;
  for (const E value : values) {
    out.emplace_back(value.wire());
  }
  return out;
}

// Writes the same five keys that filtersArg reads, and writes empty lists too, so the shape of the
// printed state does not depend on which filters are set.
json::object boardFiltersJson(const OrdersFilters& filters) {
  return json::object{{"statuses", boardEnumTexts(filters.statuses)},
                      {"channels", boardEnumTexts(filters.channels)},
                      {"types", boardEnumTexts(filters.types)},
                      {"paymentTypes", boardEnumTexts(filters.paymentTypes)},
                      {"searchQuery", filters.searchQuery}};
}

// Compares the text with ordersViewModeName, so the accepted spellings are the ones the probe
// prints. A new mode must be added to this list, and to the one in boardSettingsArg, or its name
// will not be recognised.
OrdersViewMode boardViewModeNamed(std::string_view name) {
  for (OrdersViewMode mode :
       {OrdersViewMode::kanban, OrdersViewMode::list, OrdersViewMode::cards}) {
    if (name == ordersViewModeName(mode)) {
      return mode;
    }
  }
  throw UsageError("view mode is kanban, list or cards, got " + std::string(name));
}

// Runs the filter operations on the board's own notifier.
json::value runOrdersFiltersOp(OrdersFiltersNotifier& notifier, const ProbeOp& op) {
  // Each branch checks the argument count before it touches the notifier, so an operation with too
  // many arguments fails without changing the filters.
  if (op.name == "toggleStatus") {
    op.expectAtMost(1);
    notifier.toggleStatus(op.arg<OrderStatusValue>(0));
  } else if (op.name == "toggleChannel") {
    op.expectAtMost(1);
    notifier.toggleChannel(op.arg<SalesChannel>(0));
  } else if (op.name == "toggleType") {
    op.expectAtMost(1);
    notifier.toggleType(op.arg<OrderType>(0));
  } else if (op.name == "togglePaymentType") {
    op.expectAtMost(1);
    notifier.togglePaymentType(op.arg<PaymentType>(0));
  } else if (op.name == "clearChipFilters") {
    op.expectAtMost(0);
    notifier.clearChipFilters();
  } else if (op.name == "clearClosedStatuses") {
    op.expectAtMost(0);
    notifier.clearClosedStatuses();
  } else if (op.name == "setSearchQuery") {
    op.expectAtMost(1);
    notifier.setSearchQuery(op.arg<std::string>(0));
  } else {
    throw op.unknown();
  }
  // The operations yield no value of their own. The null holds their place in the list of returns,
  // so the entry at index 2 belongs to the third operation.
  return nullptr;
}

// {"sort": "recent"|"oldest", "view": "kanban"|"list"|"cards",
//  "now": date-time, "display": order filter settings or null}
BoardListSettings boardSettingsArg(const json::object& json) {
  // Starts from the defaults of BoardListSettings and overrides what the object names. It is
  // lenient about names: a sort text other than "oldest" means recent, and an unknown view text
  // leaves the default view, where boardViewModeNamed would throw.
  BoardListSettings settings;
  if (const json::value* sort = json.if_contains("sort")) {
    settings.sort = sort->as_string() == "oldest" ? OrdersSortMode::oldest : OrdersSortMode::recent;
  }
  if (const json::value* view = json.if_contains("view")) {
    for (OrdersViewMode mode :
         {OrdersViewMode::kanban, OrdersViewMode::list, OrdersViewMode::cards}) {
      if (view->as_string() == ordersViewModeName(mode)) {
        settings.view = mode;
      }
    }
  }
  if (const json::value* display = json.if_contains("display"); display && display->is_object()) {
    settings.display = OrderFilterSettings::fromJson(display->get_object());
  }
  // Without "now" the device clock is used, so a repeatable result needs it in the input. The 2 is
  // the zero-based place of settings among the parameters of filteredOrders.
  const json::value* now = json.if_contains("now");
  settings.now = now ? argumentAs<UtcTime>(*now, 2) : deviceNowUtc();
  // The zone comes from the machine and cannot be set through the input, so results that depend on
  // local time can differ between machines even with the same "now".
  settings.zone = SystemClock::resolveLocalZone();
  return settings;
}

}  // namespace

// The handlers capture nothing and build their orders, containers and indexes inside the call, so
// no board state made here carries over from one probe call to the next.
void registerBoardEntries(ProbeRegistry& registry) {
  registry.addFunction("orderStatusColumns", [] {
    json::array out;
    for (const KanbanColumn& column : orderStatusColumns()) {
      json::array statuses;
      for (const std::string& status : column.statuses) {
        statuses.emplace_back(status);
      }
      out.push_back(json::object{{"title", column.title},
                                 {"statuses", statuses},
                                 {"color", column.color},
                                 {"hiddenWhenEmpty", column.hiddenWhenEmpty},
                                 {"closed", column.closed}});
    }
    return json::value(out);
  });
  registry.addFunction("statusColumnIndex", [](std::string status) -> std::optional<std::int64_t> {
    return statusColumnIndex(status);
  });
  registry.addFunction("orderStatusColumnIndex",
                       [](json::object order) -> std::optional<std::int64_t> {
                         return orderStatusColumnIndex(OrderModel::fromJson(order));
                       });
  registry.addFunction("groupOrdersByStatusColumn", [](json::value orders) {
    json::object out;
    // JSON object keys are texts, so the column number is converted: orders a and b in column 3
    // come out as "3": ["a", "b"].
    for (const auto& [column, members] : groupOrdersByStatusColumn(boardOrdersArg(orders))) {
      out[std::to_string(column)] = idsOf(members);
    }
    return json::value(out);
  });
  registry.addFunction("visibleStatusColumnIndexes", [](json::value grouped) {
    return indexesOf(visibleStatusColumnIndexes(groupedArg(grouped)));
  });
  registry.addFunction("kanbanColumnIndexes", [](json::value grouped) {
    return indexesOf(kanbanColumnIndexes(groupedArg(grouped)));
  });
  registry.addFunction("sortScheduledByWindow", [](json::value orders) {
    return json::value(idsOf(sortScheduledByWindow(boardOrdersArg(orders))));
  });

  // The braces forbid a narrowing conversion, so a change of boardRank's return type to one that
  // does not fit a signed 64-bit integer stops the build instead of altering values.
  registry.addFunction("boardRank",
                       [](OrderStatusValue status) { return std::int64_t{boardRank(status)}; });
  registry.addFunction("statusChipMatches", [](OrderStatusValue chip, OrderStatusValue status) {
    return statusChipMatches(chip, status);
  });
  // The board list of the orders under the filters, as ids in board order.
  registry.addFunction(
      "filteredOrders", [](json::value orders, json::object filters, json::object settings) {
        // The index is new for each call, so search texts gathered for an earlier list cannot
        // influence this one, even when the orders share ids.
        OrdersSearchIndex index;
        return json::value(idsOf(buildBoardList(boardOrdersArg(orders), filtersArg(filters),
                                                boardSettingsArg(settings), index)));
      });
  registry.addFunction("OrdersFilters.activeFilterCount", [](json::object filters) {
    return std::int64_t{filtersArg(filters).activeFilterCount()};
  });
  // The board's filters (null: as they start) after the operations of
  // OrdersFiltersNotifier; "published" counts the new states its listeners
  // heard of.
  registry.addFunction(
      "OrdersFiltersNotifier", [](std::optional<json::object> start, json::value ops) {
        ProviderContainer container;
        OrdersFiltersNotifier& notifier = container.read(ordersFiltersProvider.notifier());
        // The start state is set before the listener is attached, so it is not included in
        // "published". Moving this below the listen call could add one to the count.
        if (start) {
          notifier.setState(filtersArg(*start));
        }
        // Declared before the subscription because the listener holds a reference to it. Locals
        // are destroyed in reverse order, so the subscription goes first, then the counter, then
        // the container that owns the providers.
        std::size_t published = 0;
        const ProviderSubscription heard = container.listen(
            ordersFiltersProvider, [&published](const OrdersFilters&) { ++published; });
        json::array returns;
        // Operations run in the given order on one notifier, each on the state left by those
        // before it. An unknown name throws out of the handler, so a failed run returns no partial
        // state.
        for (const ProbeOp& op : probeOps(ops)) {
          returns.push_back(runOrdersFiltersOp(notifier, op));
        }
        return probeNotifierRun(boardFiltersJson(container.read(ordersFiltersProvider)),
                                std::move(returns), published);
      });
  // The view mode with the filters it acts on: start {"mode": "kanban" |
  // "list" | "cards", "filters": {...}} (each optional); operations of
  // OrdersViewModeNotifier (["set", MODE]); "published" counts the modes
  // published.
  registry.addFunction(
      "OrdersViewModeNotifier", [](std::optional<json::object> start, json::value ops) {
        ProviderContainer container;
        OrdersViewModeNotifier& notifier = container.read(ordersViewModeProvider.notifier());
        if (start) {
          // Both parts of the start state go into the same container before the listener is
          // attached: the filters through their own provider, the mode through the notifier under
          // test. A mode that is not recognised throws before any operation runs.
          if (const json::value* filters = start->if_contains("filters"); filters != nullptr) {
            container.read(ordersFiltersProvider.notifier())
                .setState(filtersArg(argumentAs<json::object>(*filters, 0)));
          }
          if (const json::value* mode = start->if_contains("mode"); mode != nullptr) {
            notifier.setState(boardViewModeNamed(argumentAs<std::string>(*mode, 0)));
          }
        }
        std::size_t published = 0;
        // Listens to the view mode provider alone, so a change that an operation makes to the
        // filters shows in the final state but does not raise "published".
        const ProviderSubscription heard = container.listen(
            ordersViewModeProvider, [&published](const OrdersViewMode&) { ++published; });
        json::array returns;
        for (const ProbeOp& op : probeOps(ops)) {
          if (op.name != "set") {
            throw op.unknown();
          }
          op.expectAtMost(1);
          notifier.set(boardViewModeNamed(op.arg<std::string>(0)));
          returns.emplace_back(nullptr);
        }
        // Reads both providers again after the last operation, so the output shows what the
        // operations did to the filters as well as to the mode.
        json::object state{{"mode", ordersViewModeName(container.read(ordersViewModeProvider))},
                           {"filters", boardFiltersJson(container.read(ordersFiltersProvider))}};
        return probeNotifierRun(std::move(state), std::move(returns), published);
      });
  registry.addFunction("OrdersSearchIndex.entryFor", [](json::object order) {
    const OrdersSearchIndex::Entry entry = OrdersSearchIndex::entryFor(OrderModel::fromJson(order));
    return json::object{{"searchText", entry.searchText}, {"phoneText", entry.phoneText}};
  });
  registry.addFunction("OrdersSearchIndex.normalise",
                       [](std::string text) { return OrdersSearchIndex::normalise(text); });
  // The handler passes both forms of the query on as they are and does not derive one from the
  // other. The caller supplies the normalised text, which the OrdersSearchIndex.normalise entry
  // can produce, beside the raw one.
  registry.addFunction(
      "OrdersSearchIndex.matches", [](json::object order, std::string normalised, std::string raw) {
        return OrdersSearchIndex().matches(OrderModel::fromJson(order), normalised, raw);
      });

  registry.addFunction("RouteSelection.isDispatchable", [](json::object order, json::value routed) {
    return RouteSelection::isDispatchable(OrderModel::fromJson(order), textsArg(routed));
  });
  registry.addFunction(
      "dispatchableIds", [](json::value ids, json::value orders, json::value routed) {
        std::map<std::string, std::shared_ptr<OrderModel>> byId;
        for (const std::shared_ptr<OrderModel>& order : boardOrdersArg(orders)) {
          // emplace does not replace an existing key, so when two orders share an id the first in
          // the list is the one looked up.
          byId.emplace(order->id, order);
        }
        json::array out;
        for (const std::string& id : dispatchableIds(textsArg(ids), byId, textsArg(routed))) {
          out.emplace_back(id);
        }
        return json::value(out);
      });

  // The counts of a store with `tableCount` tables and these active orders.
  registry.addFunction("computeTableStats", [](std::int64_t tableCount, json::value orders) {
    // A negative count is raised to 0 before the cast, because std::size_t is unsigned and -1
    // would turn into its largest value. So -1 counts as no tables, and 4 stays 4.
    const TableStats stats =
        computeTableStats(static_cast<std::size_t>(std::max<std::int64_t>(0, tableCount)),
                          groupTableOrders(boardOrdersArg(orders)));
    return json::object{{"total", stats.total},
                        {"occupied", stats.occupied},
                        {"free", stats.free},
                        {"openOrders", stats.openOrders}};
  });
}

}  // namespace pdv::probe
