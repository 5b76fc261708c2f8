/*
 * Two flows meet at the open-orders state. A route becomes a request, and reconcile() turns it
 * after the frame into a change of that state; sync(), run by the subscription, then makes the
 * stacks match: an editor is added for a new tab, dropped for a closed one, and the active tab's
 * page is shown. A back request runs the other way: the window's key handler or the shared back
 * slot calls requestBack(), which closes the active tab, with a question if lines would be lost,
 * and navigates on. The widgets never change the tab list themselves; they follow it.
 */
#include "pdv/pages/order_editor/order_editor_host.h"

#include "core/logging/logger.h"
#include "pdv/editor/order_tab_rules.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_navigation.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/order_tab_strip.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/arrival_focus.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

// Names the waiting page in both stacks. In body_ the other page names are tab ids, so no tab may
// have this word as its id.
constexpr const char* kLoadingPage = "loading";

// The route's extra is untyped, and any_cast matches the exact type only, so a shared pointer to
// const needs its own test beside the plain one. A null pointer or any other content gives
// nullopt, and the tab is then opened by its id alone.
std::optional<OrderModel> passedOrderOf(const std::any& extra) {
  if (const auto* order = std::any_cast<OrderModel>(&extra)) {
    return order->copy();
  }
  if (const auto* shared = std::any_cast<std::shared_ptr<OrderModel>>(&extra); shared && *shared) {
    return (*shared)->copy();
  }
  if (const auto* shared = std::any_cast<std::shared_ptr<const OrderModel>>(&extra);
      shared && *shared) {
    return (*shared)->copy();
  }
  return std::nullopt;
}

Gtk::Widget* centredSpinner() {
  auto* spinner = Gtk::make_managed<CorvelLoading>();
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->set_hexpand(true);
  spinner->set_vexpand(true);
  spinner->start();
  return spinner;
}

// The rest of closing a tab, once it may go.
void closeNow(ProviderContainer& container, const std::string& tabId) {
  const OpenOrdersState& open = container.read(openOrdersProvider);
  // The origin is copied out before closeTab() runs, because the tab's entry, and the reference
  // into the state with it, cannot be relied on once the list changes.
  std::optional<std::string> origin;
  bool found = false;
  for (const OrderTab& tab : open.tabs) {
    if (tab.id == tabId) {
      origin = tab.origin;
      found = true;
    }
  }
  if (!found) {
    return;  // closed meanwhile (another request, a save)
  }
  const std::optional<OrderTab> after =
      container.read(openOrdersProvider.notifier()).closeTab(tabId);
  goToLocation(container, closedTabDestination(after, origin));
}

// The parameters are held by value, since the coroutine goes on after its caller has returned. The
// widget is reached through the context, which can tell after a wait whether it is still there.
Task<void> closeAsking(std::shared_ptr<WidgetContext> screen, ProviderContainer* container,
                       std::string tabId) {
  bool discards = false;
  try {
    discards = closingDiscardsLines(container->read(orderTabProvider(tabId).notifier()));
  } catch (const std::exception& e) {
    // A draft that cannot be read counts as having nothing to lose: discards stays false and the
    // tab closes without a question.
    createLogger("OrderEditor")->warn("Draft of tab unavailable: {}", e.what());
  }
  if (discards) {
    Gtk::Widget* widget = screen->widget();
    // With no widget on screen there is nowhere to ask, so the tab stays open rather than losing
    // its lines unasked.
    if (widget == nullptr || !screen->mounted()) {
      co_return;
    }
    Task<std::optional<bool>> asking = AppDialog::confirm(
        *widget, "Descartar itens?",
        "Este pedido tem itens que ainda n\u00E3o foram salvos. Fechar a aba descarta esses "
        "itens.",
        "Descartar", "Cancelar", nullptr, true);
    const std::optional<bool> answer = co_await asking;
    // The answer has three values: true discards, false is the cancel button, and an empty one is
    // a dialog that ended without an answer. Comparing with true makes the last two both keep the
    // tab.
    if (answer != true) {
      co_return;
    }
  }
  // closeNow() looks the tab up again, because the list may have changed while the dialog was
  // open.
  closeNow(*container, tabId);
}

}  // namespace

// A tabId parameter wins and leaves orderId empty, which marks a new order. An id parameter serves
// as both: for "/orders/42" the tab id and the order id are both "42", so the same order lands on
// the same tab again. With neither, the request stays empty.
OrderEditorRequest OrderEditorRequest::fromRoute(const RouterState& state) {
  OrderEditorRequest request;
  if (auto tab = state.pathParameter("tabId")) {
    request.tabId = tab;
    return request;
  }
  if (auto id = state.pathParameter("id")) {
    request.tabId = id;
    request.orderId = id;
    request.passedOrder = passedOrderOf(state.extra);
  }
  return request;
}

