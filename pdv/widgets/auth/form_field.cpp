#include "pdv/widgets/auth/form_field.h"

#include "ui/widgets/accessible_roles.h"

namespace pdv {

FormField::FormField(const std::string& label, const std::string& iconName)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  caption_.set_text(label);
  caption_.set_halign(Gtk::ALIGN_START);
  caption_.get_style_context()->add_class("label-large");
  pack_start(caption_, false, false);
  entry_.set_icon_from_icon_name(iconName, Gtk::ENTRY_ICON_PRIMARY);
  entry_.set_activates_default(false);
  labelField(caption_, entry_);
  pack_start(entry_, false, false);
  error_.set_halign(Gtk::ALIGN_START);
  error_.set_line_wrap(true);
  error_.get_style_context()->add_class("body-small");
  error_.get_style_context()->add_class("pdv-field-error");
  error_.set_no_show_all(true);
  pack_start(error_, false, false);
  // Shown here rather than left to a parent's show_all: screens keep whole
  // fields out of show_all (no_show_all) to toggle them by mode, and GTK's
  // show_all stops at such a widget, so its caption and entry would stay
  // hidden inside a visible but empty field.
  caption_.show();
  entry_.show();
}

void FormField::setError(const std::optional<std::string>& message) {
  error_.set_text(message.value_or(""));
  error_.set_visible(message.has_value());
}

void FormField::makeSecret() {
  entry_.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
  showSecret(false);
  entry_.signal_icon_press().connect(
      [this](Gtk::EntryIconPosition position, const GdkEventButton*) {
        if (position == Gtk::ENTRY_ICON_SECONDARY) {
          showSecret(!secretShown_);
        }
      });
}

void FormField::showSecret(bool shown) {
  secretShown_ = shown;
  entry_.set_visibility(shown);
  entry_.set_icon_from_icon_name(shown ? "view-conceal-symbolic" : "view-reveal-symbolic",
                                 Gtk::ENTRY_ICON_SECONDARY);
  entry_.set_icon_tooltip_text(shown ? "Ocultar senha" : "Mostrar senha",
                               Gtk::ENTRY_ICON_SECONDARY);
}

}  // namespace pdv
