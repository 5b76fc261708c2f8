/*
 * Lets the operator check, reorder and send a courier route from a bottom sheet. The constructor
 * takes the picked orders and any suggestion held by the route selection, then loadPlan starts
 * runPlan, which asks the service for a plan. Handlers change members and call rebuild, which
 * draws the whole body again from those members, so no widget in it is worth keeping. dispatch
 * passes the current stop order to runDispatch, which clears the selection and closes the sheet on
 * success or shows the error text on failure. Both coroutines check after their await that the
 * sheet is still open.
 */
#include "pdv/pages/couriers/dispatch_route_sheet.h"

#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/route_selection.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_screen_texts.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/dialog/dialog_button_row.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/toggle_chip.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

const char* const kDispatchStopTarget = "pdv-dispatch-stop";

// Position counts, not just membership: {A, B} and {B, A} are different orders, and their
// distances may differ too.
bool sameStopOrder(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return a == b;
}

// Keeps the board's order and copies the views, so the result does not depend on the board state
// staying unchanged.
std::vector<CourierShiftView> couriersAtStoreOf(const CourierBoardState& board) {
  std::vector<CourierShiftView> atStore;
  for (const CourierShiftView& shift : board.shifts) {
    if (shift.state == CourierShiftState::atStore) {
      atStore.push_back(shift);
    }
  }
  return atStore;
}

// The operator's text for the failure being handled.
std::string dispatchFailureText(std::exception_ptr failure) {
  // Rethrowing gives the stored exception its type back. A CourierAppException goes on to
  // dispatchErrorText; any other type is passed as null. The pointer is used inside the handler
  // because the exception may be gone after it.
  try {
    std::rethrow_exception(failure);
  } catch (const CourierAppException& e) {
    return dispatchErrorText(&e);
  } catch (...) {
    return dispatchErrorText(nullptr);
  }
}

}  // namespace

