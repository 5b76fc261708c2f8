/*
 * Holds a tab's id and catalog action as a container widget, which views inside find by walking up
 * their parents. update() replaces both and signals the views only on a real change.
 */
#include "pdv/widgets/kit/order_tab_scope.h"

#include <stdexcept>

namespace pdv {

OrderTabScope::OrderTabScope(std::string tabId, OpenCatalog openCatalog)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      tabId_(std::move(tabId)),
      openCatalog_(std::move(openCatalog)) {}

void OrderTabScope::openCatalogStep(bool openCart) const {
  // The pointer may be null and the function it holds may be empty; either way the call does
  // nothing.
  if (openCatalog_ && *openCatalog_) {
    (*openCatalog_)(openCart);
  }
}

void OrderTabScope::update(std::string tabId, OpenCatalog openCatalog) {
  // Compared before the moves below, which overwrite the old values.
  const bool changed = tabId != tabId_ || openCatalog != openCatalog_;
  tabId_ = std::move(tabId);
  openCatalog_ = std::move(openCatalog);
  if (changed) {
    changed_.emit();
  }
}

OrderTabScope* OrderTabScope::maybeOf(const Gtk::Widget& view) {
  // The walk starts at the view itself, so a scope passed in finds itself.
  for (auto* widget = const_cast<Gtk::Widget*>(&view); widget != nullptr;
       widget = widget->get_parent()) {
    if (auto* scope = dynamic_cast<OrderTabScope*>(widget)) {
      return scope;
    }
  }
  return nullptr;
}

const std::string& OrderTabScope::of(const Gtk::Widget& view) {
  if (auto* scope = maybeOf(view)) {
    return scope->tabId();
  }
  throw std::logic_error("OrderTabScope.of called outside an order tab");
}

}  // namespace pdv
