/*
 * Arranges the product list and the cart for one order tab: side by side in a wide window, or the
 * list above a tappable cart bar in a narrow one. Size allocations only record the width and
 * schedule an idle callback, which calls layOut to build or replace the arrangement or just
 * resizes the cart column. In the narrow layout the bar, or a pending request from the tab's step,
 * opens the cart as a bottom sheet through runCartSheet. page_, cart_ and bar_ point into the
 * current arrangement and are reset with it.
 */
#include "pdv/pages/order_editor/order_catalog_view.h"

#include <utility>

#include "core/logging/logger.h"
#include "core/utils/currency_utils.h"
#include "pdv/editor/catalog_layout.h"
#include "pdv/editor/catalog_providers.h"
#include "pdv/editor/order_tab_step.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/products_search_field.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

CatalogCartBar::CatalogCartBar(ProviderContainer& container, std::string tabId,
                               std::function<void()> onTap)
    : container_(container), tabId_(std::move(tabId)), watches_(container, [this] { update(); }) {
  set_name("catalog-cart-bar");
  row_.get_style_context()->add_class("pdv-cart-bar");
  icon_.set_from_icon_name("view-list-bullet-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon_.get_style_context()->add_class("pdv-cart-icon");
  count_.get_style_context()->add_class("pdv-cart-count");
  count_.get_style_context()->add_class("body-large");
  total_.get_style_context()->add_class("pdv-cart-total");
  total_.get_style_context()->add_class("title-medium");
  total_.get_style_context()->add_class("bold");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(count_, Gtk::PACK_SHRINK);
  row_.pack_end(total_, Gtk::PACK_SHRINK);
  add(row_);
  // Button releases must be asked for, or the handler below would not be sure to get them.
  add_events(Gdk::BUTTON_RELEASE_MASK);
  signal_button_release_event().connect([onTap = std::move(onTap)](GdkEventButton* event) {
    // Only the primary button opens the cart; returning false lets other clicks travel on.
    if (event->button != 1) {
      return false;
    }
    onTap();
    return true;
  });
  update();
}

// Runs once from the constructor and again whenever the watched summary changes.
void CatalogCartBar::update() {
  const CartBarSummary summary = watches_.watch(cartBarSummaryProvider(tabId_));
  count_.set_text(cartBarCountText(summary.lineCount));
  total_.set_text(CurrencyUtils::format(summary.totalCents));
  auto context = row_.get_style_context();
  // Removes the opposite class before adding the current one, so the row carries just one of the
  // two; filled() reads its answer from there.
  context->remove_class(summary.lineCount > 0 ? "empty" : "filled");
  context->add_class(summary.lineCount > 0 ? "filled" : "empty");
}

bool CatalogCartBar::filled() const {
  return row_.get_style_context()->has_class("filled");
}

OrderCatalogView::OrderCatalogView(ProviderContainer& container, std::string tabId,
                                   std::function<void()> onContinue)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      tabId_(std::move(tabId)),
      onContinue_(std::move(onContinue)) {
  ensureEditorStyle(container);
  set_name("order-catalog-view");
  set_hexpand(true);
  set_vexpand(true);
}

int OrderCatalogView::cartColumnWidth() const {
  return pdv::cartColumnWidth(available_);
}

// The window's width picks the arrangement, while this view's own width sets the cart column.
// Nothing is built here, only scheduled.
void OrderCatalogView::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  available_ = allocation.get_width();
  Gtk::Widget* window = get_toplevel();
  // get_toplevel returns the topmost ancestor even when it is not a window, hence the second
  // check; outside a window the width counts as 0.
  const int windowWidth =
      window != nullptr && window->get_is_toplevel() ? window->get_allocated_width() : 0;
  const bool wide = isWideEditorLayout(windowWidth);
  const bool needsColumn =
      wide && cart_ != nullptr && cart_->get_allocated_width() != pdv::cartColumnWidth(available_);
  if (layout_ == nullptr || wide != wide_ || needsColumn) {
    scheduleLayout();
  }
}

