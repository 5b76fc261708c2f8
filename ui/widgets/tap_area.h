#pragma once

#include <gtkmm.h>

#include <functional>

namespace pdv {

// Makes a click of the first button on `area` call `onTap`, for a card or a
// row that opens something when tapped and holds controls of its own (the
// quick-action buttons of an order card, a remove button).
//
// GTK passes the press and the release of a click on a child button on to
// every widget around it, after the button has run its own action; a plain
// release handler on the card therefore also runs the card's tap. Here a
// click counts as the card's only when it went down on the card outside its
// controls, came up on it outside its controls, and the pointer is still
// over the card when it comes up. A drag started from the card (it is a drag
// source) is no tap either.
void connectTap(Gtk::Widget& area, std::function<void()> onTap);

}  // namespace pdv
