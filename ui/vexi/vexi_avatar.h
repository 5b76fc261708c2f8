#pragma once
// The mascot drawn as a still vector picture at any size (in front of the
// automatic assistant's name in the inbox). Pure decoration.

#include <gtkmm.h>

#include <vector>

#include "core/theme/app_palette.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

class VexiAvatar : public DrawnArea {
 public:
  // One filled shape of the picture (even-odd rule), in the 28 by 27 design
  // grid.
  struct Shape {
    Argb color;
    cairo_path_t* path;
  };
  static constexpr double kDesignWidth = 28;
  static constexpr double kDesignHeight = 27;

  explicit VexiAvatar(double size);

  // The 27 shapes in painting order, built once per process and shared by
  // every avatar.
  static const std::vector<Shape>& shapes();
  // Paints the figure across the width of a W by H box, centred vertically.
  static void paint(cairo_t* cr, double width, double height);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

}  // namespace pdv
