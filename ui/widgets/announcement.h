#pragma once

#include <gtkmm.h>

namespace pdv {

// Has a screen reader say `text` once, as it says a notification, without
// moving the focus: a result a sighted operator reads off the screen ("Troco:
// R$ 31,30", "Pagamento completo", the page that opened). `inWindow` is any
// widget of the window the result belongs to.
void announce(Gtk::Widget& inWindow, const Glib::ustring& text);

}  // namespace pdv
