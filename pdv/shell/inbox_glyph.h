#pragma once

#include <gtkmm.h>

#include <optional>

#include "core/theme/app_palette.h"

namespace pdv {

// The messenger's mark for the inbox tile: a round speech bubble with a tail
// at the lower left and a handset inside, drawn in code at any size. Without
// a colour it takes the widget's text colour (so the sidebar's CSS dims it
// like the other icons).
class InboxGlyph : public Gtk::DrawingArea {
 public:
  explicit InboxGlyph(int size);

  void setColor(std::optional<Argb> color);
  std::optional<Argb> color() const { return color_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int size_;
  std::optional<Argb> color_;
};

}  // namespace pdv
