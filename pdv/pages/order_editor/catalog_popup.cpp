/*
 * Opens the product catalog over the current page and ends its task once the popup has closed. The
 * window's width picks one of two shells around the same header and ProductsPage: a dialog on the
 * outermost overlay host, or a bottom sheet. Both wrap their content in a new OrderTabScope with
 * the caller's tab id; the dialog also gets a CatalogPopupScope marker and an overlay host of its
 * own.
 */
#include "pdv/pages/order_editor/catalog_popup.h"

#include <algorithm>

#include "pdv/editor/catalog_layout.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/widgets/kit/order_tab_scope.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

namespace {

// Keeps climbing after a match, so the outermost host wins: from a button in host B inside host A,
// root is first B, then A. Null means that neither the widget nor an ancestor is a host.
OverlayHost* rootHostOf(Gtk::Widget& context) {
  OverlayHost* root = nullptr;
  for (Gtk::Widget* w = &context; w != nullptr; w = w->get_parent()) {
    if (auto* host = dynamic_cast<OverlayHost*>(w)) {
      root = host;
    }
  }
  return root;
}

Gtk::Widget* popupHeader(std::function<void()> onClose) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_border_width(12);
  auto* title = editorLabel("Adicionar produtos", {"title-large", "bold"});
  title->set_hexpand(true);
  row->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  auto* close = editorIconButton("window-close-symbolic", "Fechar");
  close->signal_clicked().connect(std::move(onClose));
  row->pack_end(*close, Gtk::PACK_SHRINK);
  return row;
}

}  // namespace

CatalogPopupScope::CatalogPopupScope() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("catalog-popup-scope");
}

// The walk starts at the widget itself, so the marker counts as inside its own scope.
bool CatalogPopupScope::of(const Gtk::Widget& context) {
  for (auto* w = const_cast<Gtk::Widget*>(&context); w != nullptr; w = w->get_parent()) {
    if (dynamic_cast<CatalogPopupScope*>(w) != nullptr) {
      return true;
    }
  }
  return false;
}

Task<void> showCatalogPopup(Gtk::Widget& context, ProviderContainer& container) {
  ensureEditorStyle(container);
  const std::string tabId = OrderTabScope::of(context);
  Gtk::Widget* window = context.get_toplevel();
  const int windowWidth = window != nullptr ? window->get_allocated_width() : 0;

  if (isWideEditorLayout(windowWidth)) {
    OverlayHost* root = rootHostOf(context);
    if (root == nullptr) {
      // With no host to show the dialog, the task completes at once and nothing opens.
      co_return;
    }
    auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    frame->set_name("catalog-popup");
    frame->get_style_context()->add_class("pdv-catalog-popup");
    // The 32 makes room for the 16 margins set below on both sides: a host 1000 wide gives 968 +
    // 32 = 1000. From 1132 up, the width stays at 1100.
    frame->set_size_request(std::min(1100, root->get_allocated_width() - 32),
                            std::min(900, root->get_allocated_height() - 32));
    // Its own host: panels opened inside slide in within the dialog.
    auto* inner = Gtk::make_managed<OverlayHost>();
    // The dialog is shown by the root host, not under the calling widget, so it carries the tab id
    // in a scope of its own.
    auto* scope = Gtk::make_managed<OrderTabScope>(tabId);
    auto* marker = Gtk::make_managed<CatalogPopupScope>();
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    body->pack_start(*popupHeader([root, frame] { root->close(*frame); }), Gtk::PACK_SHRINK);
    auto* divider = Gtk::make_managed<Gtk::Separator>();
    divider->get_style_context()->add_class("pdv-divider");
    body->pack_start(*divider, Gtk::PACK_SHRINK);
    body->pack_start(*Gtk::make_managed<ProductsPage>(container, tabId), Gtk::PACK_EXPAND_WIDGET);
    marker->pack_start(*body, Gtk::PACK_EXPAND_WIDGET);
    scope->pack_start(*marker, Gtk::PACK_EXPAND_WIDGET);
    inner->setPages(*scope);
    frame->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
    Task<OverlayHost::Result> shown = root->showDialog(frame);
    frame->set_margin_start(16);
    frame->set_margin_end(16);
    frame->set_margin_top(16);
    frame->set_margin_bottom(16);
    frame->show_all();
    co_await shown;
    co_return;
  }

  auto* scope = Gtk::make_managed<OrderTabScope>(tabId);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The header is built before the sheet is shown, so its host is looked up at the click; if none
  // is found, the click does nothing.
  content->pack_start(*popupHeader([content] {
    if (OverlayHost* host = OverlayHost::of(*content)) {
      host->close(*content);
    }
  }),
                      Gtk::PACK_SHRINK);
  content->pack_start(*Gtk::make_managed<ProductsPage>(container, tabId), Gtk::PACK_EXPAND_WIDGET);
  scope->pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  // The sheet opens at its upper limit, so it can only be dragged down from there, to 0.5.
  Task<OverlayHost::Result> shown = showBottomSheet(
      context, scope,
      BottomSheetOptions{
          .heightFactor = 0.95, .draggable = true, .minFactor = 0.5, .maxFactor = 0.95});
  co_await shown;
}

}  // namespace pdv
