#pragma once
// The courier's scooter: two wheels, the deck between them and the steering
// column, drawn in one colour.

#include <gtkmm.h>

#include "core/theme/app_palette.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

class TwoWheelerIcon : public DrawnArea {
 public:
  explicit TwoWheelerIcon(Argb colour = 0xFF8B5CF6);

  // The scooter in a box of 24 at the origin (the map scales it).
  static void paint(const Cairo::RefPtr<Cairo::Context>& cr, Argb colour);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Argb colour_;
};

}  // namespace pdv
