#pragma once

#include <gtkmm.h>

#include <functional>

#include "core/models/customer/customer_address.h"

namespace pdv {

// One address of a customer on a card: the one-line address, the complement
// and the reference (muted, each when not empty), and a menu with "Editar"
// and "Excluir".
class AddressListItem : public Gtk::Box {
 public:
  AddressListItem(const CustomerAddress& address, std::function<void()> onEdit,
                  std::function<void()> onDelete);

  Gtk::Label& titleLabel() { return title_; }
  Gtk::Label* complementLabel() { return complement_; }
  Gtk::Label* referenceLabel() { return reference_; }
  Gtk::Button& editButton() { return edit_; }
  Gtk::Button& deleteButton() { return delete_; }

 private:
  Gtk::Box text_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label* complement_ = nullptr;
  Gtk::Label* reference_ = nullptr;
  Gtk::MenuButton menu_;
  Gtk::Popover popover_;
  Gtk::Box menuItems_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button edit_;
  Gtk::Button delete_;
};

}  // namespace pdv
