#pragma once

#include <gtkmm.h>

#include <functional>
#include <string>

namespace pdv {

// A stadium-shaped filter chip outlined in the primary colour; selected it
// is filled and shows a check before its label. Assistive technology reads
// it as a toggle button, checked while selected.
class ToggleChip : public Gtk::Button {
 public:
  ToggleChip(const std::string& label, bool selected, std::function<void(bool)> onSelected);
  bool selected() const { return selected_; }
  Gtk::Label& label() { return label_; }
  Gtk::Image& check() { return check_; }

 private:
  bool selected_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Image check_;
  Gtk::Label label_;
};

}  // namespace pdv
