#include "ui/widgets/tap_area.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

namespace pdv {

namespace {

// Widgets that act on a click themselves.
bool tapAreaIsControl(GtkWidget* widget) {
  return GTK_IS_BUTTON(widget) || GTK_IS_ENTRY(widget) || GTK_IS_SWITCH(widget) ||
         GTK_IS_RANGE(widget);
}

// Whether a pointer event happened on `area` itself: on a widget inside it
// that is not one of its controls nor inside one.
bool tapAreaOwnEvent(Gtk::Widget& area, GdkEventButton* event) {
  bool control = false;
  for (GtkWidget* widget = gtk_get_event_widget(reinterpret_cast<GdkEvent*>(event));
       widget != nullptr; widget = gtk_widget_get_parent(widget)) {
    if (widget == area.gobj()) {
      return !control;
    }
    control = control || tapAreaIsControl(widget);
  }
  return false;
}

// Whether the pointer of `event` is over `area` now. The release of a click
// comes to the window the press went to, wherever the pointer is.
bool tapAreaUnderPointer(Gtk::Widget& area, GdkEventButton* event) {
  Gtk::Widget* top = area.get_toplevel();
  if (top == nullptr || !top->get_window()) {
    return false;
  }
  int inTopX = 0;
  int inTopY = 0;
  if (!area.translate_coordinates(*top, 0, 0, inTopX, inTopY)) {
    return false;
  }
  int originX = 0;
  int originY = 0;
  top->get_window()->get_origin(originX, originY);
  const double x = event->x_root - originX - inTopX;
  const double y = event->y_root - originY - inTopY;
  return x >= 0 && y >= 0 && x < area.get_allocated_width() && y < area.get_allocated_height();
}

}  // namespace

void connectTap(Gtk::Widget& area, std::function<void()> onTap) {
  // Whether the button went down on the area itself, outside its controls.
  auto armed = std::make_shared<bool>(false);
  area.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  area.signal_button_press_event().connect(
      [&area, armed](GdkEventButton* event) {
        if (event->button == 1 && event->type == GDK_BUTTON_PRESS) {
          *armed = tapAreaOwnEvent(area, event);
        }
        return false;
      },
      false);
  area.signal_button_release_event().connect(
      [&area, armed, onTap = std::move(onTap)](GdkEventButton* event) {
        if (event->button != 1) {
          return false;
        }
        const bool wasArmed = std::exchange(*armed, false);
        if (!wasArmed || !tapAreaOwnEvent(area, event) ||
            !tapAreaUnderPointer(area, event)) {
          return false;
        }
        if (onTap) {
          onTap();
        }
        return true;
      },
      false);
  area.signal_drag_begin().connect(
      [armed](const Glib::RefPtr<Gdk::DragContext>&) { *armed = false; });
}

}  // namespace pdv
