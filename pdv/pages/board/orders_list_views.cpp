#include "pdv/pages/board/orders_list_views.h"

#include "core/app/asset_directory.h"
#include "core/providers/time_providers.h"
#include "core/utils/currency_utils.h"
#include "pdv/board/board_view_rules.h"
#include "pdv/board/order_card_rules.h"
#include "pdv/board/route_selection.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/display/date_time_display.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "pdv/widgets/kit/order_type_badge.h"
#include "pdv/widgets/kit/sales_channel_badge.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/sideways_wheel.h"
#include "ui/widgets/tap_area.h"
#include "ui/widgets/weighted_row.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

struct TableColumnSpec {
  const char* caption;
  int weight;
};
constexpr TableColumnSpec kTableColumns[] = {{"#", 1},     {"CLIENTE", 3}, {"CANAL", 2},
                                             {"TIPO", 2},  {"STATUS", 2},  {"CRIADO", 2},
                                             {"TOTAL", 2}, {"AÇÕES", 3}};

// A row of cells sharing the width by their weights. Each column's cells
// (the caption and one per order) are in one size group, so every row asks
// for the same widths and puts its columns where the captions are. A cell
// that cuts its text asks for a few characters, so the names, badges and
// times give way first as the window narrows; the total is never cut, and
// its column keeps the width of the widest total.
WeightedRow* weightedRow() {
  auto* row = Gtk::make_managed<WeightedRow>(8);
  row->set_name("orders-table-row-cells");
  return row;
}

// The cell stands in a box of the column's width: a badge keeps its own
// width at the start of it instead of being stretched to the widest one.
void attachWeighted(WeightedRow& row, const std::vector<Glib::RefPtr<Gtk::SizeGroup>>& columns,
                    int column, Gtk::Widget& cell) {
  auto* place = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  place->pack_start(cell, cell.get_halign() == Gtk::ALIGN_FILL, true);
  row.append(*place, kTableColumns[column].weight);
  columns.at(column)->add_widget(*place);
}

}  // namespace

OrdersStatusInfoBar::OrdersStatusInfoBar(ProviderContainer& container, const GroupedOrders& grouped,
                                         int total) {
  const ThemeData& theme = boardTheme(container);
  set_name("orders-status-info-bar");
  setWidgetStyle(*this, "* { background-color: " + theme.surface +
                            "; border-radius: 12px; padding: 10px 16px; }");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(16);
  set_margin_bottom(16);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  // The entries scroll sideways when they do not fit. The bar under them
  // is a plain one, shown then, so an entry cut at the edge reads as "more
  // this way" and not as the end of the row; the wheel scrolls it too.
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller->set_overlay_scrolling(false);
  scroller->add(*row);
  letWheelScrollSideways(*scroller);
  if (Gtk::Scrollbar* bar = scroller->get_hscrollbar()) {
    setWidgetStyle(*bar,
                   "scrollbar { background: none; border: none; padding: 0; margin-top: 4px; } "
                   "scrollbar slider { min-height: 4px; min-width: 32px; margin: 0; border: none; "
                   "border-radius: 2px; background-color: " +
                       theme.outline + "; }");
  }
  const std::string outline = "color: " + theme.outline + "; font-weight: 600;";
  for (int index : visibleStatusColumnIndexes(grouped)) {
    const KanbanColumn& column = orderStatusColumns().at(index);
    const auto found = grouped.find(index);
    const std::size_t count = found == grouped.end() ? 0 : found->second.size();
    auto* entry = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* dot = Gtk::make_managed<Gtk::Box>();
    dot->set_size_request(10, 10);
    dot->set_valign(Gtk::ALIGN_CENTER);
    setWidgetStyle(
        *dot, "box { background-color: " + argbToCss(column.color) + "; border-radius: 5px; }");
    entry->pack_start(*dot, false, false);
    entry->pack_start(*boardLabel(column.title, {"label-small"}, outline), false, false);
    entry->pack_start(*boardLabel(std::to_string(count), {"label-large", "bold"},
                                  "color: " + argbToCss(column.color) + ";"),
                      false, false);
    row->pack_start(*entry, false, false);
    entries_.push_back(column.title + " " + std::to_string(count));
  }
  auto* outer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // "Total" stands clear of the last entry shown, which may be cut at the
  // row's edge.
  scroller->set_margin_end(16);
  outer->pack_start(*scroller, true, true);
  outer->pack_start(*boardLabel("Total", {"label-small"}, outline), false, false);
  // The count on the primary colour at 40 % reads at under 3:1 when it is
  // drawn in the primary colour itself; the dark theme draws its violet text
  // in the light accent, as its outlined buttons do.
  const bool dark = boardDark(container);
  outer->pack_start(*boardCountPill(std::to_string(total), AppPalette::accent, dark ? 40 : 20,
                                    dark ? AppPalette::accentLight : AppPalette::accent),
                    false, false);
  entries_.push_back("Total " + std::to_string(total));
  add(*outer);
  show_all();
}

