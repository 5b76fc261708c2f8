/*
 * Writes the style rules of the selection cards and panels as one CSS string, which editorCss
 * appends to the sheet it builds for the screen. Neutral colours come from the ThemeData passed in
 * and so follow light and dark mode, while accent, error and information come from AppPalette and
 * are the same in both. Nothing is kept between calls: a mode change runs the function again.
 * Widgets opt in by class name, so a name changed here must change in the widget code too.
 */
#include "pdv/pages/order_editor/selection/selection_style.h"

#include <sstream>

#include "core/theme/app_palette.h"

namespace pdv {

// States such as selected, filled or prompt are written as a second class on the same element. Two
// classes outrank one in CSS, so a state rule wins over its base rule wherever it stands and needs
// to name only what differs.
std::string selectionCss(const ThemeData& t) {
  const std::string primary = argbToCss(AppPalette::accent);
  const std::string primarySoft = argbToCss(AppPalette::accent, 30);
  const std::string primaryTint = argbToCss(AppPalette::accent, 12);
  const std::string error = argbToCss(AppPalette::error);
  const std::string errorSoft = argbToCss(AppPalette::error, 30);
  const std::string tertiary = argbToCss(AppPalette::information);
  const std::string tertiarySoft = argbToCss(AppPalette::information, 30);
  std::ostringstream css;
  // Summary cards of the order type column.
  css << ".pdv-summary-card { background-color: " << t.surfaceContainerLow
      << "; border: 1px solid " << t.cardBorder
      << "; border-radius: 12px; padding: 10px 12px; background-image: none; }\n";
  css << ".pdv-summary-tile { border-radius: 10px; min-width: 40px; min-height: 40px; }\n";
  css << ".pdv-summary-tile.light { background-color: " << primaryTint << "; color: " << primary
      << "; }\n";
  css << ".pdv-summary-tile.filled { background-color: " << primary << "; color: #ffffff; }\n";
  css << ".pdv-summary-caption { font-size: 11px; color: " << t.outline << "; }\n";
  css << ".pdv-summary-value { font-weight: 700; color: " << t.onSurface << "; }\n";
  css << ".pdv-summary-value.prompt { font-weight: 500; color: " << t.textSecondary << "; }\n";
  css << ".pdv-summary-small { font-size: 12px; color: " << t.outline << "; }\n";
  css << ".pdv-summary-small.primary { color: " << primary << "; }\n";
  css << ".pdv-summary-small.error { color: " << error << "; }\n";
  css << ".pdv-price-pill { background-color: " << primaryTint << "; color: " << primary
      << "; border-radius: 10px; padding: 1px 8px; font-size: 12px; font-weight: 700; }\n";
  // The order type panel: its card, the type chips, the slot buttons.
  css << ".pdv-order-type-card { background-color: " << t.card << "; border: 1px solid "
      << t.cardBorder << "; border-radius: 16px; padding: 12px; margin: 8px; }\n";
  css << ".pdv-type-row { background-color: " << t.surfaceContainerLow
      << "; border-radius: 12px; padding: 4px; }\n";
  // The chip is flattened first: a button gradient from the desktop theme is a background-image
  // and would paint over the background-color. The transition lets the fill and shadow of the
  // selected rule fade in over 150 ms.
  css << ".pdv-type-chip { background-image: none; background-color: transparent; border: none; "
         "box-shadow: none; border-radius: 10px; padding: 8px 10px; color: "
      << t.outline << "; transition: all 150ms cubic-bezier(0.33, 1, 0.68, 1); }\n";
  css << ".pdv-type-chip.selected { background-color: " << t.card << "; color: " << t.onSurface
      << "; font-weight: 700; box-shadow: 0 1px 3px rgba(0,0,0,0.18); }\n";
  css << ".pdv-slot-button { min-width: 72px; padding: 6px 10px; }\n";
  css << ".pdv-slot-button:disabled { opacity: 0.45; }\n";
  // Panel rows.
  css << ".pdv-pick-row { background-color: " << t.card << "; border: 1px solid " << t.cardBorder
      << "; border-radius: 10px; padding: 8px 12px; background-image: none; }\n";
  // Only colours change, on the 1px border the base rule already has, so the border does not
  // resize a row when it is chosen.
  css << ".pdv-pick-row.selected { background-color: " << t.primaryContainer
      << "; border-color: " << primary << "; }\n";
  // A radius of 20px is half of the 40px minimum, which makes the avatar a circle as long as its
  // content fits in 40 by 40.
  css << ".pdv-pick-avatar { border-radius: 20px; min-width: 40px; min-height: 40px; "
         "font-weight: 700; background-color: "
      << t.surfaceContainerHighest << "; color: " << t.textSecondary << "; }\n";
  css << ".pdv-pick-avatar.selected { background-color: " << primary << "; color: #ffffff; }\n";
  css << ".pdv-pick-name { font-weight: 700; color: " << t.onSurface << "; }\n";
  css << ".pdv-pick-sub { font-size: 12px; color: " << t.outline << "; }\n";
  css << ".pdv-pick-sub.selected { opacity: 0.8; }\n";
  css << ".pdv-count-pill { background-color: " << t.surfaceContainerHigh
      << "; border-radius: 10px; padding: 1px 8px; font-size: 11px; }\n";
  css << ".pdv-pick-header { background-color: " << t.surfaceContainer
      << "; border-radius: 12px; padding: 12px; }\n";
  css << ".pdv-pick-marker { border-radius: 11px; min-width: 22px; min-height: 22px; "
         "border: 2px solid "
      << t.outline << "; }\n";
  css << ".pdv-pick-marker.selected { background-color: " << primary << "; border-color: "
      << primary << "; color: #ffffff; }\n";
  css << ".pdv-pick-address.selected { background-color: " << t.surfaceContainer << "; }\n";
  css << ".pdv-pick-heading { font-weight: 700; font-size: 14px; color: " << t.onSurface
      << "; }\n";
  css << ".pdv-pick-empty-box { background-color: " << t.surfaceContainerLow
      << "; border-radius: 10px; padding: 16px; color: " << t.outline << "; }\n";
  css << ".pdv-pick-bar { border-top: 1px solid " << t.divider << "; padding: 12px 16px; }\n";
  css << ".pdv-pick-error { color: " << error << "; }\n";
  // The freight price panel, by status.
  css << ".pdv-price-panel { border-radius: 12px; padding: 14px; }\n";
  css << ".pdv-price-panel.available { background-color: " << primarySoft << "; }\n";
  css << ".pdv-price-panel.fallback { background-color: " << tertiarySoft << "; }\n";
  css << ".pdv-price-panel.problem { background-color: " << errorSoft << "; }\n";
  css << ".pdv-price-panel.unavailable { background-color: " << t.surfaceContainerHighest
      << "; }\n";
  css << ".pdv-price-amount { font-size: 22px; font-weight: 700; }\n";
  // Only the amount and the icon take the accent here, so lines with pdv-price-note keep the
  // outline colour set further down.
  css << ".pdv-price-panel.available .pdv-price-amount, .pdv-price-panel.available image { color: "
      << primary << "; }\n";
  // Three classes outrank the single-class pdv-price-note rule further down, so in a fallback
  // panel the note takes the information colour although the outline rule comes later.
  css << ".pdv-price-panel.fallback .pdv-price-amount, .pdv-price-panel.fallback image, "
         ".pdv-price-panel.fallback .pdv-price-note { color: "
      << tertiary << "; }\n";
  // The bare label selector reaches the notes as well, since two classes and an element outrank
  // pdv-price-note alone.
  css << ".pdv-price-panel.problem label, .pdv-price-panel.problem image { color: " << error
      << "; }\n";
  css << ".pdv-price-panel.unavailable label, .pdv-price-panel.unavailable image { color: "
      << t.outline << "; }\n";
  css << ".pdv-price-note { font-size: 12px; color: " << t.outline << "; }\n";
  return css.str();
}

}  // namespace pdv