// order_ is copied from given_, which works because the header declares given_ first: members are
// initialised in declaration order, not in the order written here. given_ is never changed
// afterwards and is what each plan request sends.
DispatchRouteSheet::DispatchRouteSheet(ProviderContainer& container,
                                       std::vector<std::string> orderIds)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      watches_(container, [this] { rebuild(); }),
      given_(std::move(orderIds)),
      order_(given_) {
  set_name("dispatch-route-sheet");
  setWidgetStyle(*this, "box { padding: 20px; border-radius: 16px 16px 0 0; }");
  get_style_context()->add_class("pdv-sheet-surface");
  const RouteSelectionState& selection = container.read(routeSelectionProvider);
  courierId_ = selection.suggestedCourierId;
  // A suggested courier means that the orders came in the service's own sequence, so runPlan will
  // not replace it with the planned one. The suggested distance and time are used only if this
  // flag is set and both of them are present.
  keepOrder_ = selection.suggestedCourierId.has_value();
  suggestedM_ = selection.suggestedPlannedM;
  suggestedS_ = selection.suggestedPlannedS;
  pack_start(*boardLabel("Montar rota", {"title-large", "bold"}), false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(body_);
  pack_start(*scroller, true, true);
  rebuild();
  loadPlan();
}

DispatchRouteSheet::~DispatchRouteSheet() = default;

Task<void> DispatchRouteSheet::show(Gtk::Widget& context, ProviderContainer& container,
                                    std::vector<std::string> orderIds) {
  auto* sheet = Gtk::make_managed<DispatchRouteSheet>(container, std::move(orderIds));
  Task<OverlayHost::Result> shown =
      showBottomSheet(context, sheet, BottomSheetOptions{.heightFactor = 0.8});
  co_await std::move(shown);
}

// The guard is tested first, so courierScreenOpen is not asked about a sheet that has been
// destroyed. The second test covers a sheet that still exists but is no longer open.
bool DispatchRouteSheet::stillShown(const AliveToken::Guard& guard) {
  return guard.alive() && courierScreenOpen(*this);
}

// Runs at construction and again from the retry button. Clearing the old error first makes rebuild
// show the spinner while no plan is held. Without an active store nothing is requested and the
// error line with its retry button appears at once.
void DispatchRouteSheet::loadPlan() {
  const std::optional<std::string> storeId = container_.read(activeStoreIdProvider);
  planError_.reset();
  if (!storeId) {
    planError_ = dispatchErrorText(nullptr);
    rebuild();
    return;
  }
  rebuild();
  // The request carries given_, not order_, so a retry asks about the same orders in the same
  // sequence. The ids are passed by value and live in the coroutine, whatever happens to the sheet
  // meanwhile.
  runPlan(this, alive_.guard(), *storeId, given_).detach();
}

Task<void> DispatchRouteSheet::runPlan(DispatchRouteSheet* self, AliveToken::Guard guard,
                                       std::string storeId, std::vector<std::string> ids) {
  std::shared_ptr<CourierAppService> service = self->container_.read(courierAppServiceProvider);
  std::optional<RoutePlan> plan;
  std::optional<std::string> error;
  try {
    plan = co_await service->plan(storeId, ids);
  } catch (...) {
    error = dispatchFailureText(std::current_exception());
  }
  // The sheet may have been closed during the await, so nothing of self may be written before this
  // check.
  if (!self->stillShown(guard)) {
    co_return;
  }
  if (error) {
    self->planError_ = error;
  } else {
    // Must come before the plan is moved into the member below, as it reads the local one.
    const std::vector<std::string> planned = plannedStopOrder(*plan, ids);
    const bool suggestedKm = self->keepOrder_ && self->suggestedM_ && self->suggestedS_;
    self->plan_ = std::move(plan);
    // planOrder_ is the sequence that the shown distance belongs to. Take ids {A, B, C} and a
    // planned order {B, A, C}: with a full suggestion it is {A, B, C}, since the suggested figures
    // describe the given sequence. Without one it is {B, A, C}, and order_ takes the same value
    // unless a courier was suggested.
    self->planOrder_ = suggestedKm ? ids : planned;
    if (!self->keepOrder_) {
      self->order_ = planned;
    }
  }
  self->rebuild();
}

void DispatchRouteSheet::reorder(std::size_t from, std::size_t to) {
  // Indexes come from a drag and may be stale by the time the idle callback runs, so those out of
  // range are ignored. Dropping a stop on itself changes nothing.
  if (from >= order_.size() || to >= order_.size() || from == to) {
    return;
  }
  std::string moved = order_[from];
  // Erasing before inserting makes `to` the final index in both directions. With A B C D, moving 0
  // to 2 leaves B C D and then gives B C A D; moving 3 to 1 gives A D B C.
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(from));
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  rebuild();
}

void DispatchRouteSheet::chooseCourier(const std::string& courierId) {
  courierId_ = courierId;
  rebuild();
}

// Resolves the choice against the couriers at the store now, so a chosen courier who has left
// stops counting without courierId_ being cleared. If that courier comes back, the choice holds
// again.
std::optional<CourierShiftView> DispatchRouteSheet::chosenCourier(
    const std::vector<CourierShiftView>& atStore) const {
  for (const CourierShiftView& shift : atStore) {
    if (courierId_ && shift.courierId == *courierId_) {
      return shift;
    }
  }
  // A lone courier needs no click. This also applies when courierId_ names somebody who is no
  // longer at the store: with X chosen and only Y present, Y is returned. With two or more present
  // and no match, nobody is.
  if (atStore.size() == 1) {
    return atStore.front();
  }
  return std::nullopt;
}

std::optional<std::string> DispatchRouteSheet::distanceText() const {
  if (distance_ == nullptr) {
    return std::nullopt;
  }
  return distance_->get_text();
}

void DispatchRouteSheet::dispatch(const std::string& courierId) {
  // A second click while a dispatch is running must not send the route twice. The button is also
  // disabled then, but this flag is what decides.
  if (dispatching_) {
    return;
  }
  const std::optional<std::string> storeId = container_.read(activeStoreIdProvider);
  if (!storeId) {
    return;
  }
  dispatching_ = true;
  dispatchError_.reset();
  rebuild();
  // order_ is copied into the coroutine, so a stop dragged while the request runs changes the
  // sheet but not the route being sent.
  runDispatch(this, alive_.guard(), *storeId, courierId, order_).detach();
}

