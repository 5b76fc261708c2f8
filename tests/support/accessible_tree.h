#pragma once
// Reading a window the way a screen reader does, through ATK in this
// process: every accessible object from the window down with its name,
// description, role, place among its siblings and states. The test runs
// turn off only the bridge to the desktop's accessibility bus, not ATK.

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstring>
#include <set>
#include <vector>

namespace pdv::test {

// How many objects were read, `object` included. A child that its parent
// counts but cannot give is a failure.
inline int readAccessibleTree(AtkObject* object) {
  int read = 1;
  (void)atk_object_get_name(object);
  (void)atk_object_get_description(object);
  (void)atk_object_get_role(object);
  (void)atk_object_get_index_in_parent(object);
  if (AtkStateSet* states = atk_object_ref_state_set(object)) {
    g_object_unref(states);
  }
  const int children = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < children; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(object, i);
    if (child == nullptr) {
      ADD_FAILURE() << "child " << i << " of a " << atk_role_get_name(atk_object_get_role(object))
                    << " is missing";
      continue;
    }
    read += readAccessibleTree(child);
    g_object_unref(child);
  }
  return read;
}

inline int readAccessibleTree(GtkWidget* window) {
  return readAccessibleTree(gtk_widget_get_accessible(window));
}

// What the desktop's accessibility bridge does with ATK's signals, in this
// process: every object a signal names (its source, the child added or
// removed) is registered, as the bridge registers it for the screen reader,
// for as long as it lives (the bridge holds no reference) or until it
// reports itself defunct. readHeard() then reads every object registered,
// as a screen reader asks about the objects it was told of: objects left
// behind by widgets already destroyed (closed tabs, a tooltip's window) are
// read too, and GTK's checks or the sanitizer report what reading them
// touches. One follower at a time.
class AccessibleEventFollower {
 public:
  AccessibleEventFollower() {
    current() = this;
    for (const char* event : {"Gtk:AtkObject:property-change", "Gtk:AtkObject:children-changed",
                              "Gtk:AtkObject:state-change", "Gtk:AtkObject:visible-data-changed",
                              "Gtk:AtkComponent:bounds-changed", "window:create", "window:destroy",
                              "window:activate", "window:deactivate"}) {
      // GTK knows some of these by other names; it answers 0 to those.
      if (guint listener = atk_add_global_event_listener(&AccessibleEventFollower::heard, event)) {
        listeners_.push_back(listener);
      }
    }
  }
  ~AccessibleEventFollower() {
    for (guint listener : listeners_) {
      atk_remove_global_event_listener(listener);
    }
    current() = nullptr;
    for (AtkObject* object : kept_) {
      g_object_weak_unref(G_OBJECT(object), &AccessibleEventFollower::gone, this);
    }
  }
  AccessibleEventFollower(const AccessibleEventFollower&) = delete;
  AccessibleEventFollower& operator=(const AccessibleEventFollower&) = delete;

  // Reads every object kept, with its children; how many were read.
  int readHeard() {
    // Reading creates accessibles, which signal in turn: read a copy, each
    // held while it is read.
    std::vector<AtkObject*> objects(kept_.begin(), kept_.end());
    for (AtkObject* object : objects) {
      g_object_ref(object);
    }
    int read = 0;
    for (AtkObject* object : objects) {
      read += readAccessibleTree(object);
      g_object_unref(object);
    }
    return read;
  }

  std::size_t kept() const { return kept_.size(); }

 private:
  static AccessibleEventFollower*& current() {
    static AccessibleEventFollower* follower = nullptr;
    return follower;
  }

  static gboolean heard(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer) {
    AccessibleEventFollower* self = current();
    if (self == nullptr || count == 0 || !G_VALUE_HOLDS_OBJECT(&values[0])) {
      return TRUE;
    }
    auto* source = ATK_OBJECT(g_value_get_object(&values[0]));
    GSignalQuery query;
    g_signal_query(hint->signal_id, &query);
    const char* detail = hint->detail != 0 ? g_quark_to_string(hint->detail) : "";
    if (std::strcmp(query.signal_name, "state-change") == 0 && count > 2 &&
        std::strcmp(g_value_get_string(&values[1]), "defunct") == 0) {
      // The bridge forgets an object once it says it is defunct.
      if (g_value_get_boolean(&values[2]) && self->kept_.erase(source) > 0) {
        g_object_weak_unref(G_OBJECT(source), &AccessibleEventFollower::gone, self);
      }
      return TRUE;
    }
    // What the bridge sends along: the source's name and role, and for a
    // change of children the child, which it registers too.
    (void)atk_object_get_name(source);
    (void)atk_object_get_role(source);
    self->keep(source);
    if (std::strcmp(query.signal_name, "children-changed") == 0 && count > 2) {
      gpointer child = g_value_get_pointer(&values[2]);
      if (child != nullptr && ATK_IS_OBJECT(child)) {
        self->keep(ATK_OBJECT(child));
      } else if (std::strncmp(detail, "add", 3) == 0) {
        if (AtkObject* added = atk_object_ref_accessible_child(
                source, static_cast<int>(g_value_get_uint(&values[1])))) {
          self->keep(added);
          g_object_unref(added);
        }
      }
    }
    return TRUE;
  }

  void keep(AtkObject* object) {
    if (kept_.insert(object).second) {
      g_object_weak_ref(G_OBJECT(object), &AccessibleEventFollower::gone, this);
    }
  }
  // A registered object was finalized.
  static void gone(gpointer self, GObject* object) {
    static_cast<AccessibleEventFollower*>(self)->kept_.erase(ATK_OBJECT(object));
  }

  std::vector<guint> listeners_;
  std::set<AtkObject*> kept_;
};

}  // namespace pdv::test
