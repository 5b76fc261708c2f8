/*
 * Follows a GTK widget through a GObject weak pointer, so that waiting flows can test for it.
 */
#include "pdv/widgets/dialogs/widget_context.h"

namespace pdv {

WidgetContext::WidgetContext(Gtk::Widget& widget, std::optional<std::string> tabId)
    : pointer_(std::make_unique<GtkWidget*>(widget.gobj())), tabId_(std::move(tabId)) {
  g_object_add_weak_pointer(G_OBJECT(*pointer_), reinterpret_cast<gpointer*>(pointer_.get()));
}

// Unregisters the slot before its memory is freed, or GObject would later write to it.
WidgetContext::~WidgetContext() {
  if (*pointer_ != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(*pointer_), reinterpret_cast<gpointer*>(pointer_.get()));
  }
}

Gtk::Widget* WidgetContext::widget() const {
  return *pointer_ == nullptr ? nullptr : Glib::wrap(*pointer_);
}

bool WidgetContext::mounted() const {
  GtkWidget* widget = *pointer_;
  if (widget == nullptr || gtk_widget_in_destruction(widget)) {
    return false;
  }
  // A detached widget's topmost ancestor isn't a window.
  return gtk_widget_is_toplevel(gtk_widget_get_toplevel(widget)) != FALSE;
}

}  // namespace pdv
