#pragma once
// What a screen reader says for the controls of a window, read through ATK
// in this process. GTK names a button with no name of its own after its
// icon ("Close", "Add", "Descending"), in English, and an image after its
// icon too; a control without text or tooltip-given name has no name at all.

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pdv::test {

// The name GTK reads for an image of `icon` that has no name of its own.
inline std::string nameGtkGivesTheIcon(const char* icon) {
  GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
  g_object_ref_sink(image);
  const char* name = atk_object_get_name(gtk_widget_get_accessible(image));
  std::string read = name != nullptr ? name : "";
  gtk_widget_destroy(image);
  g_object_unref(image);
  return read;
}

inline void collectIconNames(GtkWidget* widget, std::set<std::string>& icons) {
  if (GTK_IS_IMAGE(widget) &&
      gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_ICON_NAME) {
    const char* icon = nullptr;
    gtk_image_get_icon_name(GTK_IMAGE(widget), &icon, nullptr);
    if (icon != nullptr) {
      icons.insert(icon);
    }
  }
  if (GTK_IS_BUTTON(widget)) {
    if (GtkWidget* image = gtk_button_get_image(GTK_BUTTON(widget))) {
      collectIconNames(image, icons);
    }
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child != nullptr; child = child->next) {
      collectIconNames(GTK_WIDGET(child->data), icons);
    }
    g_list_free(children);
  }
}

inline bool isControlRole(AtkRole role) {
  switch (role) {
    case ATK_ROLE_PUSH_BUTTON:
    case ATK_ROLE_TOGGLE_BUTTON:
    case ATK_ROLE_CHECK_BOX:
    case ATK_ROLE_RADIO_BUTTON:
    case ATK_ROLE_MENU_ITEM:
    case ATK_ROLE_LINK:
      return true;
    default:
      return false;
  }
}

inline std::string describeAccessible(AtkObject* object, GtkWidget* widget, const char* name) {
  std::ostringstream out;
  out << atk_role_get_name(atk_object_get_role(object)) << " \"" << (name ? name : "") << "\"";
  if (widget != nullptr) {
    out << " (" << G_OBJECT_TYPE_NAME(widget) << " " << gtk_widget_get_name(widget);
    std::set<std::string> icons;
    collectIconNames(widget, icons);
    for (const std::string& icon : icons) {
      out << " " << icon;
    }
    if (gchar* tooltip = gtk_widget_get_tooltip_text(widget)) {
      out << " tooltip \"" << tooltip << "\"";
      g_free(tooltip);
    }
    out << ")";
  }
  return out.str();
}

inline void collectMisnamed(AtkObject* object, std::vector<std::string>& misnamed) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool showing = states != nullptr && atk_state_set_contains_state(states, ATK_STATE_SHOWING);
  if (states != nullptr) {
    g_object_unref(states);
  }
  GtkWidget* widget =
      GTK_IS_ACCESSIBLE(object) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) : nullptr;
  if (showing && widget != nullptr) {
    const char* name = atk_object_get_name(object);
    const std::string read = name != nullptr ? name : "";
    const AtkRole role = atk_object_get_role(object);
    bool wrong = read.empty() && isControlRole(role);
    // A name of the object's own is the application's; one taken from the icon is GTK's.
    if (!read.empty() && object->name == nullptr &&
        (GTK_IS_BUTTON(widget) || GTK_IS_IMAGE(widget))) {
      std::set<std::string> icons;
      collectIconNames(widget, icons);
      for (const std::string& icon : icons) {
        wrong = wrong || nameGtkGivesTheIcon(icon.c_str()) == read;
      }
    }
    if (wrong) {
      misnamed.push_back(describeAccessible(object, widget, name));
    }
  }
  const int children = atk_object_get_n_accessible_children(object);
  for (int i = 0; i < children; ++i) {
    if (AtkObject* child = atk_object_ref_accessible_child(object, i)) {
      collectMisnamed(child, misnamed);
      g_object_unref(child);
    }
  }
}

// Every showing control of `window` read with no name or with the name
// GTK takes from its icon, described with its widget, icons and tooltip.
inline std::vector<std::string> controlsNamedByTheirIcon(GtkWidget* window) {
  std::vector<std::string> misnamed;
  collectMisnamed(gtk_widget_get_accessible(window), misnamed);
  return misnamed;
}

}  // namespace pdv::test
