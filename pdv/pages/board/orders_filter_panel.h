#pragma once
// The side panel of the board's chip filters: status, channel, type and
// payment type. Every chip takes effect when tapped; closing keeps them.

#include <gtkmm.h>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "ui/widgets/toggle_chip.h"

namespace pdv {

class OrdersFilterPanel : public Gtk::Box {
 public:
  OrdersFilterPanel(ProviderContainer& container, Gtk::Widget& panel);
  Gtk::Label& subtitle() { return *subtitle_; }
  Gtk::Button& clearButton() { return *clear_; }
  Gtk::Button& closeButton() { return *close_; }
  // The chip with this label, or none.
  ToggleChip* chip(const std::string& label);

 private:
  void rebuild();

  ProviderContainer& container_;
  Gtk::Widget& panel_;
  ProviderSubscriptionSet watches_;
  Gtk::Label* subtitle_ = nullptr;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 24};
  Gtk::Button* clear_ = nullptr;
  Gtk::Button* close_ = nullptr;
};

// Opens the panel at the right and completes when it has closed.
Task<void> showOrdersFilterPanel(Gtk::Widget& context, ProviderContainer& container);

}  // namespace pdv
