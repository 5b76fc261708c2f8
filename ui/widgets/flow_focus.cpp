#include "ui/widgets/flow_focus.h"

#include <algorithm>
#include <vector>

namespace pdv {

namespace {

void placeTakesNoFocus(Gtk::Widget& child) {
  if (auto* place = dynamic_cast<Gtk::FlowBoxChild*>(&child)) {
    place->set_can_focus(false);
  } else if (auto* parent = dynamic_cast<Gtk::FlowBoxChild*>(child.get_parent())) {
    parent->set_can_focus(false);
  }
}

bool forwards(Gtk::DirectionType direction) {
  return direction == Gtk::DIR_TAB_FORWARD || direction == Gtk::DIR_RIGHT ||
         direction == Gtk::DIR_DOWN;
}

}  // namespace

void focusControlsOnly(Gtk::FlowBox& flow) {
  for (Gtk::Widget* child : flow.get_children()) {
    placeTakesNoFocus(*child);
  }
  flow.signal_add().connect([](Gtk::Widget* child) { placeTakesNoFocus(*child); }, true);
  // The flow box's own Tab handling ends on the first place even when
  // nothing there can take the focus; this one walks the contents as a box
  // does and lets the focus leave when none takes it.
  flow.signal_focus().connect(
      [&flow](Gtk::DirectionType direction) {
        g_signal_stop_emission_by_name(flow.gobj(), "focus");
        std::vector<Gtk::Widget*> places = flow.get_children();
        if (!forwards(direction)) {
          std::reverse(places.begin(), places.end());
        }
        auto it = places.begin();
        if (Gtk::Widget* current = flow.get_focus_child()) {
          it = std::find(places.begin(), places.end(), current);
          if (it == places.end()) {
            it = places.begin();
          }
        }
        for (; it != places.end(); ++it) {
          auto* place = dynamic_cast<Gtk::Bin*>(*it);
          Gtk::Widget* content = place != nullptr ? place->get_child() : nullptr;
          if (content != nullptr && (*it)->get_child_visible() && content->child_focus(direction)) {
            return true;
          }
        }
        return false;
      },
      false);
}

}  // namespace pdv
