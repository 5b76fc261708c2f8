#pragma once
// The strip of open order tabs in the editor's top bar: one chip per tab
// (switch by tapping, close by its cross), then "Novo Pedido".

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "pdv/order/order_tab.h"

namespace pdv {

class OrderTabChip : public Gtk::EventBox {
 public:
  OrderTabChip(ProviderContainer& container, const OrderTab& tab, bool active,
               std::function<void(const std::string& tabId)> onSelect);

  const std::string& tabId() const { return tab_.id; }
  bool active() const { return active_; }
  // The first line, and for a stored order the elapsed time and total.
  std::string title() const { return title_.get_text(); }
  std::string subtitle() const { return subtitle_.get_text(); }
  Gtk::Button& closeButton() { return close_; }
  // Redraws the texts (the strip's clock tick, a change of the draft).
  void refresh();

 private:
  ProviderContainer& container_;
  OrderTab tab_;
  bool active_;
  std::function<void(const std::string&)> onSelect_;
  ProviderSubscriptionSet watches_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image typeIcon_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label title_;
  Gtk::Label subtitle_;
  Gtk::Button close_;
};

class OrderTabStrip : public Gtk::ScrolledWindow {
 public:
  static constexpr int kHeight = 56;

  explicit OrderTabStrip(ProviderContainer& container);

  std::vector<OrderTabChip*> chips() const { return chips_; }
  Gtk::Button& newTabButton() { return newTab_; }

  void switchTo(const std::string& tabId);
  void openNewTab();

 private:
  void sync();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Button newTab_;
  std::vector<OrderTabChip*> chips_;
  Timer tick_;
};

}  // namespace pdv
