#pragma once
// Where the keyboard's focus goes when the router shows another page.
//
// A page swap hides or destroys the widget that had the focus (the button
// that signed in, "Criar" of a tab that closed), and the stack that swaps
// pages hands the focus to the first control of the page it shows, which
// for an order is the cross that closes its tab. After each change of page
// the focus goes on to the new page's own start (the control a page names
// with setArrivalFocus) or, when it was lost, to the page's first control.
// A focus outside the pages (the side rail, a dialog) stays where it is.

#include <gtkmm.h>

#include <functional>

#include "base/async/subscription.h"
#include "ui/router/router_view.h"

namespace pdv {

// The control of `page` where the operator starts when it is shown, asked
// each time (an editor page's current tab); none leaves the default.
void setArrivalFocus(Gtk::Widget& page, std::function<Gtk::Widget*()> target);

class ArrivalFocus {
 public:
  explicit ArrivalFocus(RouterView& view);
  ~ArrivalFocus();
  ArrivalFocus(const ArrivalFocus&) = delete;
  ArrivalFocus& operator=(const ArrivalFocus&) = delete;

 private:
  void schedule();
  void settle();

  RouterView& view_;
  Gtk::Widget* lastPage_ = nullptr;
  sigc::connection idle_;
  Subscription changes_;
};

}  // namespace pdv
