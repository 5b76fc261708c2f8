#include "pdv/shell/arrival_focus.h"

#include <memory>
#include <string>

#include "ui/widgets/keyboard_focus.h"

namespace pdv {

namespace {

constexpr const char* kTargetKey = "pdv-arrival-focus";

using Target = std::function<Gtk::Widget*()>;

void deleteTarget(gpointer target) {
  delete static_cast<Target*>(target);
}

Gtk::Widget* arrivalTargetOf(Gtk::Widget& page) {
  auto* target = static_cast<Target*>(g_object_get_data(G_OBJECT(page.gobj()), kTargetKey));
  return target != nullptr && *target ? (*target)() : nullptr;
}

bool namesItsStart(Gtk::Widget& page) {
  return g_object_get_data(G_OBJECT(page.gobj()), kTargetKey) != nullptr;
}

}  // namespace

void setArrivalFocus(Gtk::Widget& page, std::function<Gtk::Widget*()> target) {
  g_object_set_data_full(G_OBJECT(page.gobj()), kTargetKey, new Target(std::move(target)),
                         deleteTarget);
}

ArrivalFocus::ArrivalFocus(RouterView& view) : view_(view) {
  changes_ = view_.router().changes().listen([this] { schedule(); });
}

ArrivalFocus::~ArrivalFocus() {
  changes_.cancel();
  idle_.disconnect();
}

void ArrivalFocus::schedule() {
  if (idle_.connected()) {
    return;
  }
  // Once the new page is laid out and mapped (after GTK's resize and
  // redraw), so that what is on screen can be told from what is not.
  idle_ = Glib::signal_idle().connect(
      [this] {
        settle();
        return false;
      },
      Glib::PRIORITY_DEFAULT_IDLE);
}

void ArrivalFocus::settle() {
  Gtk::Widget* page = view_.currentPage();
  if (page == nullptr || !page->get_is_drawable()) {
    return;
  }
  const bool arrived = page != lastPage_;
  lastPage_ = page;
  const bool lost = focusLost(*page);
  if (!lost && !holdsFocus(*page)) {
    return;  // the rail, a dialog, the top bar: the operator's own place
  }
  if (!lost && !arrived) {
    return;
  }
  Gtk::Widget* target = arrivalTargetOf(*page);
  if (target != nullptr && focusInto(*target)) {
    return;
  }
  // A page that names its start and has not made it yet (a new order's
  // tab, built a frame later) takes the focus itself once it has: its
  // first control meanwhile (the tab's close button) would be read to a
  // screen reader's user as where they arrived.
  if (lost && !namesItsStart(*page)) {
    focusInto(*page);
  }
}

}  // namespace pdv
