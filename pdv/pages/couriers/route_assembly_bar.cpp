/*
 * Starts route assembly on the board and steers it through one shared state, the route selection.
 * The button and the bar both watch that state and show themselves in turn: starting a selection
 * hides the button and shows the bar, and clearing it does the reverse while a courier is at the
 * store. The bar can open the dispatch sheet with the picked orders, or call suggestIntoSelection,
 * which writes the service's first route into the same selection. Neither widget tells the other
 * anything directly.
 */
#include "pdv/pages/couriers/route_assembly_bar.h"

#include <sstream>

#include "core/providers/core_providers.h"
#include "pdv/board/route_selection.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/pages/couriers/dispatch_route_sheet.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

MontarRotaButton::MontarRotaButton(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("montar-rota");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*boardIcon("mark-location-symbolic", 16), false, false);
  row->pack_start(*Gtk::make_managed<Gtk::Label>("Montar rota"), false, false);
  button_.add(*row);
  button_.get_style_context()->add_class("pdv-outlined");
  setWidgetStyle(button_, "button { padding: 2px 10px; min-height: 28px; }");
  button_.set_valign(Gtk::ALIGN_CENTER);
  button_.signal_clicked().connect(
      [this] { container_.read(routeSelectionProvider.notifier()).start(); });
  pack_start(button_, false, false);
  // refresh alone decides visibility, so a show_all on the board must not reveal a hidden button.
  // The flag also makes show_all skip this box's contents, which is why button_ is shown
  // separately on the next line.
  set_no_show_all(true);
  button_.show_all();
  refresh();
}

void MontarRotaButton::refresh() {
  // Both values are read into locals before they are combined. Written inside the && below, the
  // second watch would be skipped while no courier is at the store.
  const bool atStore = watches_.watch(courierAtStoreProvider);
  const bool assembling = watches_.watch(routeSelectionProvider).active;
  set_visible(atStore && !assembling);
}

RouteSelectionBar::RouteSelectionBar(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("route-selection-bar");
  count_.get_style_context()->add_class("title-small");
  count_.set_name("route-selection-count");
  pack_start(count_, false, false);
  // An empty box that takes all the spare width, keeping the count at the left and the buttons at
  // the right.
  pack_start(*Gtk::make_managed<Gtk::Box>(), true, true);
  suggest_.set_label("Sugerir");
  suggest_.get_style_context()->add_class("pdv-text");
  suggest_.signal_clicked().connect([this] { suggestIntoSelection(container_).detach(); });
  pack_start(suggest_, false, false);
  cancel_.set_label("Cancelar");
  cancel_.get_style_context()->add_class("pdv-text");
  cancel_.signal_clicked().connect(
      [this] { container_.read(routeSelectionProvider.notifier()).clear(); });
  pack_start(cancel_, false, false);
  dispatch_.set_label("Despachar");
  dispatch_.get_style_context()->add_class("pdv-filled");
  dispatch_.signal_clicked().connect([this] {
    // The sheet gets its own copy of the ids as they are at the click, so later changes to the
    // selection do not reach its stop list.
    std::vector<std::string> ids = container_.read(routeSelectionProvider).orderIds;
    DispatchRouteSheet::show(*this, container_, std::move(ids)).detach();
  });
  pack_start(dispatch_, false, false);
  set_no_show_all(true);
  // As with the button above, the children are shown one by one because show_all would skip a box
  // with this flag.
  for (Gtk::Widget* child : get_children()) {
    child->show_all();
  }
  refresh();
}

void RouteSelectionBar::refresh() {
  const RouteSelectionState& selection = watches_.watch(routeSelectionProvider);
  // The bar lives as long as the board: its surface follows a change of
  // theme here, or it stays light under the dark theme's light count.
  watches_.watch(themeModeProvider);
  // Padding rather than a border width: a box draws its background inside
  // its border width, so the count and "Despachar" stood on the bar's edges.
  setWidgetStyle(*this, "box { background-color: " + boardTheme(container_).surface +
                            "; box-shadow: 0 -2px 6px rgba(0, 0, 0, 0.25); padding: 10px 16px; }");
  const std::size_t count = selection.orderIds.size();
  // Only one takes the singular: "1 pedido", but "0 pedidos" and "2 pedidos". With none picked,
  // the dispatch button below is disabled.
  count_.set_text(std::to_string(count) + (count == 1 ? " pedido" : " pedidos"));
  dispatch_.set_sensitive(count > 0);
  set_visible(selection.active);
}

Task<void> suggestIntoSelection(ProviderContainer& container) {
  // Without an active store there is nobody to ask for, so the click ends with no toast.
  const std::optional<std::string> storeId = container.read(activeStoreIdProvider);
  if (!storeId) {
    co_return;
  }
  std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
  std::optional<RouteSuggestion> answer;
  std::optional<int> failedStatus;
  try {
    answer = co_await service->suggestRoutes(*storeId);
  } catch (const CourierAppException& e) {
    failedStatus = e.status();
  } catch (const std::exception&) {
    // Stands for a failure that carries no service status. It differs from 503, so the operator
    // gets the general message.
    failedStatus = -1;
  }
  ToastNotifier& toasts = toastsOf(container);
  if (!answer) {
    toasts.warning(failedStatus == 503 ? "Sugestão indisponível agora"
                                       : "Não foi possível sugerir. Tente de novo.");
    co_return;
  }
  // Skipped orders are reported before the routes are looked at, so they are told even if no route
  // came back. The text has one order notice per line, and each line becomes its own toast.
  if (std::optional<std::string> skipped =
          skippedText(answer->skipped, courierOrdersById(container))) {
    std::istringstream lines(*skipped);
    for (std::string line; std::getline(lines, line);) {
      toasts.warning(line);
    }
  }
  if (answer->routes.empty()) {
    toasts.show("Nenhuma sugestão agora");
    co_return;
  }
  // Only the first route is used; others in the answer are dropped. Its courier, distance and time
  // travel with the ids because DispatchRouteSheet reads them from the selection to preselect the
  // courier and keep this sequence.
  const SuggestedRoute& first = answer->routes.front();
  container.read(routeSelectionProvider.notifier())
      .start(RouteSelectionStart{.orderIds = first.orderIds,
                                 .suggestedCourierId = first.courierId,
                                 .suggestedPlannedM = first.plannedM,
                                 .suggestedPlannedS = first.plannedS});
}

}  // namespace pdv
