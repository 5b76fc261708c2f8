#pragma once
// A container's children, its internal ones included (what GTK itself
// walks to draw and to size), taken as a list before the caller visits
// them: a visit may change the container.

#include <gtk/gtk.h>

#include <vector>

namespace pdv::test {

inline std::vector<GtkWidget*> allChildrenOf(GtkWidget* widget) {
  std::vector<GtkWidget*> children;
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer data) {
          static_cast<std::vector<GtkWidget*>*>(data)->push_back(child);
        },
        &children);
  }
  return children;
}

}  // namespace pdv::test
