/*
 * Lets the operator accept or refuse a customer's cancel request on a 99Food order and sends that
 * choice to the order service. show() opens the drawer and suspends until its overlay closes,
 * while a button click runs through answer() into the answerRun() coroutine. Expiry and busy_
 * together decide, through canAct(), whether the buttons work, so refresh() follows each change
 * that should show on screen. The countdown callback and the coroutine can outlive the widget,
 * which is why both carry a guard from alive_ and test it before touching the drawer.
 */
#include "pdv/pages/board/food99_cancel_apply_drawer.h"

#include <any>
#include <memory>

#include "core/sync/server_clock.h"
#include "core/validation/text_checks.h"
#include "pdv/order/order_changed_remotely_notifier.h"
#include "pdv/shell/platform_drawer.h"
#include "pdv/widgets/dispute/dispute_countdown.h"
#include "pdv/workflow/food99_order_service.h"
#include "ui/overlay/overlay_host.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/shown_on_demand.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

// The result points into the given order, so it is valid only as long as that order keeps its
// request. Null covers both an order without 99Food data and one without a request.
const OrderFood99CancelApply* food99DrawerApply(const OrderModel& order) {
  if (!order.food99 || !order.food99->cancelApply) {
    return nullptr;
  }
  return &*order.food99->cancelApply;
}

}  // namespace

Food99CancelApplyDrawer::Food99CancelApplyDrawer(ProviderContainer& container, OrderModel order,
                                                 std::optional<std::string> tabId)
    : container_(container), order_(std::move(order)), tabId_(std::move(tabId)) {
  set_name("food99-cancel-apply-drawer");
  add(root_);
  auto* title = Gtk::make_managed<Gtk::Label>("Cliente pediu para cancelar");
  title->set_xalign(0);
  title->get_style_context()->add_class("title-medium");
  title->set_margin_start(16);
  title->set_margin_end(16);
  title->set_margin_top(16);
  root_.pack_start(*title, false, false);

  // Reads the member, because the constructor's own parameter has already been moved from.
  const OrderFood99CancelApply* apply = food99DrawerApply(order_);
  if (apply != nullptr) {
    DisputeCountdown::Options countdown;
    countdown.deadline = apply->expiresAt;
    // The start is counted back from the deadline: with expiresAt at 12:05:00 the countdown starts
    // at 12:00:00.
    countdown.start = apply->expiresAt - std::chrono::seconds(300);
    countdown.pendingNote = "Caso não responda, a 99 recusa o cancelamento automaticamente";
    countdown.expiredNote = kExpiredText;
    countdown.onExpiry = [this, guard = alive_.guard()] {
      if (guard.alive()) {
        expire();
      }
    };
    root_.pack_start(*Gtk::make_managed<DisputeCountdown>(container_, std::move(countdown)), false,
                     false);
    hasCountdown_ = true;
  }

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  body_.set_xalign(0);
  body_.set_yalign(0);
  body_.set_line_wrap(true);
  body_.set_margin_start(16);
  body_.set_margin_end(16);
  body_.set_margin_top(16);
  body_.set_margin_bottom(16);
  body_.get_style_context()->add_class("body-medium");
  // Without a request the drawer still opens, but only with the expired text. A request without a
  // reason leaves the label empty.
  if (apply == nullptr) {
    body_.set_text(kExpiredText);
  } else if (apply->reason) {
    body_.set_text(std::string(validation::trimmed(*apply->reason)));
  }
  scroller->add(body_);
  root_.pack_start(*scroller, true, true);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  buttons->set_homogeneous(true);
  buttons->set_border_width(16);
  refuse_.set_name("food99-cancel-refuse");
  refuse_.get_style_context()->add_class("pdv-outlined");
  accept_.set_name("food99-cancel-accept");
  accept_.get_style_context()->add_class("pdv-filled");
  refuse_.signal_clicked().connect([this] { answer(false); });
  accept_.signal_clicked().connect([this] { answer(true); });
  buttons->pack_start(refuse_, true, true);
  buttons->pack_start(accept_, true, true);
  root_.pack_start(*buttons, false, false);

  busyLayer_.set_name("food99-busy-layer");
  setWidgetStyle(busyLayer_, "eventbox { background-color: rgba(0, 0, 0, 0.4); }");
  auto* loading = Gtk::make_managed<CorvelLoading>();
  loading->set_halign(Gtk::ALIGN_CENTER);
  loading->set_valign(Gtk::ALIGN_CENTER);
  busyLayer_.add(*loading);
  // Keeps a show_all() on the drawer from revealing the layer; refresh() alone shows or hides it.
  busyLayer_.set_no_show_all(true);
  add_overlay(busyLayer_);
  root_.show_all();
  refresh();
}