OrdersTableView::OrdersTableView(ProviderContainer& container, const BoardOrders& orders,
                                 BoardCallbacks callbacks)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("orders-table");
  const ThemeData& theme = boardTheme(container);
  const bool dark = boardDark(container);
  set_margin_start(16);
  set_margin_end(16);
  set_margin_bottom(16);
  auto* header = Gtk::make_managed<PaddedEventBox>();
  setWidgetStyle(*header, "* { background-color: alpha(" + theme.surfaceContainerHighest +
                              ", 0.3); border-radius: 8px 8px 0 0; padding: 10px 12px; }");
  for (int c = 0; c < 8; ++c) {
    columns_.push_back(Gtk::SizeGroup::create(Gtk::SIZE_GROUP_HORIZONTAL));
  }
  WeightedRow* captions = weightedRow();
  for (int c = 0; c < 8; ++c) {
    Gtk::Label* caption =
        boardLabel(kTableColumns[c].caption, {"label-small"},
                   "color: " + theme.outline + "; font-weight: 600; letter-spacing: 0.5px;");
    caption->set_ellipsize(Pango::ELLIPSIZE_END);
    if (c == 6 || c == 7) {
      caption->set_xalign(1);
    }
    attachWeighted(*captions, columns_, c, *caption);
  }
  header->add(*captions);
  pack_start(*header, false, false);

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  scroller->add(*list);
  pack_start(*scroller, true, true);

  const RouteSelectionState& route = container.read(routeSelectionProvider);
  const date::time_zone* zone = container.read(clockProvider)->localZone();
  const UtcTime now = std::chrono::time_point_cast<std::chrono::microseconds>(
      container.read(clockProvider)->nowUtc());
  const std::string stripe = dark ? theme.surfaceContainerLow : theme.surfaceContainerLowest;
  const auto assets = container.read(assetDirectoryProvider);
  auto shared = std::make_shared<BoardCallbacks>(std::move(callbacks));
  for (std::size_t i = 0; i < orders.size(); ++i) {
    const OrderModel& order = *orders[i];
    const bool selected = route.active && std::find(route.orderIds.begin(), route.orderIds.end(),
                                                    order.id) != route.orderIds.end();
    std::string background = "transparent";
    if (selected) {
      background = argbToCss(AppPalette::accent, 10);
    } else if (i % 2 == 1) {
      background = stripe.empty() ? theme.surface : stripe;
    }
    auto* rowBox = Gtk::make_managed<PaddedEventBox>();
    rowBox->set_name("order-row-" + order.id);
    setWidgetStyle(*rowBox, "* { background-color: " + background +
                                "; padding: 8px 12px; transition: background-color 200ms; }");
    WeightedRow* cells = weightedRow();
    Gtk::Label* control = boardLabel("#" + order.control, {"body-medium", "bold"},
                                     "color: " + argbToCss(AppPalette::accent) + ";");
    control->set_ellipsize(Pango::ELLIPSIZE_END);
    attachWeighted(*cells, columns_, 0, *control);
    Gtk::Label* name = boardLabel(orderRowDisplayName(order), {"body-medium"}, "font-weight: 500;");
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    attachWeighted(*cells, columns_, 1, *name);
    auto* channel = Gtk::make_managed<SalesChannelBadge>(
        SalesChannel::fromString(order.saleschannel), assets, dark);
    if (Gtk::Label* text = channel->label()) {
      text->set_ellipsize(Pango::ELLIPSIZE_END);
    }
    channel->set_halign(Gtk::ALIGN_START);
    channel->set_valign(Gtk::ALIGN_CENTER);
    attachWeighted(*cells, columns_, 2, *channel);
    auto* type = Gtk::make_managed<OrderTypeBadge>(OrderType::fromString(order.type),
                                                   orderTypeBadgeLabel(order));
    type->label().set_ellipsize(Pango::ELLIPSIZE_END);
    type->set_halign(Gtk::ALIGN_START);
    type->set_valign(Gtk::ALIGN_CENTER);
    attachWeighted(*cells, columns_, 3, *type);
    auto* status =
        Gtk::make_managed<OrderStatusBadge>(OrderStatusValue::fromString(order.statusCurrent),
                                            dark ? Brightness::dark : Brightness::light);
    status->label().set_ellipsize(Pango::ELLIPSIZE_END);
    status->set_halign(Gtk::ALIGN_START);
    status->set_valign(Gtk::ALIGN_CENTER);
    attachWeighted(*cells, columns_, 4, *status);
    Gtk::Label* created =
        boardLabel(DateTimeDisplayExtensions::localTime(order.createdAt, zone) + " • " +
                       DateTimeDisplayExtensions::timeAgo(order.createdAt, now),
                   {"body-small"}, "color: " + theme.outline + ";");
    created->set_ellipsize(Pango::ELLIPSIZE_END);
    attachWeighted(*cells, columns_, 5, *created);
    Gtk::Label* total =
        boardLabel(CurrencyUtils::format(order.totalPriceCents), {"body-medium", "bold"});
    total->set_xalign(1);
    attachWeighted(*cells, columns_, 6, *total);
    // The cell stays when the row has no buttons, so the columns keep their places.
    auto* actionsCell = Gtk::make_managed<Gtk::Box>();
    actionsCell->pack_start(
        *Gtk::make_managed<OrderQuickActionsRow>(container, order, shared->onQuickAction), true,
        true);
    attachWeighted(*cells, columns_, 7, *actionsCell);
    rowBox->add(*cells);
    const OrderModel tapped = order;
    // A click on the row's quick-action buttons is theirs alone; the
    // keyboard stops on the row, then on its buttons.
    connectTapControl(
        *rowBox, orderCardReading(order),
        [shared, tapped] {
          if (shared->onOrderTap) {
            shared->onOrderTap(tapped);
          }
        },
        0);
    list->pack_start(*rowBox, false, false);
    rows_.push_back(rowBox);
  }
  show_all();
}

