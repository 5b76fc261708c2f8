// The orders board's view rules: the order card's texts and timers, the
// kanban column entries and closed counts, the drag threshold and drop
// hints, the cards grid and the filter panel's subtitle. Durations are
// seconds; times are UTC texts; the local zone is this computer's.

#include <boost/json/array.hpp>

#include "base/time/system_clock.h"
#include "core/models/order/order_model.h"
#include "pdv/board/board_view_rules.h"
#include "pdv/board/order_card_rules.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// The argument arrives as a bare integer, and a chrono duration does not convert from one
// implicitly, so the unit is attached here: 90 becomes 90 seconds.
std::chrono::seconds probeSeconds(std::int64_t seconds) {
  return std::chrono::seconds(seconds);
}

// Reads a JSON list into the board's shared-pointer list, keeping the order given. An empty list
// gives an empty board. One element that is not an object stops the whole call, so no partial
// board reaches a rule.
BoardOrders probeBoardOrders(const json::value& value) {
  if (!value.is_array()) {
    throw UsageError("expected a list of orders");
  }
  BoardOrders orders;
  for (const json::value& item : value.get_array()) {
    if (!item.is_object()) {
      throw UsageError("expected a list of orders");
    }
    // Each element gets an OrderModel of its own, so two records with the same id stay two
    // separate entries.
    orders.push_back(std::make_shared<OrderModel>(OrderModel::fromJson(item.get_object())));
  }
  return orders;
}

// The switch has no default, so a compiler that checks enum switches can point out a new kind that
// lacks a name here.
const char* cardTimeKindName(OrderCardTime::Kind kind) {
  switch (kind) {
    case OrderCardTime::Kind::late:
      return "late";
    case OrderCardTime::Kind::readyWait:
      return "readyWait";
    // This case leaves the switch rather than returning, so the final return serves both it and
    // any value outside the enumerators.
    case OrderCardTime::Kind::created:
      break;
  }
  return "created";
}

// Finds the action by running orderQuickActionName over the three candidates and comparing the
// results, so the accepted spelling follows that function and needs no second table. An action
// outside this list is refused even if it has a name.
OrderQuickAction probeDropAction(const std::string& name) {
  for (OrderQuickAction action :
       {OrderQuickAction::ready, OrderQuickAction::dispatch, OrderQuickAction::finish}) {
    if (orderQuickActionName(action) == name) {
      return action;
    }
  }
  // The names in brackets are fixed text and do not follow the loop's list, so the two have to be
  // changed together.
  throw UsageError("no drop action named " + name + " (ready, dispatch, finish)");
}

}  // namespace

