#pragma once
// Route assembly on the orders board: "Montar rota" starts it, the bar at
// the bottom counts the picked orders and offers the service's suggestion,
// cancelling, and the dispatch sheet.

#include <gtkmm.h>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// Shown while a courier is at the store and no route is being assembled.
class MontarRotaButton : public Gtk::Box {
 public:
  explicit MontarRotaButton(ProviderContainer& container);
  Gtk::Button& button() { return button_; }

 private:
  void refresh();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Button button_;
};

// Shown only while a route is being assembled.
class RouteSelectionBar : public Gtk::Box {
 public:
  explicit RouteSelectionBar(ProviderContainer& container);
  Gtk::Label& count() { return count_; }
  Gtk::Button& suggestButton() { return suggest_; }
  Gtk::Button& cancelButton() { return cancel_; }
  Gtk::Button& dispatchButton() { return dispatch_; }

 private:
  void refresh();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Label count_;
  Gtk::Button suggest_;
  Gtk::Button cancel_;
  Gtk::Button dispatch_;
};

// Replaces the selection with the service's first suggested route; the
// skipped orders and failures are told in toasts.
Task<void> suggestIntoSelection(ProviderContainer& container);

}  // namespace pdv