// Many allocations during a resize share one callback, because the flag stays set until it runs.
void OrderCatalogView::scheduleLayout() {
  if (layoutPending_) {
    return;
  }
  layoutPending_ = true;
  // Never inside a size allocation.
  AliveToken::Guard guard = alive_.guard();
  // The guard covers a view destroyed before the callback runs. Returning false on every path
  // makes it run once per request.
  Glib::signal_idle().connect(
      [this, guard] {
        if (!guard.alive()) {
          return false;
        }
        // Cleared before the work, so an allocation caused by the new layout can schedule another
        // pass.
        layoutPending_ = false;
        Gtk::Widget* window = get_toplevel();
        const int windowWidth =
            window != nullptr && window->get_is_toplevel() ? window->get_allocated_width() : 0;
        // Measured again, as the window may have changed size since the request.
        const bool wide = isWideEditorLayout(windowWidth);
        if (layout_ == nullptr || wide != wide_) {
          layOut(wide);
        } else if (wide && cart_ != nullptr) {
          cart_->set_size_request(pdv::cartColumnWidth(available_), -1);
        }
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE + 20);
}

// Before the first layout there is no search field, so the wish is remembered and layOut carries
// it out.
void OrderCatalogView::focusStart() {
  if (page_ == nullptr) {
    focusStartPending_ = true;
    return;
  }
  // The page is looked up when the focus is really set, since a new layout may have replaced it by
  // then.
  focusSoon(*this, [this]() -> Gtk::Widget* {
    return page_ != nullptr ? &page_->searchField() : nullptr;
  });
}

void OrderCatalogView::layOut(bool wide) {
  // A new arrangement (the window got wider or narrower) takes the focus
  // with the old one: it starts again at the search field.
  if (layout_ != nullptr && holdsFocus(*layout_)) {
    focusStartPending_ = true;
  }
  if (layout_ != nullptr) {
    // Must come after the focus check above, which needs the old widgets. The pointers to its
    // children are cleared next, because they belonged to this layout.
    discardWidget(layout_);
    layout_ = nullptr;
  }
  page_ = nullptr;
  cart_ = nullptr;
  bar_ = nullptr;
  wide_ = wide;
  page_ = Gtk::make_managed<ProductsPage>(container_, tabId_);
  page_->set_hexpand(true);
  if (wide) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
    cart_ = Gtk::make_managed<CartPanel>(container_, tabId_, onContinue_);
    cart_->set_size_request(pdv::cartColumnWidth(available_), -1);
    // Its list expands inside it; the column itself keeps its width and
    // leaves the rest of the row to the products.
    cart_->set_hexpand(false);
    row->pack_end(*cart_, Gtk::PACK_SHRINK);
    layout_ = row;
  } else {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    column->pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
    bar_ = Gtk::make_managed<CatalogCartBar>(container_, tabId_, [this] { openCartSheet(false); });
    column->pack_end(*bar_, Gtk::PACK_SHRINK);
    layout_ = column;
    // A cart requested by the narrow checkout opens once, if there is
    // anything in it.
    if (container_.read(orderTabStepProvider(tabId_).notifier()).consumeOpenCartFlag()) {
      ProviderContainer* container = &container_;
      const std::string tabId = tabId_;
      // Deferred because the new column is not yet packed into the view. The items are checked at
      // that later moment, and true means that dismissing the sheet steps back.
      afterFrame(alive_.guard(), [this, container, tabId] {
        if (!container->read(orderTabProvider(tabId)).items.empty()) {
          openCartSheet(true);
        }
      });
    }
  }
  pack_start(*layout_, Gtk::PACK_EXPAND_WIDGET);
  layout_->show_all();
  // exchange clears the request as it reads it, so one request moves the focus once.
  if (std::exchange(focusStartPending_, false)) {
    focusStart();
  }
}

void OrderCatalogView::openCartSheet(bool returnOnDismiss) {
  runCartSheet(this, alive_.guard(), &container_, tabId_, onContinue_, returnOnDismiss).detach();
}

// Takes its own copies of the tab id and callback, plus the container pointer, so that they do not
// depend on the view while the sheet is open.
Task<void> OrderCatalogView::runCartSheet(OrderCatalogView* self, AliveToken::Guard guard,
                                          ProviderContainer* container, std::string tabId,
                                          std::function<void()> onContinue, bool returnOnDismiss) {
  try {
    auto* scope = Gtk::make_managed<OrderTabScope>(tabId);
    // Shared between the panel's callback and this coroutine, so it can still be read after the
    // sheet and its panel are gone.
    auto continued = std::make_shared<bool>(false);
    auto* panel = Gtk::make_managed<CartPanel>(
        *container, tabId,
        [scope, continued, onContinue] {
          *continued = true;
          if (OverlayHost* host = OverlayHost::of(*scope)) {
            host->close(*scope, std::any(true));
          }
          if (onContinue) {
            onContinue();
          }
        },
        true);
    scope->pack_start(*panel, Gtk::PACK_EXPAND_WIDGET);
    self->sheetOpen_ = true;
    Task<OverlayHost::Result> shown =
        showBottomSheet(*self, scope, BottomSheetOptions{.heightFactor = 0.85});
    OverlayHost::Result result = co_await shown;
    // If the view is gone, neither its flag nor the tab's step is touched.
    if (!guard.alive()) {
      co_return;
    }
    self->sheetOpen_ = false;
    // Null when the sheet closed without a result or with one that is not a bool; any_cast on a
    // pointer does not throw.
    const bool* answer = result && result->has_value() ? std::any_cast<bool>(&*result) : nullptr;
    const bool closedByContinue = *continued || (answer != nullptr && *answer);
    // Dismissing a sheet opened by the checkout request goes back a step. Continuing does not, and
    // neither does dismissing one opened from the bar, which passes false.
    if (returnOnDismiss && !closedByContinue) {
      container->read(orderTabStepProvider(tabId).notifier()).back();
    }
  } catch (const std::exception& e) {
    createLogger("OrderCatalogView")->error("Catalog sheet failed: {}", e.what());
  }
}

}  // namespace pdv
