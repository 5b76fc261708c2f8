#pragma once

#include <gtkmm.h>

#include "core/theme/app_palette.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

// A small round dot in a meaningful colour with a soft glow, or, while
// `spinning`, a thin ring that keeps turning. An optional border in the
// surface colour sets it off from an icon it overlaps.
class StatusDot : public DrawnArea {
 public:
  explicit StatusDot(int diameter, Argb color = AppPalette::error, bool glow = true);
  ~StatusDot() override;

  void setColor(Argb color);
  void setDiameter(int diameter);
  void setSpinning(bool spinning);
  void setBorder(double width, Argb color);

  Argb color() const { return color_; }
  int diameter() const { return diameter_; }
  bool spinning() const { return spinning_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void resize();
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);

  int diameter_;
  Argb color_;
  bool glow_;
  bool spinning_ = false;
  double borderWidth_ = 0;
  Argb borderColor_ = AppPalette::white;
  double angle_ = 0;
  guint tick_ = 0;
};

}  // namespace pdv
