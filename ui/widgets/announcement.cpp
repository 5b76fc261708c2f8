#include "ui/widgets/announcement.h"

namespace pdv {

void announce(Gtk::Widget& inWindow, const Glib::ustring& text) {
  // Not presented yet: the notification object that carries it comes with
  // the overlay's toasts.
  static_cast<void>(inWindow);
  static_cast<void>(text);
}

}  // namespace pdv
