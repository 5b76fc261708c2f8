#pragma once
// The messenger's logo drawn in code, at any size and colour, so no picture
// file is needed.

#include <gtkmm.h>

#include "core/theme/app_palette.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

class WhatsAppGlyph : public DrawnArea {
 public:
  static constexpr Argb kMessengerGreen = 0xFF25D366;

  WhatsAppGlyph(int size, Argb color);

  Argb color() const { return color_; }
  // Queues a redraw only when the colour differs.
  void setColor(Argb color);

  // The outline in its 24 by 24 design box: built on first use, shared by
  // every glyph. Fill it with the non-zero winding rule.
  static const cairo_path_t& contour();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Argb color_;
};

}  // namespace pdv
