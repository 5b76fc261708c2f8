#include "ui/widgets/accessible_name.h"

#include <atk/atk.h>

namespace pdv {

namespace {

constexpr const char* kFollowsTooltip = "pdv-name-follows-tooltip";

void nameAfterTooltip(GtkWidget* widget) {
  gchar* tooltip = gtk_widget_get_tooltip_text(widget);
  if (tooltip != nullptr && *tooltip != '\0') {
    atk_object_set_name(gtk_widget_get_accessible(widget), tooltip);
  }
  g_free(tooltip);
}

void tooltipChanged(GObject* object, GParamSpec*, gpointer) {
  nameAfterTooltip(GTK_WIDGET(object));
}

}  // namespace

void setAccessibleName(Gtk::Widget& widget, const Glib::ustring& name) {
  atk_object_set_name(gtk_widget_get_accessible(widget.gobj()), name.c_str());
}

void setIconTooltip(Gtk::Widget& widget, const Glib::ustring& tooltip) {
  GObject* object = G_OBJECT(widget.gobj());
  if (g_object_get_data(object, kFollowsTooltip) == nullptr) {
    g_object_set_data(object, kFollowsTooltip, GINT_TO_POINTER(1));
    g_signal_connect(object, "notify::tooltip-text", G_CALLBACK(tooltipChanged), nullptr);
  }
  widget.set_tooltip_text(tooltip);
  nameAfterTooltip(widget.gobj());
}

}  // namespace pdv
