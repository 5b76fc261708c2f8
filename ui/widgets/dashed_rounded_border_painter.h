#pragma once
// The dashed outline of "add" placeholders: a rounded rectangle stroked
// 1.2 wide in dashes of 4 with gaps of 3, the last dash cut at the end.

#include <gtkmm.h>

#include <vector>

#include "core/theme/app_palette.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

class DashedRoundedBorderPainter {
 public:
  static constexpr double kStroke = 1.2;
  static constexpr double kDash = 4;
  static constexpr double kGap = 3;

  DashedRoundedBorderPainter(Argb color, double radius) : color_(color), radius_(radius) {}

  void paint(cairo_t* cr, double width, double height) const;
  bool shouldRepaint(const DashedRoundedBorderPainter& old) const {
    return old.color_ != color_ || old.radius_ != radius_;
  }
  // The lengths of the dashes laid along an outline of `length`.
  static std::vector<double> dashesAlong(double length);
  // The outline's length for the area (the stroke runs half a stroke inside).
  double outlineLength(double width, double height) const;

 private:
  Argb color_;
  double radius_;
};

// A drawing area that paints the dashed outline around its own area.
class DashedRoundedBorder : public DrawnArea {
 public:
  DashedRoundedBorder(Argb color, double radius) : painter_(color, radius) {}
  void setPainter(DashedRoundedBorderPainter painter);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  DashedRoundedBorderPainter painter_;
};

}  // namespace pdv
