#pragma once
// Key sequences written as text for tables of typing cases: every character
// is typed as its key, and a few arrows stand for the editing keys. Each key
// goes through GTK's own key handling into the window's focused widget.

#include <gtkmm.h>

#include <string>

#include "tests/gui/support/keyboard.h"

namespace pdv::test {

// "←" Left, "→" Right, "⇱" Home, "⇲" End, "⌫" BackSpace, "⌦" Delete,
// "Ⓐ" Ctrl+A (select everything); any other character is typed.
inline void typeKeys(Gtk::Window& window, const std::string& keys) {
  const Glib::ustring characters(keys);
  for (const gunichar c : characters) {
    switch (c) {
      case U'←':
        pressKey(window, GDK_KEY_Left);
        break;
      case U'→':
        pressKey(window, GDK_KEY_Right);
        break;
      case U'⇱':
        pressKey(window, GDK_KEY_Home);
        break;
      case U'⇲':
        pressKey(window, GDK_KEY_End);
        break;
      case U'⌫':
        pressKey(window, GDK_KEY_BackSpace);
        break;
      case U'⌦':
        pressKey(window, GDK_KEY_Delete);
        break;
      case U'Ⓐ':
        pressKey(window, GDK_KEY_a, GDK_CONTROL_MASK);
        break;
      default:
        pressKey(window, gdk_unicode_to_keyval(c));
        break;
    }
  }
}

// Focuses `entry` in its window (which gets the keyboard first) and types.
inline void typeKeysInto(Gtk::Entry& entry, const std::string& keys) {
  auto* window = dynamic_cast<Gtk::Window*>(entry.get_toplevel());
  if (window == nullptr) {
    return;
  }
  giveKeyboardFocus(*window);
  entry.grab_focus_without_selecting();
  typeKeys(*window, keys);
}

}  // namespace pdv::test
