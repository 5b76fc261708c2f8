#pragma once
// Drawing pieces shared by the inbox panels: a rounded, filled surface
// around one child, and Pango markup in the inbox's colours.

#include <gtkmm.h>

#include <array>
#include <string>

#include "base/providers/providers.h"
#include "core/inbox/inbox_palette.h"
#include "core/theme/app_palette.h"

namespace pdv {

class InboxSurface : public Gtk::EventBox {
 public:
  InboxSurface();

  // Corners top-left, top-right, bottom-right, bottom-left.
  void setFill(Argb color, double opacity = 1.0);
  void setCorners(std::array<double, 4> radii);
  void setCorners(double radius) { setCorners({radius, radius, radius, radius}); }
  void setBorder(Argb color) {
    border_ = color;
    hasBorder_ = true;
    queue_draw();
  }
  Argb fill() const { return fill_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Argb fill_ = 0;
  double opacity_ = 0;
  std::array<double, 4> radii_{0, 0, 0, 0};
  Argb border_ = 0;
  bool hasBorder_ = false;
};

struct InboxTextLook {
  Argb color = 0xFF000000;
  int sizePx = 0;  // 0: the surrounding size
  int weight = 0;  // 0: normal
  bool italic = false;
};

// `text` escaped and wrapped in a span of the look.
std::string inboxMarkup(const std::string& text, const InboxTextLook& look);

// A label showing `text` in the look, on one line with an ellipsis when
// `ellipsize`.
Gtk::Label* inboxLabel(const std::string& text, const InboxTextLook& look, bool ellipsize = false);

// A filled pill holding a short text (counts, chips).
InboxSurface* inboxPill(const std::string& text, Argb background, const InboxTextLook& look,
                        double radius = 10);

// The inbox palette of the theme in force; with `watches` the caller is
// redrawn when the theme changes.
// The inbox's action buttons sit several to a line in narrow panels: a
// smaller padding than the application's outlined and filled buttons.
void inboxCompactButton(Gtk::Button& button);

InboxPalette inboxPaletteOf(ProviderContainer& container, ProviderSubscriptionSet* watches = nullptr);

}  // namespace pdv
