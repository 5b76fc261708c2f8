#pragma once
// The keyboard as an operator uses it: key presses delivered to a window
// through GTK's own key handling (bindings, focus moves, input method), so
// Tab, Enter and typed characters go wherever the window's focus is.

#include <gtkmm.h>

#include <string>

namespace pdv::test {

// Tells `window` it has the keyboard, as a desktop's window manager does
// for the window it shows (without one nothing else would).
inline void giveKeyboardFocus(Gtk::Window& window) {
  GdkWindow* target = window.get_window()->gobj();
  GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
  focus->focus_change.window = GDK_WINDOW(g_object_ref(target));
  focus->focus_change.send_event = TRUE;
  focus->focus_change.in = TRUE;
  gdk_event_set_device(
      focus, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(target))));
  gtk_main_do_event(focus);
  gdk_event_free(focus);
}

// One key event for the focused widget of `window`.
inline void sendKeyEvent(Gtk::Window& window, guint keyval, GdkEventType type,
                         GdkModifierType modifiers = GdkModifierType(0)) {
  GdkWindow* target = window.get_window()->gobj();
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(target));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = keyval;
  event->key.state = modifiers;
  GdkDisplay* display = gdk_window_get_display(target);
  gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                        &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    event->key.group = static_cast<guint8>(keys[0].group);
  }
  g_free(keys);
  gtk_main_do_event(event);
  gdk_event_free(event);
}

// A press and a release.
inline void pressKey(Gtk::Window& window, guint keyval,
                     GdkModifierType modifiers = GdkModifierType(0)) {
  sendKeyEvent(window, keyval, GDK_KEY_PRESS, modifiers);
  sendKeyEvent(window, keyval, GDK_KEY_RELEASE, modifiers);
}

// One key press per character, into whatever has the focus.
inline void typeText(Gtk::Window& window, const std::string& text) {
  const Glib::ustring characters(text);
  for (gunichar c : characters) {
    pressKey(window, gdk_unicode_to_keyval(c));
  }
}

}  // namespace pdv::test
