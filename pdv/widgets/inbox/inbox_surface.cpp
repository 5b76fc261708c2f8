/*
 * Paints the rounded backgrounds of the inbox panels and builds the labels and pills that go with
 * them. The surface's setters only store values and queue a redraw; on_draw later turns them into
 * a fill, then a border, then the child on top. Text for labels and pills passes through
 * inboxMarkup, so callers hand over raw text.
 */
#include "pdv/widgets/inbox/inbox_surface.h"

#include <glibmm/markup.h>

#include <cmath>

#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"

namespace pdv {

namespace {

// The top byte is alpha and is multiplied by `opacity`: 0x80FF0000 at 0.5 gives red with alpha 128
// / 255 * 0.5, about 0.25.
void surfaceSetColor(const Cairo::RefPtr<Cairo::Context>& cr, Argb color, double opacity) {
  cr->set_source_rgba(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                      (color & 0xFF) / 255.0, ((color >> 24) & 0xFF) / 255.0 * opacity);
}

void surfacePath(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h,
                 const std::array<double, 4>& r) {
  // No radius may pass half the shorter side, or neighbouring arcs would overlap: on a 40 x 20
  // surface a radius of 16 becomes 10.
  const double limit = std::min(w, h) / 2;
  auto clamp = [limit](double v) { return std::max(0.0, std::min(v, limit)); };
  const double tl = clamp(r[0]);
  const double tr = clamp(r[1]);
  const double br = clamp(r[2]);
  const double bl = clamp(r[3]);
  // Only the corners are drawn; Cairo joins each arc to the one before with a straight edge, and
  // the new sub-path keeps a leftover point from being joined in.
  cr->begin_new_sub_path();
  cr->arc(w - tr, tr, tr, -M_PI / 2, 0);
  cr->arc(w - br, h - br, br, 0, M_PI / 2);
  cr->arc(bl, h - bl, bl, M_PI / 2, M_PI);
  cr->arc(tl, tl, tl, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

InboxSurface::InboxSurface() {
  // Without a window of its own the parent shows through outside the rounded corners.
  set_visible_window(false);
  set_app_paintable(true);
}

void InboxSurface::setFill(Argb color, double opacity) {
  fill_ = color;
  opacity_ = opacity;
  queue_draw();
}

void InboxSurface::setCorners(std::array<double, 4> radii) {
  radii_ = radii;
  queue_draw();
}

bool InboxSurface::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  // The opacity starts at 0, so a surface paints no background until setFill is called.
  if (opacity_ > 0) {
    surfacePath(cr, w, h, radii_);
    surfaceSetColor(cr, fill_, opacity_);
    cr->fill();
  }
  if (hasBorder_) {
    cr->save();
    cr->set_line_width(1);
    // A one-pixel line is centred on its path; the half-pixel shift makes it cover whole pixels.
    // At width 100 it runs from 0.5 to 99.5 and stays inside.
    cr->translate(0.5, 0.5);
    surfacePath(cr, w - 1, h - 1, radii_);
    surfaceSetColor(cr, border_, 1.0);
    cr->stroke();
    cr->restore();
  }
  return Gtk::EventBox::on_draw(cr);
}

// Escaping makes an ampersand or angle bracket show as typed instead of breaking the markup. A
// sizePx of 14 becomes 10752, which is 10.5 points.
std::string inboxMarkup(const std::string& text, const InboxTextLook& look) {
  std::string span = "<span foreground=\"" + argbToHex(look.color) + "\"";
  if (look.sizePx > 0) {
    // Pango sizes are in 1024ths of a point; at 96 dpi a pixel is 0.75 pt.
    span += " size=\"" + std::to_string(look.sizePx * 768) + "\"";
  }
  if (look.weight > 0) {
    span += " weight=\"" + std::to_string(look.weight) + "\"";
  }
  if (look.italic) {
    span += " style=\"italic\"";
  }
  return span + ">" + Glib::Markup::escape_text(text) + "</span>";
}

void inboxCompactButton(Gtk::Button& button) {
  // Built on the first call and shared by the buttons of later calls.
  static const Glib::RefPtr<Gtk::CssProvider> css = [] {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data("button { padding: 6px 14px; min-height: 0; }");
    return provider;
  }();
  button.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

Gtk::Label* inboxLabel(const std::string& text, const InboxTextLook& look, bool ellipsize) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(inboxMarkup(text, look));
  label->set_xalign(0);
  if (ellipsize) {
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_single_line_mode(true);
  }
  return label;
}

InboxSurface* inboxPill(const std::string& text, Argb background, const InboxTextLook& look,
                        double radius) {
  auto* pill = Gtk::make_managed<InboxSurface>();
  pill->setFill(background);
  pill->setCorners(radius);
  auto* label = inboxLabel(text, look);
  label->set_margin_start(7);
  label->set_margin_end(7);
  label->set_margin_top(1);
  label->set_margin_bottom(1);
  pill->add(*label);
  pill->set_valign(Gtk::ALIGN_CENTER);
  pill->set_halign(Gtk::ALIGN_START);
  return pill;
}

InboxPalette inboxPaletteOf(ProviderContainer& container, ProviderSubscriptionSet* watches) {
  const ThemeMode mode =
      watches != nullptr ? watches->watch(themeModeProvider) : container.read(themeModeProvider);
  return InboxPalette::forTheme(brightnessOf(mode) == Brightness::dark);
}

}  // namespace pdv
