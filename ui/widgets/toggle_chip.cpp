/*
 * Settles the chip's whole look once, in the constructor, from the selected flag. A click leaves
 * that flag and the styling as they are and only passes the opposite value to the callback, so
 * showing the new state takes a newly built chip.
 */
#include "ui/widgets/toggle_chip.h"

#include "core/theme/app_palette.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

ToggleChip::ToggleChip(const std::string& label, bool selected,
                       std::function<void(bool)> onSelected)
    : Glib::ObjectBase("PdvToggleChip"), selected_(selected), label_(label) {
  // A push button for the pointer and the theme; read as a toggle button,
  // checked while selected.
  exposeChoice(*this, ChoiceKind::toggle, selected);
  const std::string primary = argbToCss(AppPalette::accent);
  setWidgetStyle(*this, std::string("button { background-image: none; box-shadow: none; "
                                    "border-radius: 9999px; min-height: 0; padding: 4px 8px 4px "
                                    "4px; border: 1px solid ") +
                            primary + "; background-color: " +
                            (selected ? primary : std::string("transparent")) + "; }");
  label_.get_style_context()->add_class("label-large");
  setWidgetStyle(label_, "label { color: " + (selected ? std::string("#FFFFFF") : primary) + "; }");
  label_.set_margin_start(4);
  // Only a selected chip packs the check, and it does so before the label so that the check comes
  // first in the row; otherwise the image stays without a parent.
  if (selected) {
    check_.set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
    check_.set_pixel_size(14);
    check_.set_size_request(16, 16);
    setWidgetStyle(check_, "image { color: #FFFFFF; }");
    row_.pack_start(check_, false, false);
  }
  row_.pack_start(label_, false, false);
  add(row_);
  signal_clicked().connect([this, onSelected = std::move(onSelected)] {
    // Calling an empty std::function would throw, so a chip may be built without a callback.
    if (onSelected) {
      onSelected(!selected_);
    }
  });
}

}  // namespace pdv