std::vector<std::string> OrdersTableView::rowTexts(int row) const {
  std::vector<std::string> texts;
  walkWidgets(*rows_.at(row), [&texts](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      texts.push_back(label->get_text());
    }
    return WidgetWalk::descend;
  });
  return texts;
}

OrdersCardsView::OrdersCardsView(ProviderContainer& container, const GroupedOrders& grouped,
                                 BoardCallbacks callbacks)
    : container_(container) {
  set_name("orders-cards");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  page_.set_margin_start(16);
  page_.set_margin_end(16);
  add(page_);
  auto shared = std::make_shared<BoardCallbacks>(std::move(callbacks));
  const bool dark = boardDark(container);
  const CourierRoutesById& routes = container.read(courierRoutesOnBoardProvider);
  for (int index = 0; index < kStatusColumnCount; ++index) {
    const auto found = grouped.find(index);
    if (found == grouped.end() || found->second.empty()) {
      continue;
    }
    const KanbanColumn& column = orderStatusColumns().at(index);
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    header->pack_start(*boardLabel(column.title, {"title-small", "bold"},
                                   "color: " + argbToCss(column.color) + ";"),
                       false, false);
    header->pack_start(
        *boardCountPill(std::to_string(found->second.size()), column.color, dark ? 40 : 20), false,
        false);
    header->set_margin_bottom(8);
    page_.pack_start(*header, false, false);
    auto* flow = Gtk::make_managed<Gtk::FlowBox>();
    flow->set_selection_mode(Gtk::SELECTION_NONE);
    focusControlsOnly(*flow);
    flow->set_row_spacing(8);
    flow->set_column_spacing(8);
    flow->set_homogeneous(true);
    flow->set_margin_bottom(24);
    flows_.push_back(flow);
    std::vector<std::shared_ptr<OrderModel>> orders;
    for (const KanbanEntry& entry : kanbanColumnEntries(column, found->second, routes)) {
      if (entry.kind == KanbanEntry::Kind::route) {
        orders.insert(orders.end(), entry.route->orders.begin(), entry.route->orders.end());
      } else if (entry.kind == KanbanEntry::Kind::order) {
        orders.push_back(entry.order);
      }
    }
    for (const auto& order : orders) {
      OrderCardOptions options;
      const OrderModel tapped = *order;
      options.onTap = [shared, tapped] {
        if (shared->onOrderTap) {
          shared->onOrderTap(tapped);
        }
      };
      options.showStatusStripe = true;
      options.fillHeight = true;
      options.onQuickAction = shared->onQuickAction;
      auto* card = Gtk::make_managed<OrderCard>(container, *order, std::move(options));
      card->set_name("order-card-" + order->id);
      cards_[order->id] = card;
      flow->add(*card);
      // The card widths are computed for the row as it stands; the theme's
      // padding around each child would push the row past the window.
      setWidgetStyle(*card->get_parent(), "flowboxchild { padding: 0; }");
    }
    page_.pack_start(*flow, false, false);
  }
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    if (cardsPerRow(allocation.get_width()) != perRow_) {
      const int width = allocation.get_width();
      Glib::signal_idle().connect_once(
          sigc::bind(sigc::mem_fun(*this, &OrdersCardsView::layoutFor), width));
    }
  });
  show_all();
}

void OrdersCardsView::layoutFor(int width) {
  perRow_ = cardsPerRow(width);
  cardWidth_ = cardsViewCardWidth(width);
  // A row of perRow_ cards shares the flow's width equally, 8 px apart, so
  // each card gets cardWidth_ without asking for it: a width asked for
  // would hold the view (and the window) at the width it was computed for.
  for (Gtk::FlowBox* flow : flows_) {
    flow->set_min_children_per_line(perRow_);
    flow->set_max_children_per_line(perRow_);
  }
}

OrderCard* OrdersCardsView::cardFor(const std::string& orderId) {
  auto it = cards_.find(orderId);
  return it == cards_.end() ? nullptr : it->second;
}

}  // namespace pdv