Task<void> DispatchRouteSheet::runDispatch(DispatchRouteSheet* self, AliveToken::Guard guard,
                                           std::string storeId, std::string courierId,
                                           std::vector<std::string> stops) {
  std::shared_ptr<CourierAppService> service = self->container_.read(courierAppServiceProvider);
  std::optional<std::string> error;
  try {
    // The new route reaches the board through the courier route pushes.
    CourierRoute route = co_await service->dispatch(storeId, courierId, stops);
    (void)route;
  } catch (...) {
    error = dispatchFailureText(std::current_exception());
  }
  if (!self->stillShown(guard)) {
    co_return;
  }
  // On success dispatching_ stays true, so a click while the sheet goes away still stops at the
  // top of dispatch. The selection is cleared before the close, and nothing of self is used after
  // it.
  if (!error) {
    self->container_.read(routeSelectionProvider.notifier()).clear();
    if (OverlayHost* host = OverlayHost::of(*self)) {
      host->close(*self);
    }
    co_return;
  }
  // Only a failure enables the button again. The stop order and the courier stay as they were, so
  // the operator can simply retry.
  self->dispatching_ = false;
  self->dispatchError_ = error;
  self->rebuild();
}

// Builds one row for the stop at `index` in order_, which must be in range. The drag handlers
// capture that index, and it stays right because each move rebuilds all the rows.
Gtk::Widget* DispatchRouteSheet::stopRow(std::size_t index) {
  const CourierOrdersById orders = courierOrdersById(container_);
  const std::string& id = order_[index];
  const auto found = orders.find(id);
  // An order missing from the lookup gives null here, and the title is then made from the id
  // alone.
  const OrderModel* order = found == orders.end() ? nullptr : found->second.get();
  const PlannedStop* planned = nullptr;
  if (plan_) {
    for (const PlannedStop& stop : plan_->stops) {
      if (stop.orderId == id) {
        planned = &stop;
        break;
      }
    }
  }
  auto* row = Gtk::make_managed<Gtk::EventBox>();
  row->set_name("dispatch-stop-" + std::to_string(index));
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  line->set_border_width(4);
  auto* badge = boardLabel(std::to_string(index + 1), {"label-medium", "bold"},
                           "color: #FFFFFF; background-color: " + argbToCss(kCourierOnRouteViolet) +
                               "; border-radius: 9999px; min-width: 24px; min-height: 24px;");
  badge->set_xalign(0.5);
  badge->set_valign(Gtk::ALIGN_CENTER);
  line->pack_start(*badge, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  Gtk::Label* title = boardLabel(dispatchStopTitle(id, order), {"body-medium", "bold"});
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title->set_lines(1);
  texts->pack_start(*title, false, false);
  if (std::optional<std::string> note = plannedStopNote(planned)) {
    texts->pack_start(
        *boardLabel(*note, {"body-small"}, "color: " + argbToCss(kCourierOverdueAmber) + ";"),
        false, false);
  }
  line->pack_start(*texts, true, true);
  auto* handle = Gtk::make_managed<Gtk::EventBox>();
  handle->set_name("dispatch-stop-handle");
  handle->add(*boardIcon("open-menu-symbolic", 18));
  setIconTooltip(*handle, "Arraste para mudar a ordem");
  line->pack_start(*handle, false, false);
  row->add(*line);

  const std::vector<Gtk::TargetEntry> targets{
      Gtk::TargetEntry(kDispatchStopTarget, Gtk::TARGET_SAME_APP)};
  // Only the handle starts a drag, while the whole row accepts a drop. The payload is the source
  // row's index as text, so dragging the first handle onto the third row ends in reorder(0, 2).
  handle->drag_source_set(targets, Gdk::BUTTON1_MASK, Gdk::ACTION_MOVE);
  handle->signal_drag_data_get().connect(
      [index](const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& data, guint, guint) {
        data.set(kDispatchStopTarget, std::to_string(index));
      });
  row->drag_dest_set(targets, Gtk::DEST_DEFAULT_ALL, Gdk::ACTION_MOVE);
  row->signal_drag_data_received().connect([this, index](const Glib::RefPtr<Gdk::DragContext>&, int,
                                                         int, const Gtk::SelectionData& data, guint,
                                                         guint) {
    const std::size_t from = std::stoul(data.get_data_as_string());
    // The rows are rebuilt by the move: not inside their own signal.
    Glib::signal_idle().connect_once(
        sigc::track_obj([this, from, index] { reorder(from, index); }, *this));
  });
  return row;
}

void DispatchRouteSheet::rebuild() {
  for (Gtk::Widget* child : body_.get_children()) {
    discardWidgetLater(child);
  }
  // Both pointers refer to children that were just discarded. They are cleared here so that
  // distanceText gives none unless this pass makes a new line.
  distance_ = nullptr;
  dispatchButton_ = nullptr;
  const CourierBoardState& board = watches_.watch(courierBoardProvider);
  // The value is not used. The call is made for the subscription, whose callback is rebuild.
  watches_.watch(ordersStreamProvider);
  if (planError_) {
    body_.pack_start(
        *boardLabel(*planError_, {"body-medium"}, "color: " + argbToCss(AppPalette::error) + ";"),
        false, false);
    auto* retry = makeButton("Tentar de novo", "pdv-text");
    retry->set_halign(Gtk::ALIGN_START);
    retry->signal_clicked().connect([this] { loadPlan(); });
    body_.pack_start(*retry, false, false);
  } else if (!plan_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_size_request(32, 32);
    body_.pack_start(*spinner, false, false, 16);
  } else {
    std::string text = "Ordem alterada: km será calculado no despacho";
    // The distance is shown only while the stops stand in the sequence it was worked out for.
    // Dragging them back into that sequence brings it back without another request.
    if (sameStopOrder(order_, planOrder_)) {
      // The figures are replaced in a copy, so plan_ keeps what the service answered. The
      // condition matches the one in runPlan that set planOrder_ to the given sequence; the two
      // must change together.
      RoutePlan shown = *plan_;
      if (keepOrder_ && suggestedM_ && suggestedS_) {
        shown.plannedM = *suggestedM_;
        shown.plannedS = *suggestedS_;
      }
      text = routeKmText(shown);
    }
    distance_ = boardLabel(text, {"body-medium"});
    distance_->set_name("dispatch-distance");
    body_.pack_start(*distance_, false, false);
    for (std::size_t i = 0; i < order_.size(); ++i) {
      body_.pack_start(*stopRow(i), false, false);
    }
  }
  body_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 4);

  const std::vector<CourierShiftView> atStore = couriersAtStoreOf(board);
  const std::optional<CourierShiftView> chosen = chosenCourier(atStore);
  if (atStore.empty()) {
    body_.pack_start(*boardLabel("Nenhum motoboy do app na loja", {"body-medium"}), false, false);
  } else {
    // The chips keep their own widths, side by side from the left, and
    // break onto another line only when the sheet cannot hold them.
    auto* chips = Gtk::make_managed<DialogButtonRow>(Gtk::ALIGN_START, 8);
    for (const CourierShiftView& shift : atStore) {
      const std::string id = shift.courierId;
      auto* chip = Gtk::make_managed<ToggleChip>(
          shift.courierName, chosen && chosen->courierId == id, [this, id](bool) {
            // The chips are built again by the choice: not inside their own signal.
            Glib::signal_idle().connect_once(
                sigc::track_obj([this, id] { chooseCourier(id); }, *this));
          });
      chip->set_name("dispatch-courier-" + id);
      chips->add(*chip);
    }
    body_.pack_start(*chips, false, false);
  }
  if (dispatchError_) {
    body_.pack_start(*boardLabel(*dispatchError_, {"body-medium"},
                                 "color: " + argbToCss(AppPalette::error) + ";"),
                     false, false);
  }
  dispatchButton_ =
      makeButton(chosen ? "Despachar com " + chosen->courierName : "Despachar", "pdv-filled");
  dispatchButton_->set_name("dispatch-button");
  // Sending needs a courier, a plan that has arrived and no dispatch under way. A failed plan
  // therefore blocks the button until a retry succeeds, whereas a changed stop order does not.
  dispatchButton_->set_sensitive(chosen.has_value() && plan_.has_value() && !dispatching_);
  if (chosen) {
    const std::string id = chosen->courierId;
    dispatchButton_->signal_clicked().connect([this, id] { dispatch(id); });
  }
  body_.pack_start(*dispatchButton_, false, false, 8);
  body_.show_all();
}

}  // namespace pdv
