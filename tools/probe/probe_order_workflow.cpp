// The pure rules of the order editor: cart grouping, scheduling, pricing
// steps and tab routes.

#include <boost/json/array.hpp>

#include "core/models/catalog/campaign_model.h"
#include "core/models/json/record_reader.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_model.h"
#include "pdv/order/cart_line.h"
#include "pdv/order/order_price_calculator.h"
#include "pdv/order/order_tab.h"
#include "pdv/order/scheduling_rules.h"
#include "pdv/order/scheduling_slot.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_record_args.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using Json = boost::json::value;
using Obj = boost::json::object;

// A line's local-only operator mark travels as "manual_discount" here, since
// the stored form leaves it out.
std::vector<OrderItem> linesArg(const Json& list) {
  // The loop below pairs line i with array element i, so it depends on recordsArg giving one
  // record per element, in the same order. A reader that skipped elements would move marks onto
  // the wrong lines or past the end of the array.
  std::vector<OrderItem> lines = recordsArg<OrderItem>(list);
  // The marks can only be looked up in an array. For any other value the lines stay as recordsArg
  // returned them.
  if (list.is_array()) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const Obj& json = list.as_array()[i].as_object();
      // Only a JSON true or false changes the mark. With "manual_discount" absent, null or a text
      // such as "true", the line keeps the value its reader gave it.
      if (auto it = json.find("manual_discount"); it != json.end() && it->value().is_bool()) {
        lines[i].isManualDiscount = it->value().get_bool();
      }
    }
  }
  return lines;
}

// Reads an order whose items may carry "manual_discount". The order reader does not bring the mark
// in, so the items are read a second time through linesArg and only that one field is copied
// across. All else in the order comes from OrderModel::fromJson.
OrderModel orderArg(const Obj& json) {
  OrderModel order = OrderModel::fromJson(json);
  if (auto it = json.find("items"); it != json.end()) {
    std::vector<OrderItem> marked = linesArg(it->value());
    // Marks are matched by position, and the double bound keeps the index inside both lists if the
    // two readings differ in length. An order without "items" skips this step altogether.
    for (std::size_t i = 0; i < marked.size() && i < order.items.size(); ++i) {
      order.items[i].isManualDiscount = marked[i].isManualDiscount;
    }
  }
  return order;
}

// Gives the unit as its code in a text of its own, so the printed line needs nothing from the
// CartLine once this returns.
Json cartLineJson(const CartLine& line) {
  return Obj{{"label", line.label},
             {"quantity", line.quantity},
             {"unit", std::string(line.unit.code())},
             {"isNew", line.isNew}};
}

}  // namespace

