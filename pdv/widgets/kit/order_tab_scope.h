#pragma once
// Tells every view inside an order tab which tab it belongs to, and how to
// switch that tab to its catalog step.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>

namespace pdv {

class OrderTabScope : public Gtk::Box {
 public:
  // Switches the tab to its catalog step; `openCart` opens the cart with it.
  using OpenCatalog = std::shared_ptr<const std::function<void(bool openCart)>>;

  OrderTabScope(std::string tabId, OpenCatalog openCatalog = nullptr);

  const std::string& tabId() const { return tabId_; }
  const OpenCatalog& openCatalog() const { return openCatalog_; }
  void openCatalogStep(bool openCart = false) const;

  // Views that read the scope rebuild on this; it fires only when the tab id
  // or the action (by identity) changes.
  sigc::signal<void>& signalChanged() { return changed_; }
  void update(std::string tabId, OpenCatalog openCatalog);

  // The tab id of the nearest enclosing scope; a view outside every scope
  // is a programming error (std::logic_error).
  static const std::string& of(const Gtk::Widget& view);
  static OrderTabScope* maybeOf(const Gtk::Widget& view);

 private:
  std::string tabId_;
  OpenCatalog openCatalog_;
  sigc::signal<void> changed_;
};

}  // namespace pdv
