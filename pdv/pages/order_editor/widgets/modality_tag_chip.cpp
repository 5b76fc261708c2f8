/*
 * Shows a tag's own text as a left-aligned label that ends in an ellipsis when space is short.
 */
#include "pdv/pages/order_editor/widgets/modality_tag_chip.h"

namespace pdv {

ModalityTagChip::ModalityTagChip(ModalityTag tag)
    : Gtk::Label(std::string(tag.label())), tag_(tag) {
  get_style_context()->add_class("pdv-modality-tag");
  set_ellipsize(Pango::ELLIPSIZE_END);
  set_lines(1);
  set_xalign(0);
}

}  // namespace pdv
