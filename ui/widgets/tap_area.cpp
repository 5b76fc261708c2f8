#include "ui/widgets/tap_area.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/theme/app_palette.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"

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

bool activatesTap(const GdkEventKey* event) {
  constexpr auto kModifiers = GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
  if ((event->state & kModifiers) != 0) {
    return false;
  }
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
    case GDK_KEY_space:
    case GDK_KEY_KP_Space:
      return true;
    default:
      return false;
  }
}

bool isTab(Gtk::DirectionType direction) {
  return direction == Gtk::DIR_TAB_FORWARD || direction == Gtk::DIR_TAB_BACKWARD;
}

// Moves the focus among the controls inside `area`, on from the one that
// has it, as a container that takes no focus itself does.
bool focusInside(Gtk::Widget& area, Gtk::DirectionType direction) {
  auto* container = dynamic_cast<Gtk::Container*>(&area);
  if (container == nullptr) {
    return false;
  }
  std::vector<Gtk::Widget*> children = container->get_children();
  if (direction == Gtk::DIR_TAB_BACKWARD) {
    std::reverse(children.begin(), children.end());
  }
  auto it = children.begin();
  if (Gtk::Widget* current = container->get_focus_child()) {
    it = std::find(children.begin(), children.end(), current);
    if (it == children.end()) {
      it = children.begin();
    }
  }
  for (; it != children.end(); ++it) {
    if ((*it)->get_child_visible() && (*it)->child_focus(direction)) {
      return true;
    }
  }
  return false;
}

// Where the focus goes when the keyboard moves it into, inside or out of a
// focusable area that holds controls of its own.
bool moveTapFocus(Gtk::Widget& area, Gtk::DirectionType direction) {
  auto* container = dynamic_cast<Gtk::Container*>(&area);
  const bool inside = container != nullptr && container->get_focus_child() != nullptr;
  const bool onArea = area.has_focus();
  if (!isTab(direction)) {
    // Arrows go from card to card: they enter an area on itself and leave
    // it from anywhere inside.
    if (!onArea && !inside) {
      area.grab_focus();
      return true;
    }
    return false;
  }
  if (direction == Gtk::DIR_TAB_FORWARD) {
    if (!onArea && !inside) {
      area.grab_focus();
      return true;
    }
    return focusInside(area, direction);
  }
  if (onArea) {
    return false;
  }
  if (focusInside(area, direction)) {
    return true;
  }
  area.grab_focus();
  return true;
}

void drawFocusRing(Gtk::Widget& area, const Cairo::RefPtr<Cairo::Context>& cr, double radius) {
  constexpr double kWidth = 2;
  const double inset = kWidth / 2;
  const double w = area.get_allocated_width() - 2 * inset;
  const double h = area.get_allocated_height() - 2 * inset;
  const double r = std::max(0.0, std::min({radius - inset, w / 2, h / 2}));
  cr->save();
  cr->begin_new_sub_path();
  cr->arc(inset + w - r, inset + r, r, -M_PI / 2, 0);
  cr->arc(inset + w - r, inset + h - r, r, 0, M_PI / 2);
  cr->arc(inset + r, inset + h - r, r, M_PI / 2, M_PI);
  cr->arc(inset + r, inset + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
  const auto channel = [](int shift) { return ((AppPalette::accent >> shift) & 0xFFU) / 255.0; };
  cr->set_source_rgb(channel(16), channel(8), channel(0));
  cr->set_line_width(kWidth);
  cr->stroke();
  cr->restore();
}

}  // namespace

void makeTapFocusable(Gtk::Widget& area, std::function<void()> onActivate, double ringRadius) {
  area.set_can_focus(true);
  area.add_events(Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
  area.signal_focus().connect(
      [&area](Gtk::DirectionType direction) {
        // The default would keep the focus on the area: a focusable
        // container never hands it to its children.
        g_signal_stop_emission_by_name(area.gobj(), "focus");
        return moveTapFocus(area, direction);
      },
      false);
  area.signal_key_press_event().connect(
      [&area, onActivate = std::move(onActivate)](GdkEventKey* event) {
        if (!area.has_focus() || !activatesTap(event)) {
          return false;
        }
        if (onActivate) {
          onActivate();
        }
        return true;
      },
      false);
  area.signal_draw().connect(
      [&area, ringRadius](const Cairo::RefPtr<Cairo::Context>& cr) {
        if (area.has_visible_focus()) {
          drawFocusRing(area, cr, ringRadius);
        }
        return false;
      },
      true);
  setAccessibleRole(area, ATK_ROLE_PUSH_BUTTON);
}

void connectTapControl(Gtk::Widget& area, const Glib::ustring& name, std::function<void()> onTap,
                       double ringRadius) {
  auto shared = std::make_shared<std::function<void()>>(std::move(onTap));
  connectTap(area, [shared] {
    if (*shared) {
      (*shared)();
    }
  });
  makeTapFocusable(
      area,
      [shared] {
        if (*shared) {
          (*shared)();
        }
      },
      ringRadius);
  setTapName(area, name);
}

void setTapName(Gtk::Widget& area, const Glib::ustring& name) {
  setAccessibleName(area, name);
}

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
