#include "ui/theme/app_theme.h"

#include <sstream>

#include "core/theme/app_typography.h"

namespace pdv {

namespace {

std::string hex(Argb c) {
  return argbToCss(c);
}

}  // namespace

ThemeData AppTheme::light() {
  ThemeData t;
  t.brightness = Brightness::light;
  t.pageBackground = hex(0xFFF8FAFC);
  t.surface = hex(0xFFFFFFFF);
  t.onSurface = hex(0xFF1E293B);
  t.primaryContainer = hex(0xFFA78BFA);
  t.secondaryContainer = hex(0xFF67E8F9);
  t.onSecondary = hex(0xFFFFFFFF);
  t.surfaceContainerLowest = hex(0xFFFFFFFF);
  t.surfaceContainerLow = hex(0xFFFAFAFA);
  t.surfaceContainer = hex(0xFFF5F5F5);
  t.surfaceContainerHigh = hex(0xFFE5E5E5);
  t.surfaceContainerHighest = hex(0xFFD4D4D4);
  t.topBar = hex(0xFFFFFFFF);
  t.onTopBar = hex(0xFF1E293B);
  t.card = hex(0xFFFFFFFF);
  t.cardBorder = hex(0xFFE5E5E5);
  t.dialog = hex(0xFFFFFFFF);
  t.dialogBorder = "transparent";
  t.divider = hex(0xFFE5E5E5);
  t.textFieldFill = hex(0xFFF5F5F5);
  t.textFieldBorder = "transparent";
  t.hint = hex(0xFF64748B);
  t.chip = hex(0xFFF5F5F5);
  t.chipSelected = hex(0xFFA78BFA);
  t.outlinedText = hex(AppPalette::accent);
  t.outlinedBorder = hex(AppPalette::accent);
  t.navigationIndicator = hex(0xFFA78BFA);
  t.textPrimary = hex(0xFF1E293B);
  t.textSecondary = hex(0xFF64748B);
  t.outline = hex(0xFF737373);
  return t;
}

ThemeData AppTheme::dark() {
  const std::string white10 = cssOf(AppColors::glassBorder);
  ThemeData t;
  t.brightness = Brightness::dark;
  t.pageBackground = hex(0xFF0A0A0F);
  t.surface = hex(0xFF12121A);
  t.onSurface = hex(0xFFF8FAFC);
  t.primaryContainer = hex(0xFF7C3AED);
  t.secondaryContainer = hex(0xFF06B6D4);
  t.onSecondary = hex(0xFF0A0A0F);
  t.surfaceContainerLowest = hex(0xFF0A0A0F);
  t.surfaceContainerLow = hex(0xFF12121A);
  t.surfaceContainer = hex(0xFF1A1A24);
  t.surfaceContainerHigh = hex(0xFF222230);
  t.surfaceContainerHighest = hex(0xFF404040);
  t.topBar = hex(0xFF12121A);
  t.onTopBar = hex(0xFFF8FAFC);
  t.card = hex(0xFF12121A);
  t.cardBorder = white10;
  t.dialog = hex(0xFF12121A);
  t.dialogBorder = white10;
  t.divider = white10;
  t.textFieldFill = hex(0xFF1A1A24);
  t.textFieldBorder = white10;
  t.hint = hex(0xFF94A3B8);
  t.chip = hex(0xFF1A1A24);
  t.chipSelected = argbToCss(AppPalette::accent, 20);
  t.outlinedText = hex(0xFFA78BFA);
  t.outlinedBorder = white10;
  t.navigationIndicator = argbToCss(AppPalette::accent, 15);
  t.textPrimary = hex(0xFFF8FAFC);
  t.textSecondary = hex(0xFF94A3B8);
  t.outline = hex(0xFF94A3B8);
  return t;
}

std::string AppTheme::css(const ThemeData& t, bool lowEndMode) {
  const std::string accent = hex(AppPalette::accent);
  const std::string error = hex(AppPalette::error);
  std::ostringstream css;
  // GTK draws a field's hint (placeholder) in this named colour, a fixed
  // grey when no sheet names it.
  css << "@define-color placeholder_text_color " << t.hint << ";\n";
  css << "* { font-family: " << AppTypography::fallbackFamilies << "; }\n";
  css << ".pdv-root, .pdv-page { background-color: " << t.pageBackground
      << "; color: " << t.textPrimary << "; }\n";
  css << "label { color: inherit; }\n";
  for (const auto& style : AppTypography::scale) {
    css << "." << style.name << " { font-size: " << style.size
        << "px; font-weight: " << style.weight << "; letter-spacing: " << style.letterSpacing
        << "px;" << (style.secondaryColor ? " color: " + t.textSecondary + ";" : "") << " }\n";
  }
  css << ".bold { font-weight: 700; }\n";
  // A field's error takes whatever text style it is given (body small,
  // label small) and stays red: it follows the type scale here, in the same
  // sheet, where a sheet of its own would lose to the scale's secondary
  // colour.
  css << ".pdv-field-error { color: " << error << "; }\n";
  css << ".pdv-muted { color: " << t.outline << "; }\n";
  css << ".pdv-top-bar { background-color: " << t.topBar << "; color: " << t.onTopBar << "; }\n";
  css << ".pdv-card { background-color: " << t.card << "; border: 1px solid " << t.cardBorder
      << "; border-radius: 12px; }\n";
  css << ".pdv-glass-card { background-color: " << t.card << "; border: 1px solid " << t.divider
      << "; border-radius: 12px;"
      << (lowEndMode ? "" : " box-shadow: 0 0 10px " + argbToCss(AppPalette::black, 6) + ";")
      << " }\n";
  css << ".pdv-info-card { background-color: " << t.surfaceContainer
      << "; border-radius: 8px; padding: 16px; }\n";
  css << ".pdv-dialog { background-color: " << t.dialog << "; border: 1px solid " << t.dialogBorder
      << "; border-radius: 16px; color: " << t.textPrimary << "; }\n";
  // Sheets and side panels that stay open across a change of theme take
  // their surface from here, not from a style of their own built once.
  css << ".pdv-sheet-surface { background-color: " << t.dialog << "; }\n";
  css << ".pdv-dialog-header { padding: 8px 16px; }\n";
  css << ".pdv-dialog-actions { padding: 16px; }\n";
  css << ".pdv-dialog-message { padding: 16px; }\n";
  css << "separator.pdv-divider { background-color: " << t.divider
      << "; min-height: 1px; min-width: 1px; }\n";
  css << ".pdv-barrier { background-color: " << cssOf(AppColors::overlay) << "; }\n";
  css << ".pdv-side-barrier { background-color: " << cssOf(AppColors::overlay) << "; }\n";
  css << "button.pdv-filled { background-image: none; background-color: " << accent
      << "; color: #FFFFFF; border: none; border-radius: 8px; min-height: 24px;"
      << " padding: 14px 24px; box-shadow: 0 2px 6px " << cssOf(AppColors::primaryGlow) << "; }\n";
  css << "button.pdv-filled:hover { background-image: image(" << argbToCss(AppPalette::white, 10)
      << "); }\n";
  css << "button.pdv-filled:active { background-image: image(" << argbToCss(AppPalette::white, 20)
      << "); }\n";
  css << "button.pdv-filled.pdv-danger { background-color: " << error << "; box-shadow: none; }\n";
  // A filled button that cannot act must not look like one that can.
  css << "button.pdv-filled:disabled { background-image: none; background-color: "
      << t.surfaceContainerHigh << "; color: " << t.textSecondary << "; box-shadow: none; }\n";
  css << "button.pdv-filled label, button.pdv-text label { font-size: 14px; font-weight: 500; "
         "color: inherit; }\n";
  css << "button.pdv-text { background-image: none; background-color: transparent; border: "
         "none; box-shadow: none; color: "
      << accent << "; border-radius: 8px; padding: 8px 16px; min-height: 36px; }\n";
  css << "button.pdv-text:hover { background-color: " << argbToCss(AppPalette::accent, 10)
      << "; }\n";
  css << "button.pdv-outlined { background-image: none; background-color: transparent; color: "
      << t.outlinedText << "; border: 1px solid " << t.outlinedBorder
      << "; border-radius: 8px; padding: 14px 24px; }\n";
  css << "button.pdv-icon-button { background: none; border: none; box-shadow: none; padding: "
         "4px; border-radius: 8px; color: "
      << t.textPrimary << "; }\n";
  // The window's own buttons (the system title bar is hidden) stand on the
  // page or the top bar: their glyphs take the theme's text colour.
  css << "button.window-control { background: none; border: none; box-shadow: none; color: "
      << t.textPrimary << "; }\n";
  css << "button.window-control:hover { background-color: " << argbToCss(AppPalette::accent, 10)
      << "; }\n";
  css << "entry { background-color: " << t.textFieldFill << "; border: 1px solid "
      << t.textFieldBorder << "; border-radius: 8px; padding: 16px; color: " << t.textPrimary
      << "; }\n";
  // The focus ring's second pixel is drawn inside the border, so a field
  // keeps its size when it takes the focus and nothing below it moves.
  css << "entry:focus { border-color: " << accent << "; box-shadow: inset 0 0 0 1px " << accent
      << "; }\n";
  css << "entry.error { border: 1px solid " << error << "; box-shadow: none; }\n";
  // The order type's pill: the themes have no on-surface-variant colour of
  // their own, so its text and icon take on-surface.
  css << ".pdv-type-badge { background-color: " << t.surfaceContainerHighest
      << "; border-radius: 4px; }\n";
  css << ".pdv-type-badge label, .pdv-type-badge image { color: " << t.onSurface << "; }\n";
  css << ".pdv-chip { background-color: " << t.chip << "; border-radius: 8px; padding: 0 8px; }\n";
  css << ".pdv-chip.selected { background-color: " << t.chipSelected << "; }\n";
  css << ".pdv-toast { border-radius: 8px; padding: 8px 16px; box-shadow: 0 2px 8px "
      << argbToCss(AppPalette::black, 50) << "; }\n";
  css << ".pdv-toast label { color: #FAFAFA; font-size: 14px; font-weight: 500; }\n";
  css << ".pdv-toast-success { background-color: " << hex(AppPalette::success) << "; }\n";
  css << ".pdv-toast-error { background-color: " << hex(AppPalette::error) << "; }\n";
  css << ".pdv-toast-warning { background-color: " << hex(AppPalette::warning) << "; }\n";
  css << ".pdv-toast-info { background-color: " << hex(AppPalette::neutralToast) << "; }\n";
  css << "button.pdv-toast-close { background: none; border: none; box-shadow: none; padding: "
         "4px; border-radius: 4px; color: "
      << argbToCss(0xFFFAFAFA, 70) << "; min-height: 0; min-width: 0; }\n";
  css << ".pdv-state-circle { border-radius: 9999px; background-color: "
      << argbToCss(AppPalette::accent, 8) << "; color: " << t.outline << "; }\n";
  css << ".pdv-error-circle { border-radius: 9999px; background-color: "
      << cssOf(AppColors::errorOverlay) << "; color: " << error << "; }\n";
  css << ".pdv-status-strip { border-radius: 8px; padding: 16px; }\n";
  css << "progressbar.pdv-install-progress trough { min-height: 6px; border-radius: 4px; "
         "background-color: "
      << argbToCss(AppPalette::accent, 10) << "; }\n";
  css << "progressbar.pdv-install-progress progress { min-height: 6px; border-radius: 4px; "
         "background-color: "
      << accent << "; }\n";
  css << "spinner.pdv-loading { color: " << accent << "; }\n";
  // The toolkit's own controls would keep its default blue: every place it
  // draws its highlight takes the accent instead, in both themes.
  const std::string accentDeep = hex(AppPalette::accentDark);
  css << "button.suggested-action { background-image: none; background-color: " << accent
      << "; border-color: " << accentDeep << "; color: #FFFFFF; text-shadow: none; box-shadow: "
      << "none; }\n";
  css << "button.suggested-action:hover { background-image: image("
      << argbToCss(AppPalette::white, 10) << "); }\n";
  css << "button.suggested-action:active, button.suggested-action:checked { background-image: "
         "none; background-color: "
      << accentDeep << "; }\n";
  css << "button.suggested-action:disabled { background-image: none; background-color: "
      << t.surfaceContainerHigh << "; border-color: " << t.outline << "; color: " << t.textSecondary
      << "; }\n";
  css << "switch:checked { background-image: none; background-color: " << accent
      << "; border-color: " << accentDeep << "; color: #FFFFFF; }\n";
  css << "check:checked, check:indeterminate, radio:checked, radio:indeterminate { "
         "background-image: none; background-color: "
      << accent << "; border-color: " << accentDeep << "; color: #FFFFFF; }\n";
  css << "scale highlight, scale trough highlight, levelbar block.filled { background-image: "
         "none; background-color: "
      << accent << "; border-color: " << accentDeep << "; }\n";
  css << "progressbar progress { background-image: none; background-color: " << accent
      << "; border-color: " << accentDeep << "; }\n";
  css << "spinbutton:focus, spinbutton entry:focus { border-color: " << accent << "; }\n";
  // The keyboard's focus ring: drawn by the toolkit only once the keyboard
  // is in use, on every control that takes the focus (buttons, chips,
  // switches, checks, rows, tap areas), in the accent in both themes; on a
  // control filled with the accent it is drawn inside in the text colour on
  // it. A field shows its focus by its own border (above).
  css << "*:focus { outline-style: solid; outline-width: 2px; outline-offset: 1px; "
         "-gtk-outline-radius: 8px; outline-color: "
      << accent << "; }\n";
  css << "button.pdv-filled:focus, button.suggested-action:focus, .pdv-toast button:focus { "
         "outline-color: #FFFFFF; outline-offset: -4px; -gtk-outline-radius: 6px; }\n";
  css << "entry:focus { outline-style: none; }\n";
  css << "*:selected, selection, entry selection, label selection, textview text selection { "
         "background-color: "
      << accent << "; color: #FFFFFF; }\n";
  return css.str();
}

}  // namespace pdv
