#pragma once

#include <gtkmm.h>

#include <string>
#include <vector>

namespace pdv {

// A caption in small capitals over wrapping chips 8 apart.
class ChipGroup : public Gtk::Box {
 public:
  // The chips are taken over (Gtk::manage'd).
  ChipGroup(const std::string& caption, const std::vector<Gtk::Widget*>& chips);
  Gtk::Label& caption() { return caption_; }
  Gtk::FlowBox& chips() { return chips_; }

 private:
  Gtk::Label caption_;
  Gtk::FlowBox chips_;
};

}  // namespace pdv