// The provider hands out one shared slot, so the host that fills in the handler and the code that
// calls it meet without knowing each other.
const Provider<std::shared_ptr<OrderEditorBackSlot>> orderEditorBackProvider{
    "orderEditorBackProvider", [](Ref&) { return std::make_shared<OrderEditorBackSlot>(); }};

Task<void> closeOrderTab(Gtk::Widget& context, ProviderContainer& container, std::string tabId) {
  // The context is taken here, while the caller's widget reference is still good; the coroutine
  // itself never holds that reference.
  return closeAsking(WidgetContext::of(context), &container, std::move(tabId));
}

OrderEditorHost::OrderEditorHost(ProviderContainer& container, const RouterState& state)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      request_(OrderEditorRequest::fromRoute(state)),
      watches_(container, [this] { sync(); }) {
  ensureEditorStyle(container);
  set_name("order-editor-host");
  get_style_context()->add_class("pdv-page");

  bars_.add(*Gtk::make_managed<AppTopBar>(container, AppTopBarOptions{.titleText = "Carregando...",
                                                                      .implyBackButton = false}),
            kLoadingPage);
  strip_ = Gtk::make_managed<OrderTabStrip>(container);
  bars_.add(*Gtk::make_managed<AppTopBar>(
                container, AppTopBarOptions{.title = strip_, .implyBackButton = false}),
            "tabs");
  // The bar starts its title at its natural width; the strip scrolls and
  // has none to speak of, so it takes the whole title slot instead.
  strip_->set_halign(Gtk::ALIGN_FILL);
  pack_start(bars_, Gtk::PACK_SHRINK);
  body_.add(*centredSpinner(), kLoadingPage);
  body_.set_vexpand(true);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);

  signal_hierarchy_changed().connect([this](Gtk::Widget*) { attachBackKeys(); });
  // A tab opened from elsewhere ("Novo Pedido", an order of the board)
  // starts at its step, not on the strip's first cross.
  setArrivalFocus(*this, [this]() -> Gtk::Widget* {
    OrderTabEditor* editor = activeEditor();
    return editor != nullptr ? editor->startControl() : nullptr;
  });
  // The handler captures this, so the destructor has to empty the slot again.
  container.read(orderEditorBackProvider)->handler = [this] { requestBack(); };
  show_all();
  // sync() comes first: it subscribes to the tab list and shows what is open already. reconcile()
  // then asks for the change the route needs, and that change comes back through sync().
  sync();
  reconcile();
}

OrderEditorHost::~OrderEditorHost() {
  // The window can outlive this page, and the key handler holds a bare pointer to it, so the
  // connection must end here.
  backKeys_.disconnect();
  // An exception leaving a destructor would end the program, so a container that can no longer be
  // read is passed over.
  try {
    auto slot = container_.read(orderEditorBackProvider);
    slot->handler = nullptr;
  } catch (...) {
    // the container is going away with everything in it
  }
}

void OrderEditorHost::setRouterState(const RouterState& state) {
  OrderEditorRequest next = OrderEditorRequest::fromRoute(state);
  // Only the two ids decide. A new passed order under the same ids is stored in the request but
  // does not start another reconcile.
  const bool changed = next.tabId != request_.tabId || next.orderId != request_.orderId;
  request_ = std::move(next);
  if (changed) {
    reconcile();
  }
}

void OrderEditorHost::reconcile() {
  const OpenOrdersState& open = container_.read(openOrdersProvider);
  std::optional<std::string> passedId;
  if (request_.passedOrder) {
    passedId = request_.passedOrder->id;
  }
  // The action is worked out from the state as it is now but carried out after the frame. The
  // cases below dereference tabId, and openForOrder also orderId, without a test, so an action may
  // be returned only when the ids it uses are present.
  const RouteTabAction action =
      reconcileRequestedRoute(open, request_.tabId, request_.orderId, passedId);
  if (action == RouteTabAction::none) {
    return;
  }
  // A copy goes into the callback, so a route that arrives before the frame ends does not change
  // what this action was decided for.
  OrderEditorRequest request = request_;
  ProviderContainer* container = &container_;
  afterFrame(alive_.guard(), [container, action, request] {
    OpenOrdersNotifier& tabs = container->read(openOrdersProvider.notifier());
    switch (action) {
      case RouteTabAction::activate:
        tabs.setActive(*request.tabId);
        break;
      case RouteTabAction::openNew:
        tabs.ensureTab(*request.tabId);
        break;
      case RouteTabAction::openSeeded:
        tabs.ensureTab(*request.tabId, request.passedOrder);
        break;
      case RouteTabAction::openForOrder:
        tabs.ensureOrderTab(*request.tabId, *request.orderId);
        break;
      case RouteTabAction::none:
        break;
    }
  });
}

