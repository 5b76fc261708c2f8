/*
 * Deletes managed widgets, at once or from an idle after detaching them, and drops frame
 * callbacks.
 */
#include "ui/widgets/widget_disposal.h"

namespace pdv {

void discardWidget(Gtk::Widget* widget) {
  delete widget;  // the destructor unparents and destroys it
}

void discardChildren(Gtk::Container& container) {
  // get_children returns a separate list, so deleting a child does not upset the loop.
  for (Gtk::Widget* child : container.get_children()) {
    discardWidget(child);
  }
}

void discardWidgetLater(Gtk::Widget* widget) {
  if (widget == nullptr) {
    return;
  }
  if (Gtk::Container* parent = widget->get_parent()) {
    parent->remove(*widget);
  }
  widget->hide();
  // The idle holds a bare pointer: nothing else may delete the widget before it runs.
  Glib::signal_idle().connect_once([widget] { discardWidget(widget); }, Glib::PRIORITY_LOW);
}

void removeTickCallback(Gtk::Widget& widget, guint& id) {
  if (id != 0 && GTK_IS_WIDGET(widget.gobj())) {
    widget.remove_tick_callback(id);
  }
  id = 0;
}

}  // namespace pdv
