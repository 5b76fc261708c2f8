#pragma once
// Letting real widgets settle by events, not by time: what this process has
// in flight, what the X server has not answered yet, and a frame drawn after
// both. Header-only: only the screen tests include GTK.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "tests/support/main_loop_pump.h"

namespace pdv::test {

// A round trip to the X server: it has handled every request sent so far,
// and every event it sent before its answer waits in this process's queue.
inline void syncWithXServer() {
  if (GdkDisplay* display = gdk_display_get_default()) {
    gdk_display_sync(display);
  }
}

// Runs the loop until every event the X server sent and everything in
// flight here was handled. False on a hang (see kHangGuard).
inline bool settleWithXServer() {
  bool idle = pumpUntilIdle();
  syncWithXServer();
  return pumpUntilIdle() && idle;
}

// Runs the loop until a whole frame of `window`'s frame clock was drawn.
// Nothing to wait for while the window is not on screen.
inline bool drawOneFrame(GtkWidget* window) {
  if (window == nullptr || !gtk_widget_get_mapped(window)) {
    return true;
  }
  GdkWindow* surface = gtk_widget_get_window(window);
  GdkFrameClock* frameClock = gtk_widget_get_frame_clock(window);
  if (surface == nullptr || frameClock == nullptr || !gdk_window_is_viewable(surface)) {
    return true;
  }
  bool drawn = false;
  const gulong handler = g_signal_connect_swapped(
      frameClock, "after-paint", G_CALLBACK(+[](bool* flag) { *flag = true; }), &drawn);
  gdk_frame_clock_request_phase(frameClock, GDK_FRAME_CLOCK_PHASE_PAINT);
  const bool reached = pumpUntil([&] { return drawn; });
  g_signal_handler_disconnect(frameClock, handler);
  return reached;
}

// Everything in flight handled, the X server caught up with, and a frame of
// `window` drawn after that (layout and painting done), then what the frame
// started handled too.
inline void settleGtk(GtkWidget* window) {
  EXPECT_TRUE(settleWithXServer()) << "the main loop never went idle";
  EXPECT_TRUE(drawOneFrame(window)) << "no frame was drawn";
  EXPECT_TRUE(settleWithXServer()) << "the main loop never went idle";
}

}  // namespace pdv::test
