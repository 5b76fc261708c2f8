#include "ui/widgets/settings_list_tile.h"

#include "ui/widgets/widget_style.h"

namespace pdv {

SettingsListTile::SettingsListTile() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8) {}

SettingsListTile* SettingsListTile::checkbox(const std::string& title, bool value,
                                             std::function<void(bool)> onChanged,
                                             Gtk::Widget* secondary) {
  auto* tile = Gtk::manage(new SettingsListTile());
  auto* check = Gtk::manage(new Gtk::CheckButton());
  check->set_active(value);
  tile->toggle_ = check;
  tile->title_.set_text(title);
  tile->title_.set_xalign(0);
  tile->title_.get_style_context()->add_class("body-medium");
  tile->pack_start(*check, false, false);
  tile->pack_start(tile->title_, true, true);
  if (secondary != nullptr) {
    tile->pack_end(*Gtk::manage(secondary), false, false);
  }
  check->signal_toggled().connect([check, onChanged = std::move(onChanged)] {
    if (onChanged) {
      onChanged(check->get_active());
    }
  });
  return tile;
}

SettingsListTile* SettingsListTile::radio(Gtk::RadioButtonGroup& group, bool selected,
                                          const std::string& title, const std::string& subtitle,
                                          std::function<void()> onSelected,
                                          std::optional<Argb> activeColor) {
  auto* tile = Gtk::manage(new SettingsListTile());
  auto* radio = Gtk::manage(new Gtk::RadioButton(group));
  radio->set_active(selected);
  if (activeColor) {
    setWidgetStyle(*radio, "radio:checked { color: " + argbToCss(*activeColor) + "; }");
  }
  tile->toggle_ = radio;
  auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  tile->title_.set_text(title);
  tile->title_.set_xalign(0);
  tile->title_.get_style_context()->add_class("body-medium");
  tile->title_.get_style_context()->add_class("bold");
  auto* sub = Gtk::manage(new Gtk::Label(subtitle));
  sub->set_xalign(0);
  sub->get_style_context()->add_class("body-small");
  setWidgetStyle(*sub, "label { color: " + argbToCss(AppPalette::mutedText) + "; }");
  texts->pack_start(tile->title_, false, false);
  texts->pack_start(*sub, false, false);
  tile->pack_start(*radio, false, false);
  tile->pack_start(*texts, true, true);
  radio->signal_toggled().connect([radio, onSelected = std::move(onSelected)] {
    if (radio->get_active() && onSelected) {
      onSelected();
    }
  });
  return tile;
}

}  // namespace pdv
