/*
 * Builds a guarded icon button, a tinted round badge and a coloured label. Colours and shapes are
 * written as CSS text and applied with styleWidget. The button's look depends on the busy flag and
 * on the guard that its builder receives, so the builder makes a fresh button at each call.
 */
#include "pdv/pages/cashier/cashier_widgets.h"

#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

ActionGuard* makeCashierGuardedIconButton(const std::string& iconName, const std::string& tooltip,
                                          std::function<Task<void>()> action, int spinnerSize) {
  // The lambda keeps its own copies of the strings and the action, because it can be called after
  // this function has returned and its arguments are gone.
  return Gtk::make_managed<ActionGuard>(
      [iconName, tooltip, action = std::move(action), spinnerSize](
          bool busy, const ActionGuard::Guard& guard) -> Gtk::Widget* {
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_relief(Gtk::RELIEF_NONE);
        setIconTooltip(*button, tooltip);
        button->set_valign(Gtk::ALIGN_CENTER);
        button->get_style_context()->add_class("pdv-icon-button");
        if (busy) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->set_size_request(spinnerSize, spinnerSize);
          spinner->start();
          button->add(*spinner);
        } else {
          button->add(*makeIcon(iconName, 20));
        }
        // The guard may hand back no callback; the button is then insensitive and gets no click
        // handler.
        const std::optional<ActionGuard::Callback> callback = guard(action);
        button->set_sensitive(callback.has_value());
        if (callback) {
          button->signal_clicked().connect(*callback);
        }
        button->show_all();
        return button;
      });
}

Gtk::Widget* makeCashierRoundBadge(const std::string& iconName, Argb colour, int tintPercent,
                                   int size) {
  auto* badge = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  badge->set_size_request(size, size);
  badge->set_valign(Gtk::ALIGN_CENTER);
  // Half the side as radius turns the square into a circle: size 40 gives a 20px radius, and the
  // icon below is 20 as well.
  styleWidget(*badge, "border-radius: " + std::to_string(size / 2) +
                          "px; background-color: " + argbToCss(colour, tintPercent) + ";");
  Gtk::Image* icon = makeIcon(iconName, size / 2, colour);
  icon->set_hexpand(true);
  icon->set_halign(Gtk::ALIGN_CENTER);
  badge->pack_start(*icon, true, true);
  return badge;
}

Gtk::Label* makeCashierColouredLabel(const std::string& text, Argb colour, bool bold,
                                     std::initializer_list<const char*> classes) {
  Gtk::Label* label = makeLabel(text, classes);
  label->set_line_wrap(false);
  styleWidget(*label, "color: " + argbToCss(colour) + ";" + (bold ? " font-weight: bold;" : ""));
  return label;
}

}  // namespace pdv
