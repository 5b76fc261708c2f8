#include "ui/widgets/announcer.h"

#include <atk/atk.h>

#include "ui/overlay/overlay_host.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

Announcer* findBelow(Gtk::Widget& widget) {
  OverlayHost* host = findWidget<OverlayHost>(
      widget, [](OverlayHost& candidate) { return candidate.announcer() != nullptr; });
  return host != nullptr ? host->announcer() : nullptr;
}

}  // namespace

Announcer::Announcer() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("announcer");
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_START);
  set_opacity(0);
  set_can_focus(false);
}

Announcer* Announcer::of(Gtk::Widget& widget) {
  // The window's host, also from inside a dialog's own host.
  for (Gtk::Widget* w = &widget; w != nullptr; w = w->get_parent()) {
    if (auto* host = dynamic_cast<OverlayHost*>(w); host != nullptr && host->announcer()) {
      return host->announcer();
    }
  }
  Gtk::Widget* top = widget.get_toplevel();
  return top != nullptr ? findBelow(*top) : nullptr;
}

void Announcer::say(const Glib::ustring& text) {
  if (text.empty()) {
    return;
  }
  auto* line = Gtk::manage(new Gtk::Label(text));
  // The accessible exists before the label is shown, so that its mapping
  // is told as the object starting to show: the event a reader presents.
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(line->gobj()));
  atk_object_set_role(accessible, ATK_ROLE_NOTIFICATION);
  pack_start(*line, false, false);
  said_.push_back(line);
  while (said_.size() > kKept) {
    Gtk::Label* old = said_.front();
    said_.pop_front();
    remove(*old);
    delete old;
  }
  show();
  line->show();
}

std::vector<Glib::ustring> Announcer::kept() const {
  std::vector<Glib::ustring> out;
  for (const Gtk::Label* line : said_) {
    out.push_back(line->get_text());
  }
  return out;
}

}  // namespace pdv