void OrderEditorHost::sync() {
  // Watching instead of reading is what brings sync() back on the next change of the list. It can
  // run any number of times: with an unchanged list both loops find nothing to do.
  const OpenOrdersState& open = watches_.watch(openOrdersProvider);
  // Editors of closed tabs go; new tabs get theirs, in strip order.
  for (auto it = editors_.begin(); it != editors_.end();) {
    const bool stillOpen = std::any_of(open.tabs.begin(), open.tabs.end(),
                                       [&](const OrderTab& tab) { return tab.id == it->first; });
    if (stillOpen) {
      ++it;
      continue;
    }
    // The widget goes before its map entry, as the entry holds the pointer to it; erase() then
    // gives the next valid iterator.
    discardWidget(it->second);
    it = editors_.erase(it);
  }
  for (const OrderTab& tab : open.tabs) {
    // An editor that exists is kept as it is, so switching tabs does not lose its step or what its
    // widgets hold.
    if (editors_.contains(tab.id)) {
      continue;
    }
    auto* editor = Gtk::make_managed<OrderTabEditor>(container_, tab.id, tab.orderId);
    editors_[tab.id] = editor;
    body_.add(*editor, tab.id);
    // The constructor's show_all() ran before this editor existed, and a Gtk::Stack only switches
    // to a child that is visible.
    editor->show();
  }
  const OrderTab* active = open.activeTab();
  // No active tab is the normal state between the route's arrival and the deferred action in
  // reconcile(); both stacks wait together.
  if (active == nullptr) {
    bars_.set_visible_child(kLoadingPage);
    body_.set_visible_child(kLoadingPage);
    return;
  }
  bars_.set_visible_child("tabs");
  body_.set_visible_child(active->id);
}

OrderTabEditor* OrderEditorHost::editorFor(const std::string& tabId) const {
  auto it = editors_.find(tabId);
  return it == editors_.end() ? nullptr : it->second;
}

OrderTabEditor* OrderEditorHost::activeEditor() const {
  // The cast gives null for the spinner page, which is how callers learn that no editor is shown.
  // The const_cast is there only to reach the overload that returns a non-const widget.
  return dynamic_cast<OrderTabEditor*>(const_cast<Gtk::Stack&>(body_).get_visible_child());
}

bool OrderEditorHost::showsLoading() const {
  return body_.get_visible_child_name() == kLoadingPage;
}

void OrderEditorHost::requestBack() {
  const OpenOrdersState& open = container_.read(openOrdersProvider);
  if (!open.activeId) {
    goToLocation(container_, "/dashboard");
    return;
  }
  // The id is copied into the coroutine, so the question stays about this tab even if another
  // becomes active while it is open.
  closeOrderTab(*this, container_, *open.activeId).detach();
}

void OrderEditorHost::attachBackKeys() {
  // This runs on each change of the widget's ancestors. Dropping the old connection first keeps it
  // at one handler; a second would turn one key press into two back requests. Outside a window the
  // cast fails and nothing is connected.
  backKeys_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // After the window's own handling: the focused control, and the overlay
    // host's Escape for an open panel or dialog, come first. Wherever the
    // focus is (also nowhere, after a dialog closed), the page then hears it.
    backKeys_ = window->signal_key_press_event().connect(
        [this](GdkEventKey* event) { return onKey(event); }, true);
  }
}

bool OrderEditorHost::onKey(GdkEventKey* event) {
  const bool altLeft = (event->state & GDK_MOD1_MASK) != 0 && event->keyval == GDK_KEY_Left;
  // Escape counts only without modifiers, so Shift+Escape is left alone. The default mask leaves
  // out lock keys, so Escape still works with Num Lock on.
  const bool escape = event->keyval == GDK_KEY_Escape &&
                      (event->state & gtk_accelerator_get_default_mod_mask()) == 0;
  if (!altLeft && !escape && event->keyval != GDK_KEY_Back) {
    return false;
  }
  if (!get_mapped()) {
    return false;  // another page is shown
  }
  // A panel or dialog over the page keeps its keys, even one that does not
  // close on Escape.
  if (OverlayHost* overlays = OverlayHost::of(*this); overlays && overlays->openCount() > 0) {
    return false;
  }
  // Returning true afterwards marks the key as handled, so it goes no further.
  requestBack();
  return true;
}

}  // namespace pdv
