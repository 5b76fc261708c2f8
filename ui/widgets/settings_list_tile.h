#pragma once
// The two rows of the settings cards: a checkbox row and a radio row.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "core/theme/app_palette.h"

namespace pdv {

class SettingsListTile : public Gtk::Box {
 public:
  // Checkbox first, then the title, then an optional view at the end.
  static SettingsListTile* checkbox(const std::string& title, bool value,
                                    std::function<void(bool)> onChanged,
                                    Gtk::Widget* secondary = nullptr);
  // A radio of `group` first, the title in bold, the subtitle muted under it.
  static SettingsListTile* radio(Gtk::RadioButtonGroup& group, bool selected,
                                 const std::string& title, const std::string& subtitle,
                                 std::function<void()> onSelected,
                                 std::optional<Argb> activeColor = std::nullopt);

  Gtk::ToggleButton* toggle() { return toggle_; }
  Gtk::Label& title() { return title_; }

 private:
  SettingsListTile();
  Gtk::ToggleButton* toggle_ = nullptr;
  Gtk::Label title_;
};

}  // namespace pdv
