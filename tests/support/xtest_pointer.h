#pragma once
// The real pointer of the X server (XTest through xdotool), for screen tests
// that drag and drop the way an operator does. Callers let their main loop
// run after each step.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <utility>
#include <vector>

namespace pdv::test {

// Runs one xdotool command ("mousedown", "1"…) and waits for it to end.
inline void xdotool(const std::vector<std::string>& steps) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), steps.begin(), steps.end());
  int status = -1;
  Glib::spawn_sync("", argv, Glib::SPAWN_SEARCH_PATH, {}, nullptr, nullptr, &status);
  EXPECT_EQ(status, 0) << steps.front();
}

// The screen position of the point (x, y) of `widget`.
inline std::pair<int, int> screenPointOf(Gtk::Widget& widget, int x, int y) {
  int inTopX = 0;
  int inTopY = 0;
  EXPECT_TRUE(widget.translate_coordinates(*widget.get_toplevel(), x, y, inTopX, inTopY));
  int originX = 0;
  int originY = 0;
  widget.get_toplevel()->get_window()->get_origin(originX, originY);
  return {originX + inTopX, originY + inTopY};
}

// The xdotool command that moves the pointer to `point` and waits until it is there.
inline std::vector<std::string> mouseMoveTo(std::pair<int, int> point) {
  return {"mousemove", "--sync", std::to_string(point.first), std::to_string(point.second)};
}

// Moves the pointer to (x, y) of `widget` and clicks the first button there,
// as an operator's mouse does: the X server and GDK decide which window and
// widget get the press and the release.
inline void clickAt(Gtk::Widget& widget, int x, int y) {
  std::vector<std::string> steps = mouseMoveTo(screenPointOf(widget, x, y));
  steps.insert(steps.end(), {"click", "1"});
  xdotool(steps);
}

}  // namespace pdv::test
