#pragma once
// What assistive technology reads of one widget, through ATK in this
// process: its name, role, states and the label it is related to.

#include <atk/atk.h>
#include <gtkmm.h>

#include <functional>
#include <string>
#include <vector>

namespace pdv::test {

inline AtkObject* accessibleOf(Gtk::Widget& widget) {
  return gtk_widget_get_accessible(widget.gobj());
}

inline std::string accessibleName(Gtk::Widget& widget) {
  const char* name = atk_object_get_name(accessibleOf(widget));
  return name != nullptr ? name : "";
}

inline std::string accessibleRole(Gtk::Widget& widget) {
  return atk_role_get_name(atk_object_get_role(accessibleOf(widget)));
}

inline bool hasAccessibleState(Gtk::Widget& widget, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(accessibleOf(widget));
  const bool has = states != nullptr && atk_state_set_contains_state(states, state);
  if (states != nullptr) {
    g_object_unref(states);
  }
  return has;
}

// The text of the label a labelled-by relation points at, "" without one.
inline std::string labelledBy(Gtk::Widget& widget) {
  AtkRelationSet* relations = atk_object_ref_relation_set(accessibleOf(widget));
  std::string text;
  if (relations != nullptr) {
    if (AtkRelation* relation =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY)) {
      GPtrArray* targets = atk_relation_get_target(relation);
      if (targets != nullptr && targets->len > 0) {
        const char* name = atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, 0)));
        text = name != nullptr ? name : "";
      }
    }
    g_object_unref(relations);
  }
  return text;
}

// The widget that has the keyboard focus in `widget`'s window, or null.
inline Gtk::Widget* focusIn(Gtk::Widget& widget) {
  auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel());
  return window != nullptr ? window->get_focus() : nullptr;
}

// What the focused widget reads as, "" when nothing has the focus.
inline std::string focusedName(Gtk::Widget& inWindow) {
  Gtk::Widget* focus = focusIn(inWindow);
  return focus != nullptr ? accessibleName(*focus) : "";
}

// What the images under `widget` read as, and every name that is an icon's
// id: a decorative image reads nothing, one that carries meaning its
// meaning ("Mostrar senha"), never "go-home-symbolic" nor a stock label.
inline std::vector<std::string> imageReadings(Gtk::Widget& widget) {
  std::vector<std::string> read;
  std::function<void(AtkObject*)> walk = [&](AtkObject* object) {
    const AtkRole role = atk_object_get_role(object);
    const char* name = atk_object_get_name(object);
    const std::string text = name != nullptr ? name : "";
    if ((role == ATK_ROLE_ICON || role == ATK_ROLE_IMAGE) && !text.empty()) {
      read.push_back(text);
    } else if (text.find("-symbolic") != std::string::npos) {
      read.push_back(text);
    }
    const int children = atk_object_get_n_accessible_children(object);
    for (int i = 0; i < children; ++i) {
      if (AtkObject* child = atk_object_ref_accessible_child(object, i)) {
        walk(child);
        g_object_unref(child);
      }
    }
  };
  walk(accessibleOf(widget));
  return read;
}

}  // namespace pdv::test
