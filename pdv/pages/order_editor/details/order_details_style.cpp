/*
 * Builds one CSS text for the details bar, the status history and the marketplace sections.
 * Surfaces, dividers and ordinary text take their colours from the theme passed in, while accent,
 * error, warning, information and success come from the fixed palette. Widgets pick the rules up
 * by class name alone, so a class renamed here must be renamed where it is added.
 */
#include "pdv/pages/order_editor/details/order_details_style.h"

#include <sstream>

#include "core/theme/app_palette.h"

namespace pdv {

// Keeps no state: the colours are written into the text, so a different theme needs a new call.
std::string orderDetailsCss(const ThemeData& t) {
  const std::string accent = argbToCss(AppPalette::accent);
  const std::string red = argbToCss(AppPalette::error);
  const std::string amber = argbToCss(AppPalette::warning);
  const std::string blue = argbToCss(AppPalette::information);
  const std::string green = argbToCss(AppPalette::success);
  std::ostringstream css;
  // Details bar.
  css << ".pdv-details-bar { background-color: " << t.surfaceContainerLow
      << "; border-bottom: 1px solid " << t.divider << "; padding: 6px 12px; }\n";
  css << ".pdv-details-control { font-size: 15px; font-weight: 700; }\n";
  css << ".pdv-details-chip { color: " << t.textSecondary << "; }\n";
  // Themes often paint buttons with a background image, which would cover the background colour;
  // it is removed so the button stays flat.
  css << "button.pdv-bar-action { background-image: none; background-color: transparent; "
         "border: 1px solid "
      << t.divider
      << "; border-radius: 8px; padding: 4px 10px; box-shadow: none; color: " << t.textPrimary
      << "; }\n";
  css << "button.pdv-bar-action:disabled { opacity: 0.5; }\n";
  // Names the label and image too, since a theme rule that matches those nodes directly would beat
  // a colour inherited from the button. The extra class outranks the plain bar action rule.
  css << "button.pdv-bar-action.danger, button.pdv-bar-action.danger label, "
         "button.pdv-bar-action.danger image { color: "
      << red << "; }\n";
  css << "button.pdv-bar-action.refused label { color: " << red << "; font-weight: 700; }\n";
  css << "button.pdv-bar-action.refused image { color: " << red << "; }\n";
  // Status history.
  css << ".pdv-history-card { background-color: " << t.surfaceContainer
      << "; border-radius: 12px; padding: 10px 12px; }\n";
  // A radius larger than the pill is scaled down to fit: at 24px tall it becomes 12px, giving
  // round ends at any height.
  css << ".pdv-history-pill { border-radius: 9999px; padding: 2px 10px; font-size: 12px; "
         "font-weight: 700; }\n";
  css << ".pdv-history-observation { font-style: italic; color: " << t.textSecondary << "; }\n";
  // Marketplace sections.
  css << ".pdv-market-card { background-color: " << t.surfaceContainer
      << "; border-radius: 12px; padding: 12px; }\n";
  css << ".pdv-market-title { font-size: 11px; font-weight: 700; letter-spacing: 1px; color: "
      << t.textSecondary << "; }\n";
  css << ".pdv-market-fee { color: " << accent << "; font-weight: 700; }\n";
  css << ".pdv-market-muted { font-size: 12px; color: " << t.outline << "; }\n";
  css << ".pdv-market-handover { background-color: " << argbToCss(AppPalette::accent, 12)
      << "; border-radius: 8px; padding: 4px 8px; }\n";
  css << ".pdv-market-completed, .pdv-market-completed image { color: " << green
      << "; font-weight: 700; }\n";
  // Each strip pairs a tinted background with label and icon in the full colour.
  css << ".pdv-strip-red { background-color: " << argbToCss(AppPalette::error, 10)
      << "; border-radius: 8px; padding: 8px 12px; }\n";
  css << ".pdv-strip-red label, .pdv-strip-red image { color: " << red << "; }\n";
  css << ".pdv-strip-amber { background-color: " << argbToCss(AppPalette::warning, 10)
      << "; border-radius: 8px; padding: 8px 12px; }\n";
  css << ".pdv-strip-amber label, .pdv-strip-amber image { color: " << amber << "; }\n";
  css << ".pdv-strip-blue { background-color: " << argbToCss(AppPalette::information, 10)
      << "; border-radius: 8px; padding: 8px 12px; }\n";
  css << ".pdv-strip-blue label, .pdv-strip-blue image { color: " << blue << "; }\n";
  css << "button.pdv-tonal { background-image: none; background-color: "
      << argbToCss(AppPalette::accent, 15) << "; border: none; border-radius: 8px; "
      << "box-shadow: none; padding: 4px 12px; }\n";
  css << "button.pdv-tonal label { color: " << accent << "; font-weight: 600; }\n";
  // Padding alone would not make the button compact, as a theme's minimum size would still apply.
  css << "button.pdv-copy { padding: 2px; min-height: 0; min-width: 0; }\n";
  css << ".pdv-code-error { color: " << red << "; font-size: 12px; }\n";
  css << ".pdv-code-hint { color: " << t.outline << "; font-size: 12px; }\n";
  return css.str();
}

}  // namespace pdv
