/*
 * Keeps a tab's search query and the text in the box in step. Typing goes through a restartable
 * timer before it reaches the query provider, while clearing writes at once. Text set by code also
 * emits the changed signal, so settingText_ is raised around it to keep it from being taken for
 * typing.
 */
#include "pdv/pages/order_editor/widgets/products_search_field.h"

#include "pdv/editor/catalog_providers.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "ui/widgets/accessible_state.h"
#include "ui/app/ui_providers.h"

namespace pdv {

ProductsSearchField::ProductsSearchField(ProviderContainer& container, std::string tabId)
    : container_(container), tabId_(std::move(tabId)) {
  ensureEditorStyle(container);
  set_name("products-search-field");
  get_style_context()->add_class("pdv-search-field");
  set_placeholder_text("Buscar produtos...");
  nameFieldByHint(*this);
  set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  settingText_ = true;
  set_text(container_.read(productsSearchQueryProvider(tabId_)));
  settingText_ = false;
  showClear();
  signal_changed().connect([this] { onChanged(); });
  signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    if (position == Gtk::ENTRY_ICON_SECONDARY) {
      clear();
    }
  });
  // Enter searches nothing more than typing already did.
  signal_activate().connect([] {});
}

// Each keystroke restarts the wait. With "c" at 0 ms and "ca" at 300 ms the first timer is
// cancelled, and "ca" is written at 700 ms.
void ProductsSearchField::onChanged() {
  if (settingText_) {
    return;
  }
  pending_.cancel();
  const std::string tabId = tabId_;
  const std::string text = get_text();
  ProviderContainer* container = &container_;
  // The callback may run after the field is gone, so it holds copies and checks the guard before
  // using the container.
  AliveToken::Guard alive = alive_.guard();
  pending_ =
      container_.read(uiSchedulerProvider)->after(kDebounce, [alive, container, tabId, text] {
        if (!alive) {
          return;
        }
        container->read(productsSearchQueryProvider(tabId).notifier()).set(text);
      });
  showClear();
}

void ProductsSearchField::clear() {
  // A wait still running would otherwise write the old text back after the query was cleared.
  pending_.cancel();
  settingText_ = true;
  set_text("");
  settingText_ = false;
  container_.read(productsSearchQueryProvider(tabId_).notifier()).clear();
  showClear();
}

void ProductsSearchField::setTabId(std::string tabId) {
  if (tabId == tabId_) {
    return;
  }
  pending_.cancel();
  tabId_ = std::move(tabId);
  settingText_ = true;
  set_text(container_.read(productsSearchQueryProvider(tabId_)));
  settingText_ = false;
  showClear();
}

// Makes the same test as showClear(), so it agrees with the icon.
bool ProductsSearchField::clearShown() const {
  return !get_text().empty();
}

void ProductsSearchField::showClear() {
  if (get_text().empty()) {
    unset_icon(Gtk::ENTRY_ICON_SECONDARY);
  } else {
    set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
    set_icon_tooltip_text("Limpar", Gtk::ENTRY_ICON_SECONDARY);
  }
}

}  // namespace pdv
