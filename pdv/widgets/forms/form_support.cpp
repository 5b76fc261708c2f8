/*
 * Shared building blocks for forms: tinted notices, initial focus, dismissal of a panel and a
 * headed frame. The focus and dismissal helpers work by connecting handlers that run ahead of the
 * default ones, so they can stop GTK or the overlay host from acting first.
 */
#include "pdv/widgets/forms/form_support.h"

#include <sigc++/adaptors/track_obj.h>

#include <memory>

#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

// A provider added to one style context does not reach child widgets, so the `*` rule colours this
// widget alone. Each call adds another provider and removes none.
void tintWidget(Gtk::Widget& widget, Argb colour, bool background) {
  auto css = Gtk::CssProvider::create();
  std::string rule = "* { color: " + argbToCss(colour) + ";";
  if (background) {
    rule += " background-color: " + argbToCss(colour, 10) + "; border-radius: 8px; padding: 8px;";
  }
  rule += " }";
  css->load_from_data(rule);
  widget.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

// The row is managed and has no parent yet, so the caller has to pack it into a container, which
// then owns it.
Gtk::Box* makeNotice(const std::string& iconName, const std::string& text, Argb colour) {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  auto* icon = Gtk::manage(new Gtk::Image());
  icon->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  icon->set_valign(Gtk::ALIGN_START);
  tintWidget(*icon, colour);
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(40);
  label->set_hexpand(true);
  label->get_style_context()->add_class("body-small");
  tintWidget(*label, colour);
  row->pack_start(*icon, false, false);
  row->pack_start(*label, true, true);
  return row;
}

void focusWhenShown(Gtk::Widget& form, Gtk::Widget& field, FocusedText text) {
  // Shared ownership keeps the flag valid for the idle callback even if the form is destroyed
  // before it runs.
  auto arriving = std::make_shared<bool>(false);
  field.signal_map().connect([&field, arriving, text] {
    auto* entry = dynamic_cast<Gtk::Entry*>(&field);
    if (entry != nullptr && text == FocusedText::caretAtEnd) {
      entry->grab_focus_without_selecting();
      entry->set_position(-1);
    } else {
      // Also taken when caretAtEnd is asked for a field that is not a Gtk::Entry.
      field.grab_focus();
    }
    *arriving = true;
    // Runs before any event waiting in the queue, so no key of the operator
    // falls inside the turn that showed the form.
    Glib::signal_idle().connect_once([arriving] { *arriving = false; }, Glib::PRIORITY_HIGH);
  });
  // Showing a stack page can send a forward focus move into the form just after the field took the
  // focus. Claiming that move as handled keeps the focus on the field; once the flag is cleared,
  // Tab works normally.
  form.signal_focus().connect(
      [&field, arriving](Gtk::DirectionType direction) {
        return *arriving && direction == Gtk::DIR_TAB_FORWARD && field.is_focus();
      },
      false);
}

// Call this once the host has registered the panel and it is in a window, since barrier and window
// are looked up only here. canDismiss must hold a callable.
void installDismissal(Gtk::Widget& content, OverlayHost& host, std::function<bool()> canDismiss) {
  Gtk::Widget* target = &content;
  OverlayHost* owner = &host;
  auto dismiss = [target, owner, canDismiss]() {
    if (canDismiss()) {
      owner->close(*target);
    }
    // True even when dismissal is refused, so the host's own handler does not get the event and
    // close the panel anyway.
    return true;
  };
  // "event" is emitted before the specific signals the host listens to.
  if (Gtk::Widget* barrier = host.barrierOf(content)) {
    barrier->signal_event().connect(
        sigc::track_obj(
            [dismiss](GdkEvent* event) {
              return event->type == GDK_BUTTON_PRESS ? dismiss() : false;
            },
            content),
        false);
  }
  if (auto* window = dynamic_cast<Gtk::Window*>(content.get_toplevel())) {
    window->signal_event().connect(sigc::track_obj(
                                       [dismiss, target, owner](GdkEvent* event) {
                                         if (event->type != GDK_KEY_PRESS ||
                                             event->key.keyval != GDK_KEY_Escape ||
                                             owner->topmost() != target) {
                                           return false;
                                         }
                                         return dismiss();
                                       },
                                       content),
                                   false);
  }
}

// The form is packed but not adopted: unless it is managed, its lifetime stays with the caller.
FormPanel::FormPanel(const std::string& heading, Gtk::Widget& form, int width)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  get_style_context()->add_class("pdv-page");
  set_size_request(width, -1);
  heading_.set_text(heading);
  heading_.set_xalign(0);
  heading_.set_margin_start(16);
  heading_.set_margin_end(16);
  heading_.set_margin_top(16);
  heading_.set_margin_bottom(8);
  heading_.get_style_context()->add_class("title-medium");
  auto css = Gtk::CssProvider::create();
  css->load_from_data("* { font-weight: 600; }");
  heading_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  pack_start(heading_, false, false);
  form.set_vexpand(true);
  pack_start(form, true, true);
  show_all();
}

}  // namespace pdv
