/*
 * Stacks a styled caption over a flow box that wraps the chips and does no selecting itself,
 * leaving any chosen state to the chips.
 */
#include "ui/widgets/chip_group.h"

#include "core/theme/app_palette.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

ChipGroup::ChipGroup(const std::string& caption, const std::vector<Gtk::Widget*>& chips)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), caption_(caption) {
  caption_.set_xalign(0);
  caption_.get_style_context()->add_class("label-small");
  setWidgetStyle(caption_, "label { font-weight: 600; letter-spacing: 0.5px; color: " +
                               argbToCss(AppPalette::mutedText) + "; }");
  chips_.set_selection_mode(Gtk::SELECTION_NONE);
  focusControlsOnly(chips_);
  chips_.set_column_spacing(8);
  chips_.set_row_spacing(8);
  chips_.set_homogeneous(false);
  // GtkFlowBox breaks a line after 7 children by default; the higher limit lets the available
  // width decide, up to 30.
  chips_.set_max_children_per_line(30);
  for (Gtk::Widget* chip : chips) {
    chips_.add(*Gtk::manage(chip));
  }
  pack_start(caption_, false, false);
  pack_start(chips_, false, false);
}

}  // namespace pdv
