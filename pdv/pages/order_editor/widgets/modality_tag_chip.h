#pragma once
// "Apenas local" / "Entrega e retirada": amber on amber, one line.

#include <gtkmm.h>

#include "core/utils/modality_tag.h"

namespace pdv {

class ModalityTagChip : public Gtk::Label {
 public:
  explicit ModalityTagChip(ModalityTag tag);
  ModalityTag tag() const { return tag_; }

 private:
  ModalityTag tag_;
};

}  // namespace pdv