// The local flag wins: once expire() has set it, the drawer stays expired even if the order still
// counts as open.
bool Food99CancelApplyDrawer::expired() const {
  if (expiredFlag_) {
    return true;
  }
  // Whether the request is still open is the server's clock's call.
  return !order_.food99CancelApplyOpen();
}

void Food99CancelApplyDrawer::expire() {
  expiredFlag_ = true;
  refresh();
}

void Food99CancelApplyDrawer::refresh() {
  refuse_.set_sensitive(canAct());
  accept_.set_sensitive(canAct());
  if (busy_) {
    showWithContent(busyLayer_);
  } else {
    busyLayer_.hide();
  }
}

// Checks canAct() again because the buttons' sensitivity is only as fresh as the last refresh(),
// and the deadline may have passed since. A second click while busy_ is set is dropped here too.
void Food99CancelApplyDrawer::answer(bool agree) {
  if (!canAct()) {
    return;
  }
  answerRun(this, alive_.guard(), agree).detach();
}

Task<void> Food99CancelApplyDrawer::answerRun(Food99CancelApplyDrawer* self,
                                              AliveToken::Guard guard, bool agree) {
  // Container and tab id are taken before the first suspension, so later steps need not reach them
  // through self.
  ProviderContainer* container = &self->container_;
  const std::optional<std::string> tabId = self->tabId_;
  self->busy_ = true;
  self->refresh();
  std::shared_ptr<Food99OrderService> service = container->read(food99OrderServiceProvider);
  Task<RpcResult> call = service->answerCancelApply(agree, self->order_.id);
  const RpcResult result = co_await std::move(call);
  // The drawer may have been destroyed during the call; from here on self may be used only if the
  // guard is alive.
  if (!guard.alive()) {
    co_return;
  }
  // A failed call leaves the drawer open and clears busy_, so the operator can answer again while
  // the request is open.
  if (!result.success) {
    container->read(toastProvider.notifier())
        .error(result.message.empty() ? "Falha ao responder a 99" : result.message);
    self->busy_ = false;
    self->refresh();
    co_return;
  }
  if (tabId) {
    // The order the server changes in answer reloads into the tab quietly.
    Task<void> expecting =
        container->read(orderChangedRemotelyProvider(*tabId).notifier()).expectServerChange();
    // This is a second suspension, so the earlier guard check no longer counts and has to be
    // repeated.
    co_await std::move(expecting);
    if (!guard.alive()) {
      co_return;
    }
  }
  container->read(toastProvider.notifier())
      .success(agree ? "Cancelamento aceito na 99" : "Cancelamento recusado na 99");
  self->busy_ = false;
  if (OverlayHost* host = OverlayHost::of(*self)) {
    host->close(*self, std::any(true));
  }
}

Task<std::optional<bool>> Food99CancelApplyDrawer::show(Gtk::Widget& context,
                                                        ProviderContainer& container,
                                                        OrderModel order,
                                                        std::optional<std::string> tabId) {
  ProviderContainer* owner = &container;
  // Sharing the order lets the builder lambda be copied without copying the order itself.
  auto shared = std::make_shared<OrderModel>(std::move(order));
  PlatformDrawerOptions options;
  options.desktopWidth = kWidth;
  Task<OverlayHost::Result> closing = showPlatformDrawer(
      context,
      [owner, shared, tabId](Gtk::Widget&) -> Gtk::Widget* {
        return Gtk::make_managed<Food99CancelApplyDrawer>(*owner, shared->copy(), tabId);
      },
      options);
  OverlayHost::Result value = co_await std::move(closing);
  // The type is tested first because std::any_cast throws on a mismatch. Only a true value counts
  // as answered; a dismissal gives nullopt.
  if (value && value->type() == typeid(bool) && std::any_cast<bool>(*value)) {
    co_return true;
  }
  co_return std::nullopt;
}

}  // namespace pdv
