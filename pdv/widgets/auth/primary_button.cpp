/*
 * Swaps a button's face between a text label and a loading ring held in one stack, keeping
 * sensitivity and glow in step with the busy flag.
 */
#include "pdv/widgets/auth/primary_button.h"

#include "ui/widgets/state_panels.h"

namespace pdv {

PrimaryButton::PrimaryButton(const std::string& label) : label_(label) {
  get_style_context()->add_class("pdv-filled");
  get_style_context()->add_class("pdv-glow");
  ring_ = std::make_unique<InlineLoadingIcon>(20, 0xFFFAFAFA);
  ring_->set_halign(Gtk::ALIGN_CENTER);
  face_.add(label_, "label");
  face_.add(*ring_, "busy");
  add(face_);
  show_all();
  // Chosen after show_all, because a Gtk::Stack does not switch to a hidden child.
  face_.set_visible_child("label");
}

void PrimaryButton::setBusy(bool busy) {
  busy_ = busy;
  set_sensitive(!busy);
  if (busy) {
    get_style_context()->remove_class("pdv-glow");
    face_.set_visible_child("busy");
  } else {
    get_style_context()->add_class("pdv-glow");
    face_.set_visible_child("label");
  }
}

}  // namespace pdv
