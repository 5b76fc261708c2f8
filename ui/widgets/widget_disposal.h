#pragma once
// gtkmm keeps a managed widget alive when it is only taken out of its
// container (its container's own destruction is what deletes it). A view
// that replaces part of itself discards the old part through these, so the
// old widgets, their timers and their alive guards end there and then.
// Call them from an idle or a provider change, never from a signal handler
// of the widget being discarded.

#include <gtkmm.h>

namespace pdv {

// Deletes a managed widget, taking it out of its parent first.
void discardWidget(Gtk::Widget* widget);

// Deletes every managed child of `container`.
void discardChildren(Gtk::Container& container);

// Takes a managed widget out of its parent now and deletes it from a
// low-priority idle, after the continuations its removal released have run.
// For widgets that may be inside their own signal handler when they go.
void discardWidgetLater(Gtk::Widget* widget);

// Removes the frame callback `id` of `widget` and zeroes `id`. Safe in a
// destructor: when the container deletes a managed widget, GTK has already
// destroyed it (and dropped its frame callbacks) before the C++ destructor
// runs, and there is nothing left to remove.
void removeTickCallback(Gtk::Widget& widget, guint& id);

}  // namespace pdv
