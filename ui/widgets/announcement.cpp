/*
 * Passes the text to the window's announcer; without one, nothing is said.
 */
#include "ui/widgets/announcement.h"

#include "ui/widgets/announcer.h"

namespace pdv {

void announce(Gtk::Widget& inWindow, const Glib::ustring& text) {
  if (Announcer* announcer = Announcer::of(inWindow)) {
    announcer->say(text);
  }
}

}  // namespace pdv