void registerOrderWorkflowEntries(ProbeRegistry& registry) {
  registry.addFunction("newFirstIndexes", [](Json lines) {
    boost::json::array out;
    for (std::size_t i : newFirstIndexes(linesArg(lines))) {
      // The index is cast to a signed 64-bit integer, the integer form the probe's other counts
      // use. An empty cart result prints as [].
      out.emplace_back(static_cast<std::int64_t>(i));
    }
    return Json(out);
  });
  registry.addFunction("cartLines", [](Json lines) {
    boost::json::array out;
    for (const CartLine& line : cartLines(linesArg(lines))) {
      out.push_back(cartLineJson(line));
    }
    return Json(out);
  });
  registry.addFunction("cartLineCount", [](Json lines) { return cartLineCount(linesArg(lines)); });
  registry.addFunction("orderEditRemovesItems", [](Obj loaded, Obj draft) {
    // Both orders go through the plain reader and not through orderArg, so a "manual_discount"
    // mark on an item has no part in this comparison.
    return orderEditRemovesItems(OrderModel::fromJson(loaded), OrderModel::fromJson(draft));
  });

  registry.addFunction("SchedulingSlot.fromJson",
                       [](Obj json) { return SchedulingSlot::fromJson(json).toJson(); });
  registry.addFunction("schedulingKindFor", [](OrderType type) { return schedulingKindFor(type); });
  registry.addFunction("cartItemLoad", [](Json lines) { return cartItemLoad(linesArg(lines)); });
  registry.addFunction("cartProductIds", [](Json lines) {
    boost::json::array out;
    for (const std::string& id : cartProductIds(linesArg(lines))) {
      out.emplace_back(id);
    }
    return Json(out);
  });
  // The window's local product ids are given as "slotProductIds" (absent:
  // none, as after a copy).
  registry.addFunction("scheduleNeedsRepick", [](Obj window, Json lines) {
    // The window's own reader fills the stored fields first. The local product ids are then put in
    // by hand, so this order of steps matters: reading the window afterwards would lose them.
    OrderScheduleWindow w = OrderScheduleWindow::fromJson(window);
    // The ids are moved under a key of a small holder object so that the record reader can parse
    // them as a list of texts. A missing "slotProductIds" becomes a JSON null there.
    Obj holder{{"ids", window.contains("slotProductIds") ? window.at("slotProductIds") : Json()}};
    w.productIds = RecordReader(holder, "OrderScheduleWindow").textsOr("ids");
    return scheduleNeedsRepick(w, linesArg(lines));
  });
  // The window's local count of what the slot could still take when it was
  // chosen is given as "slotRemainingItems" (absent: no limit, as after a
  // read).
  registry.addFunction("scheduleOverbooks", [](Obj window, Json lines) {
    OrderScheduleWindow w = OrderScheduleWindow::fromJson(window);
    // Read straight from the window argument, next to its stored fields. An absent count stays an
    // empty optional, which is different from 0: a slot with nothing left.
    w.remainingItems = RecordReader(window, "OrderScheduleWindow").optInteger("slotRemainingItems");
    return scheduleOverbooks(w, linesArg(lines));
  });
  registry.addFunction("formatScheduleWindow",
                       [](Obj order) { return formatScheduleWindow(OrderModel::fromJson(order)); });

  registry.addFunction("OrderPriceCalculator.recalculateServiceCharge", [](Obj json) {
    OrderModel order = orderArg(json);
    // Built with an empty campaign list, as this step is run alone. The calculator changes the
    // order in place, so the same variable is printed afterwards.
    OrderPriceCalculator({}).recalculateServiceCharge(order);
    return order.toJson();
  });
  registry.addFunction("OrderPriceCalculator.applyCampaignDiscount", [](Json campaigns, Obj json) {
    // The single item is wrapped in a one-element array so that it passes through linesArg and
    // keeps its "manual_discount" mark. A plain item reader would drop the mark before the
    // discount rule could see it.
    std::vector<OrderItem> line = linesArg(boost::json::array{json});
    // The discount is written into the element itself, so the return below prints the changed
    // line. The call to at(0) throws if no line was read.
    OrderPriceCalculator(recordsArg<CampaignModel>(campaigns)).applyCampaignDiscount(line.at(0));
    return line[0].toJson();
  });
  registry.addFunction("OrderPriceCalculator.recalculateCampaignDiscounts", [](Json campaigns,
                                                                               Obj json) {
    // Needs orderArg and not the plain order reader, so that the operator's marks are on the items
    // when the campaign discounts are worked out again.
    OrderModel order = orderArg(json);
    OrderPriceCalculator(recordsArg<CampaignModel>(campaigns)).recalculateCampaignDiscounts(order);
    return order.toJson();
  });
  registry.addFunction("OrderTab.routeLocation",
                       [](std::string id, std::optional<std::string> orderId) {
                         // Only the id and the order id are set; the tab's other fields keep their
                         // defaults. A null order id stays an empty optional, so the route of a
                         // tab with no order can be asked for too.
                         OrderTab tab;
                         tab.id = std::move(id);
                         tab.orderId = std::move(orderId);
                         return tab.routeLocation();
                       });
}

}  // namespace pdv::probe
