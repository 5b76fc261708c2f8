#pragma once
// The moment a start-up is complete, shown to a program that watches the X
// server. A window's map is too early to judge a start-up by: work queued
// for after the first frame (style sheets whose arrival restyles the whole
// screen, the window icon) still holds the UI thread, and the operator
// waits for it. Once a program's last start-up step has run, it calls
// markStartupCompleteAfterNextDraw(): the next time its top-level window is
// drawn on screen, right after that frame has been painted, the window gets
// the property _PDV_STARTUP_COMPLETE. Only when the environment asks for it
// (PDV_STARTUP_MARK set): the start-up benchmark starts the launcher and its
// floor, an empty GTK window, that way, and both mark the same moment of
// their own frame.
//
// Header-only and on GTK's C interface, so the floor program shares it
// without linking the application.

#include <gtk/gtk.h>

#include "ui/app/startup_mark_names.h"

namespace pdv {

namespace startup_mark_detail {

// The property goes out on the same connection as the frame's drawing, so
// the server has carried out the drawing by the time it tells a watcher.
inline void onAfterPaint(GdkFrameClock* clock, gpointer toplevel) {
  g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&onAfterPaint),
                                       toplevel);
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(toplevel));
  if (window != nullptr) {
    const guint32 done = 1;
    gdk_property_change(window, gdk_atom_intern_static_string(kStartupCompleteProperty),
                        gdk_atom_intern_static_string("CARDINAL"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(&done), 1);
    gdk_display_flush(gdk_window_get_display(window));
  }
  g_object_unref(toplevel);
}

// Draws of a window that is not mapped yet (the launcher paints its first
// frame off-screen) are not what the operator sees.
inline gboolean onDraw(GtkWidget* toplevel, cairo_t*, gpointer) {
  if (!gtk_widget_get_mapped(toplevel)) {
    return FALSE;
  }
  g_signal_handlers_disconnect_by_func(toplevel, reinterpret_cast<gpointer>(&onDraw), nullptr);
  if (GdkFrameClock* clock = gtk_widget_get_frame_clock(toplevel)) {
    // Drawing happens in the frame's paint phase; after-paint follows it in
    // the same frame.
    g_signal_connect(clock, "after-paint", G_CALLBACK(&onAfterPaint), g_object_ref(toplevel));
  }
  return FALSE;
}

}  // namespace startup_mark_detail

inline void markStartupCompleteAfterNextDraw(GtkWidget* widget) {
  const char* wanted = g_getenv(kStartupMarkVariable);
  if (wanted == nullptr || *wanted == '\0') {
    return;
  }
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (!gtk_widget_is_toplevel(toplevel)) {
    return;
  }
  // Ahead of the window's own drawing, whose handlers may end the emission.
  g_signal_connect(toplevel, "draw", G_CALLBACK(&startup_mark_detail::onDraw), nullptr);
  // A last step that changes nothing on screen would wait for whatever draws
  // next (an animation frame, a pointer move); the whole window is drawn
  // once more instead, which can only make the figure larger.
  gtk_widget_queue_draw(toplevel);
}

}  // namespace pdv
