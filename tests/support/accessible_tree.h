#pragma once
// Reading a window the way a screen reader does, through ATK in this
// process: every accessible object from the window down with its name,
// description, role, place among its siblings and states. The test runs
// turn off only the bridge to the desktop's accessibility bus, not ATK.

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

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

}  // namespace pdv::test
