/*
 * Which view an editor shows follows from a few flags, the tab's draft and its step provider;
 * update() weighs them and showView() swaps the single content widget under the banners. An editor
 * with an order id whose draft does not hold that order yet starts on a spinner, fetches after the
 * frame, loads the result into the draft and updates again. The step is not read from its provider
 * until a posted callback has reset it. Work that runs later checks the alive guard before it
 * touches the editor, since a tab can close at any time.
 */
#include "pdv/pages/order_editor/order_tab_editor.h"

#include "base/async/main_context.h"
#include "core/logging/logger.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_catalog_view.h"
#include "pdv/pages/order_editor/order_editor_host.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/products_search_field.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/widgets/order_tab_banners.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

OrderTabScope::OpenCatalog openCatalogOf(ProviderContainer& container, const std::string& tabId) {
  ProviderContainer* app = &container;
  // The callback holds the container and the tab id, not the editor, and looks the notifier up
  // when called, so it does not depend on the editor's lifetime. openCart travels on to the
  // catalog step.
  return std::make_shared<const std::function<void(bool)>>([app, tabId](bool openCart) {
    app->read(orderTabStepProvider(tabId).notifier()).set(OrderTabStep::catalog, openCart);
  });
}

Gtk::Widget* spinner() {
  auto* spin = Gtk::make_managed<CorvelLoading>();
  spin->set_halign(Gtk::ALIGN_CENTER);
  spin->set_valign(Gtk::ALIGN_CENTER);
  spin->set_vexpand(true);
  spin->start();
  return spin;
}

}  // namespace

