#pragma once
// The courier's scooter: two wheels, the deck between them and the steering
// column, drawn in one colour.

#include <gtkmm.h>

#include "core/theme/app_palette.h"

namespace pdv {

class TwoWheelerIcon : public Gtk::DrawingArea {
 public:
  explicit TwoWheelerIcon(Argb colour = 0xFF8B5CF6);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Argb colour_;
};

}  // namespace pdv
