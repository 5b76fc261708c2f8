#pragma once

#include <gtkmm.h>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// The terminal status sheet, "Status do terminal": a read-only diagnosis of
// this PDV (connection, a refused socket sign-in, the outgoing queue and its
// waiting items, the cash register, printing, the version). It follows its
// sources while it exists and redraws on every change; it starts nothing.
class StatusSidebar : public Gtk::Box {
 public:
  explicit StatusSidebar(ProviderContainer& container);

  Gtk::Box& sections() { return sections_; }
  Gtk::Button& closeButton() { return close_; }

 private:
  void rebuild();
  void buildHeader();

  ProviderContainer& container_;
  Gtk::Box header_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label storeName_;
  Gtk::Button close_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box sections_{Gtk::ORIENTATION_VERTICAL, 0};
  ProviderSubscriptionSet watches_;
};

// Opens the sheet in the side drawer (380 wide); ends when it closes.
Task<void> showStatusSidebar(Gtk::Widget& context, ProviderContainer& container);

}  // namespace pdv