// scope_ is built from tabId_ after the parameter was moved into it, so tabId_ must stay declared
// before scope_ in the class.
OrderTabEditor::OrderTabEditor(ProviderContainer& container, std::string tabId,
                               std::optional<std::string> orderId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      tabId_(std::move(tabId)),
      orderId_(std::move(orderId)),
      scope_(tabId_, openCatalogOf(container, tabId_)),
      watches_(container, [this] { update(); }) {
  set_name("order-tab-editor " + tabId_);
  if (orderId_) {
    banner_ = Gtk::make_managed<RemoteChangeBanner>(container, tabId_);
    column_.pack_start(*banner_, Gtk::PACK_SHRINK);
  }
  chip_ = Gtk::make_managed<InboxReturnChip>(container);
  column_.pack_start(*chip_, Gtk::PACK_SHRINK);
  scope_.pack_start(column_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(scope_, Gtk::PACK_EXPAND_WIDGET);
  show_all();

  // Every editor starts over: a stored order at its checkout, a new one at
  // the catalog, without a way back. On the next turn of the loop (never
  // inside the build that created the editor), and before any input can
  // reach it: a later start over would undo the operator's first step.
  ProviderContainer* app = &container_;
  postToMainContext([this, app, alive = alive_.guard()] {
    // The tab may have been closed between posting and this turn of the loop; then this points to
    // nothing.
    if (!alive.alive()) {
      return;
    }
    app->read(orderTabStepProvider(tabId_).notifier())
        .reset(orderId_ ? OrderTabStep::checkout : OrderTabStep::catalog);
    // From here on update() follows the provider. Until now it used the same starting step worked
    // out from orderId_, so a step left from an earlier editor of this tab never shows.
    stepReady_ = true;
    update();
  });
  // The fetch is set up before the first update(), so that loading_ is already true and the first
  // view is the spinner.
  maybeFetchOrder();
  update();
}

void OrderTabEditor::maybeFetchOrder() {
  if (!orderId_) {
    return;
  }
  // A draft that already carries the order's id is used as it stands; reading the stored order
  // again would replace what the draft holds.
  if (container_.read(orderTabProvider(tabId_)).id == *orderId_) {
    return;
  }
  // The flags change at once, the reading waits for the frame. An update() in between therefore
  // shows the spinner.
  loading_ = true;
  notFound_ = false;
  ProviderContainer* app = &container_;
  std::string tabId = tabId_;
  std::string orderId = *orderId_;
  AliveToken::Guard guard = alive_.guard();
  afterFrame(guard, [this, guard, app, tabId, orderId] {
    fetch(this, guard, app, tabId, orderId).detach();
  });
}

namespace {

// The focus is somewhere in the editor page around this tab (its strip).
bool hostHoldsFocus(Gtk::Widget& editor) {
  // The walk starts at the parent and stops at the first host; an editor not yet placed inside one
  // reports no focus.
  for (Gtk::Widget* up = editor.get_parent(); up != nullptr; up = up->get_parent()) {
    if (dynamic_cast<OrderEditorHost*>(up) != nullptr) {
      return holdsFocus(*up);
    }
  }
  return false;
}

}  // namespace

// A static coroutine with its own copies of the ids: self may be deleted during the wait and may
// be used only after the guard has been checked.
Task<void> OrderTabEditor::fetch(OrderTabEditor* self, AliveToken::Guard guard,
                                 ProviderContainer* container, std::string tabId,
                                 std::string orderId) {
  std::optional<OrderModel> order;
  try {
    std::shared_ptr<OrderWorkflowStore> store = container->read(orderWorkflowStoreProvider);
    Task<std::optional<OrderModel>> reading = store->orderById(orderId);
    order = co_await guarded(std::move(reading), guard);
  } catch (const std::exception& e) {
    createLogger("OrderEditor")->warn("Order {} could not be read: {}", orderId, e.what());
  }
  // A failed read also arrives here, so the guard is checked on both paths. No wait follows, so
  // self stays usable to the end.
  if (!guard.alive()) {
    co_return;  // the tab was closed meanwhile
  }
  self->loading_ = false;
  // An order that does not exist and one that could not be read look the same to the operator; the
  // difference is only in the log.
  if (!order) {
    self->notFound_ = true;
  } else {
    container->read(orderTabProvider(tabId).notifier()).loadOrderForEditing(*order);
  }
  self->update();
}

void OrderTabEditor::update() {
  // The tests go from the strongest state to the weakest: not found, then loading, then the step.
  // Not found returns before anything is watched.
  if (notFound_) {
    showView(View::notFound);
    return;
  }
  const OrderModel& draft = watches_.watch(orderTabProvider(tabId_));
  // The id is compared besides the flag, so the steps never show a draft that belongs to something
  // else: for order "42" the spinner stays until the draft's id is "42".
  if (loading_ || (orderId_ && draft.id != *orderId_)) {
    showView(View::loading);
    return;
  }
  OrderTabStep step = orderId_ ? OrderTabStep::checkout : OrderTabStep::catalog;
  if (stepReady_) {
    step = watches_.watch(orderTabStepProvider(tabId_));
  }
  showView(step == OrderTabStep::catalog ? View::catalog : View::checkout);
}

void OrderTabEditor::showView(View view) {
  // view_ starts as loading, so without shownOnce_ the first request for the spinner would look
  // like no change and leave the editor empty.
  if (shownOnce_ && view == view_) {
    return;
  }
  shownOnce_ = true;
  view_ = view;
  // The step that goes takes the focus with it: the next one gets it, as
  // does the first step shown after the tab opened (the tab strip had it).
  const bool keepFocus = (content_ != nullptr && holdsFocus(*content_)) || focusLost(*this) ||
                         (!focusedOnce_ && hostHoldsFocus(*this));
  // The focus was examined above, before this, because a deleted widget can no longer tell that it
  // held it.
  if (content_ != nullptr) {
    discardWidget(content_);
    content_ = nullptr;
  }
  switch (view) {
    case View::loading:
      content_ = spinner();
      break;
    case View::notFound:
      content_ =
          Gtk::make_managed<EmptyState>("dialog-error-symbolic", "Pedido n\u00E3o encontrado",
                                        "N\u00E3o foi poss\u00EDvel carregar este pedido.", 48);
      break;
    case View::catalog: {
      ProviderContainer* app = &container_;
      std::string tabId = tabId_;
      // Continuing sets the step, and the change comes back through the watch in update(); the
      // catalog does not swap itself out.
      content_ = Gtk::make_managed<OrderCatalogView>(container_, tabId_, [app, tabId] {
        app->read(orderTabStepProvider(tabId).notifier()).set(OrderTabStep::checkout);
      });
      break;
    }
    case View::checkout:
      content_ = Gtk::make_managed<CheckoutScreen>(container_, tabId_);
      break;
  }
  content_->set_vexpand(true);
  column_.pack_start(*content_, Gtk::PACK_EXPAND_WIDGET);
  content_->show_all();
  // focusedOnce_ is set for the two steps but not for the spinner or the empty state, so a slow
  // fetch does not use up the focus meant for the first real step.
  if (keepFocus && view == View::catalog) {
    focusedOnce_ = true;
    catalogView()->focusStart();
  } else if (keepFocus && view == View::checkout) {
    focusedOnce_ = true;
    // The control is asked for when the focus is given, not now, so a view that was replaced
    // meanwhile is not addressed.
    focusSoon(*this, [this] { return startControl(); });
  }
}

// Null is a normal answer: the catalog has no products page before its first layout, and on the
// spinner or the empty state both casts fail.
Gtk::Widget* OrderTabEditor::startControl() const {
  if (OrderCatalogView* catalog = catalogView()) {
    ProductsPage* products = catalog->productsPage();
    return products != nullptr ? &products->searchField() : nullptr;
  }
  return checkoutScreen();
}

OrderCatalogView* OrderTabEditor::catalogView() const {
  return dynamic_cast<OrderCatalogView*>(content_);
}

CheckoutScreen* OrderTabEditor::checkoutScreen() const {
  return dynamic_cast<CheckoutScreen*>(content_);
}

}  // namespace pdv