// The lambdas capture nothing, so entries share no state: each call rebuilds its orders from the
// JSON it was given.
void registerBoardCardEntries(ProbeRegistry& registry) {
  registry.addFunction("orderDurationLabel", [](std::int64_t seconds) {
    return orderDurationLabel(probeSeconds(seconds));
  });
  registry.addFunction("orderOverageLabel", [](std::int64_t seconds) {
    return orderOverageLabel(probeSeconds(seconds));
  });
  // The current time is an argument, so timers can be tried at a chosen moment. The zone still
  // comes from the computer, so a text that shows a local time can differ between machines.
  registry.addFunction("orderCardTime", [](json::object order, UtcTime now) {
    const OrderCardTime time =
        orderCardTime(OrderModel::fromJson(order), now, SystemClock::resolveLocalZone());
    return json::value(json::object{
        {"kind", cardTimeKindName(time.kind)}, {"text", time.text}, {"warn", time.warn}});
  });
  registry.addFunction("orderCardDisplayName", [](json::object order) {
    return orderCardDisplayName(OrderModel::fromJson(order));
  });
  registry.addFunction("orderTableDisplayName", [](json::object order) {
    return orderTableDisplayName(OrderModel::fromJson(order));
  });
  registry.addFunction("orderRowDisplayName", [](json::object order) {
    return orderRowDisplayName(OrderModel::fromJson(order));
  });
  registry.addFunction("orderCourierFailure", [](json::object order) {
    return orderCourierFailure(OrderModel::fromJson(order));
  });
  // The return type is spelled out because one path returns nullopt and the other a count, and a
  // lambda cannot deduce one type from the two.
  registry.addFunction("orderDeliveredOverdue",
                       [](json::object order, UtcTime now) -> std::optional<std::int64_t> {
                         auto overdue = orderDeliveredOverdue(OrderModel::fromJson(order), now);
                         if (!overdue) {
                           return std::nullopt;
                         }
                         // duration_cast cuts the fraction off towards zero, so 61.9 seconds is
                         // reported as 61. An overdue time of zero still comes out as 0, which
                         // differs from the null given when there is none.
                         return std::chrono::duration_cast<std::chrono::seconds>(*overdue).count();
                       });
  registry.addFunction("orderCardPreview", [](json::object order) {
    const OrderCardPreview preview = orderCardPreview(OrderModel::fromJson(order));
    json::array lines;
    for (const CartLine& line : preview.lines) {
      lines.push_back(json::object{{"text", orderCardLineText(line)}, {"isNew", line.isNew}});
    }
    json::object out{{"lines", lines}};
    // The key is written in both cases: null when the preview holds no value for it, otherwise the
    // value itself, even if that is 0.
    out["more"] = preview.more ? json::value(*preview.more) : json::value(nullptr);
    return json::value(out);
  });
  registry.addFunction("orderCompletedSubtitle", [](json::object order) {
    return orderCompletedSubtitle(OrderModel::fromJson(order));
  });
  registry.addFunction("orderCompletedAt", [](json::object order) {
    return orderCompletedAt(OrderModel::fromJson(order));
  });
  registry.addFunction("closedOrderCounts", [](json::value orders) {
    const ClosedOrderCounts counts = closedOrderCounts(probeBoardOrders(orders));
    return json::value(
        json::object{{"finished", counts.finished}, {"cancelled", counts.cancelled}});
  });
  // The entries of column `index`: headings as texts, orders by id, routes
  // (none here) as "route-<id>".
  registry.addFunction("kanbanColumnEntries", [](std::int64_t index, json::value orders) {
    // Checked before the index reaches at(), so that -1 or kStatusColumnCount itself ends in a
    // usage error. The range in the message is fixed text and has to follow kStatusColumnCount.
    if (index < 0 || index >= kStatusColumnCount) {
      throw UsageError("column index 0 to 7");
    }
    json::array out;
    for (const KanbanEntry& entry :
         kanbanColumnEntries(orderStatusColumns().at(index), probeBoardOrders(orders), {})) {
      // The kind decides which member may be read: order is followed only for an order entry,
      // route only in the last branch, which takes every remaining kind. Headings and ids go into
      // one flat list, so a reader tells them apart by their text and place.
      if (entry.kind == KanbanEntry::Kind::heading) {
        out.emplace_back(entry.heading);
      } else if (entry.kind == KanbanEntry::Kind::order) {
        out.emplace_back(entry.order->id);
      } else {
        out.emplace_back("route-" + entry.route->route.id);
      }
    }
    return json::value(out);
  });
  registry.addFunction("cardDragStarts", [](double dx) { return cardDragStarts(dx); });
  registry.addFunction("dropHintText", [](std::string action) {
    // The rule's text is copied into a std::string, so the result owns its characters.
    return std::string(dropHintText(probeDropAction(action)));
  });
  // The braces refuse a narrowing conversion, so this stops compiling if cardsPerRow ever returns
  // a floating-point number.
  registry.addFunction("cardsPerRow",
                       [](double width) { return std::int64_t{cardsPerRow(width)}; });
  registry.addFunction("cardsViewCardWidth",
                       [](double width) { return cardsViewCardWidth(width); });
  registry.addFunction("filterPanelSubtitle", [](std::int64_t count) {
    return filterPanelSubtitle(static_cast<int>(count));
  });
}

}  // namespace pdv::probe
