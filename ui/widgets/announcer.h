#pragma once

#include <gtkmm.h>

#include <deque>

namespace pdv {

// The window's voice for results that take no focus: each text said is a
// notification object of its own that appears on screen (transparent, and
// the pointer passes through it), which is what screen readers present.
// The overlay host of the window holds one, above everything else.
class Announcer : public Gtk::Box {
 public:
  // The last texts said stay this many objects long, so a reader still
  // finds one it was told of a moment ago; older ones go.
  static constexpr std::size_t kKept = 3;

  Announcer();

  // The announcer of the window `widget` is in, or null.
  static Announcer* of(Gtk::Widget& widget);

  void say(const Glib::ustring& text);
  // What is still on screen to be read, oldest first.
  std::vector<Glib::ustring> kept() const;

 private:
  std::deque<Gtk::Label*> said_;
};

}  // namespace pdv
