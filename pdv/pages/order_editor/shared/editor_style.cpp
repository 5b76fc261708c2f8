/*
 * Builds the order editor's stylesheet and keeps it applied to the screen, and makes the small
 * labels and icon buttons that use it. ensureEditorStyle reads editorCssProvider, which registers
 * a GTK CSS provider and fills it with editorCss for the current theme mode. From then on a
 * listener on themeModeProvider regenerates the whole text whenever the mode changes, so widgets
 * restyle without being rebuilt. editorCss itself holds no state and joins its own rules with
 * those for checkout, selection and order details.
 */
#include "pdv/pages/order_editor/shared/editor_style.h"

#include <sstream>

#include "core/theme/app_palette.h"
#include "pdv/pages/order_editor/checkout/checkout_style.h"
#include "pdv/pages/order_editor/details/order_details_style.h"
#include "pdv/pages/order_editor/selection/selection_style.h"
#include "pdv/shell/chrome_style.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// Text and tint of the modality tag both derive from this one colour, so they stay in step.
constexpr Argb kAmber = AppPalette::warningDeep;

// The provider's CSS follows the theme mode for as long as the container
// keeps it.
struct EditorCss {
  Glib::RefPtr<Gtk::CssProvider> provider = Gtk::CssProvider::create();

  // Loading replaces all the CSS the provider held before, so each call must supply the complete
  // sheet. The provider object stays the same and needs no new registration on the screen.
  void load(ThemeMode mode) {
    const bool dark = brightnessOf(mode) == Brightness::dark;
    provider->load_from_data(editorCss(dark ? AppTheme::dark() : AppTheme::light()));
  }
};

// The work happens as a side effect of the first read. Later reads get the value the container
// keeps, so the sheet is not added to the screen again for each editor that opens.
const Provider<std::shared_ptr<EditorCss>> editorCssProvider{
    "editorCssProvider", [](Ref& ref) {
      auto css = std::make_shared<EditorCss>();
      if (auto screen = Gdk::Screen::get_default()) {
        // Without a display there is no default screen and this step is skipped. GTK lets the
        // higher priority win before it compares selectors, so at +2 these rules override those
        // registered at the plain application priority.
        Gtk::StyleContext::add_provider_for_screen(screen, css->provider,
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
      }
      // The listener below gets a plain pointer, valid while the container holds the returned
      // shared_ptr. Capturing css instead would make the listener itself keep the object alive.
      EditorCss* raw = css.get();
      raw->load(ref.read(themeModeProvider));
      // The line before loads the current mode; this one covers the changes that come after it.
      ref.listen(themeModeProvider, [raw](const ThemeMode& mode) { raw->load(mode); });
      // The callback holds its own reference to the GTK provider, so it can still take the sheet
      // off the screen if the EditorCss has already been released.
      ref.onDispose([provider = css->provider] {
        if (auto screen = Gdk::Screen::get_default()) {
          Gtk::StyleContext::remove_provider_for_screen(screen, provider);
        }
      });
      return css;
    }};

}  // namespace

// Each rule is streamed as text with the theme's colours already filled in, so the result fits one
// theme only and has to be built again for the other.
std::string editorCss(const ThemeData& t) {
  const std::string accent = argbToCss(AppPalette::accent);
  const std::string success = argbToCss(AppPalette::success);
  const std::string info = argbToCss(AppPalette::information);
  const std::string amber = argbToCss(kAmber);
  std::ostringstream css;
  // Tab strip.
  css << ".pdv-tab-chip { padding: 6px 10px; border-radius: 8px 8px 0 0; "
         "border-bottom: 2px solid transparent; color: "
      << t.textSecondary << "; }\n";
  // The base rule reserves a transparent 2px bottom border, so activating a chip only colours it
  // and the strip keeps its height.
  css << ".pdv-tab-chip.active { background-color: " << t.surfaceContainerHigh
      << "; border-bottom: 2px solid " << accent << "; color: " << t.onSurface << "; }\n";
  css << ".pdv-tab-chip.inactive { opacity: 0.55; }\n";
  css << ".pdv-tab-chip button { padding: 0; min-height: 0; min-width: 0; }\n";
  css << ".pdv-tab-chip .pdv-chip-title { font-size: 13px; font-weight: 600; }\n";
  css << ".pdv-tab-chip.active .pdv-chip-title { font-weight: 700; }\n";
  css << ".pdv-tab-chip .pdv-chip-new { font-size: 14px; font-weight: 500; }\n";
  css << ".pdv-tab-chip.active .pdv-chip-new { font-weight: 700; }\n";
  // Opacities multiply down the widget tree: in an inactive chip the subtitle shows at 0.55 x 0.5,
  // about 0.28, and in an active one at 0.5.
  css << ".pdv-tab-chip .pdv-chip-subtitle { font-size: 11px; opacity: 0.5; }\n";
  css << ".pdv-new-tab { padding: 0; font-weight: 600; color: " << t.textSecondary << "; }\n";
  // Side panels.
  css << ".pdv-slot-scaffold { background-color: " << t.pageBackground
      << "; border-radius: 16px 0 0 16px; color: " << t.textPrimary << "; }\n";
  css << ".pdv-panel-header { padding: 16px; border-bottom: 1px solid " << t.divider << "; }\n";
  css << ".pdv-slot-tile { background-color: " << t.surfaceContainer
      << "; border-radius: 12px; padding: 12px; }\n";
  // A radius far beyond the box is scaled down to fit, so 9999px means fully rounded: a circle at
  // 28 by 28, and a pill once a longer number widens the badge.
  css << ".pdv-slot-badge { background-color: " << accent
      << "; color: #FFFFFF; border-radius: 9999px; min-width: 28px; min-height: 28px; "
         "font-weight: 700; }\n";
  css << ".pdv-slot-pick { color: " << accent << "; }\n";
  // Banners.
  css << ".pdv-remote-banner { background-color: " << cssOf(AppColors::infoOverlay)
      << "; color: " << info << "; border-radius: 8px; padding: 8px 12px; }\n";
  css << ".pdv-remote-banner label, .pdv-remote-banner image { color: " << info << "; }\n";
  // Naming the element as well as the class makes the selector outrank rules that give the class
  // alone. Dropping background-image is needed for the tint to show over a theme's button
  // gradient. The literal colour is the same in both modes.
  css << "button.pdv-inbox-chip { background-image: none; background-color: "
      << argbToCss(0xFF25D366, 12) << "; border: 1px solid " << argbToCss(0xFF25D366, 40)
      << "; border-radius: 9999px; padding: 4px 12px; color: " << t.textPrimary << "; }\n";
  css << ".pdv-current-items { background-color: " << t.surfaceContainer
      << "; border-radius: 12px; padding: 12px; }\n";
  // Catalog.
  css << "button.pdv-category-chip { background-image: none; background-color: " << t.surface
      << "; border: 1px solid " << argbToCss(AppPalette::mutedText, 30)
      << "; border-radius: 9999px; padding: 6px 14px; color: " << t.textPrimary
      << "; box-shadow: none; }\n";
  css << "button.pdv-category-chip.selected { background-color: " << accent
      << "; border-color: " << accent << "; color: #FFFFFF; }\n";
  css << "button.pdv-category-chip.selected label { font-weight: 700; }\n";
  css << "entry.pdv-search-field { padding: 8px; border-radius: 8px; border: 1px solid "
      << t.divider << "; }\n";
  css << ".pdv-product-card { background-color: " << t.card << "; border: 1px solid "
      << t.cardBorder << "; border-radius: 12px; }\n";
  css << ".pdv-product-card:hover { border-color: " << argbToCss(AppPalette::accent, 40) << "; }\n";
  css << ".pdv-card-placeholder { background-image: linear-gradient(to bottom right, "
      << t.surfaceContainerHighest << ", " << t.surfaceContainerHigh << "); color: " << t.outline
      << "; }\n";
  css << ".pdv-card-placeholder image { opacity: 0.5; }\n";
  css << ".pdv-price { color: " << accent << "; font-size: 16px; font-weight: 700; }\n";
  // A complete rule, not an addition to pdv-price. With both classes on one label this would win,
  // being later at equal weight.
  css << ".pdv-price-discounted { color: " << success << "; font-size: 16px; font-weight: 700; }\n";
  css << ".pdv-discount-badge { color: " << success
      << "; background-color: " << argbToCss(AppPalette::success, 15)
      << "; border-radius: 4px; padding: 0 4px; font-size: 11px; font-weight: 700; }\n";
  css << ".pdv-modality-tag { color: " << amber << "; background-color: " << argbToCss(kAmber, 15)
      << "; border-radius: 4px; padding: 1px 4px; font-size: 11px; font-weight: 700; }\n";
  css << "button.pdv-detail-button { background-image: none; background-color: " << accent
      << "; color: #FFFFFF; border: none; border-radius: 9999px; min-width: 32px; "
         "min-height: 32px; padding: 0; box-shadow: none; }\n";
  // Configurators.
  css << ".pdv-config-row { background-image: none; background-color: " << t.surfaceContainer
      << "; border: 1px solid transparent; border-radius: 8px; padding: 8px 12px; }\n";
  // Fill and border are the accent at two strengths. The border was already there as 1px
  // transparent, so the row does not grow when chosen.
  css << ".pdv-config-row.chosen { background-color: " << argbToCss(AppPalette::accent, 18)
      << "; border-color: " << argbToCss(AppPalette::accent, 45) << "; }\n";
  css << ".pdv-config-row:disabled { opacity: 0.45; }\n";
  css << ".pdv-pill-row { background-color: " << t.surfaceContainer
      << "; border-radius: 9999px; padding: 4px; }\n";
  css << "button.pdv-pill { border-radius: 9999px; background-color: transparent; }\n";
  css << "button.pdv-pill.chosen { background-color: " << accent << "; color: #FFFFFF; }\n";
  // White is set on the label itself because a theme rule that matches the label directly would
  // beat the colour it inherits from the button.
  css << "button.pdv-pill.chosen label { color: #FFFFFF; font-weight: 700; }\n";
  css << ".pdv-notice-banner { background-color: " << t.primaryContainer
      << "; border-radius: 4px; padding: 8px 12px; }\n";
  css << ".pdv-semibold { font-weight: 600; }\n";
  css << ".pdv-quantity-box { background-color: " << t.surfaceContainer
      << "; border-radius: 8px; }\n";
  css << "button.pdv-configurator-main { background-image: none; background-color: " << accent
      << "; color: #FFFFFF; border: none; border-radius: 12px; padding: 12px 16px; "
         "font-weight: 700; }\n";
  css << "button.pdv-configurator-main label { color: #FFFFFF; }\n";
  css << "button.pdv-configurator-main:disabled { opacity: 0.45; }\n";
  // A label with this class also matches the white label rule above. Two classes and an element
  // outrank one class and two elements, so the discount keeps its own colour.
  css << "button.pdv-configurator-main .pdv-button-discount { color: #BBF7D0; }\n";
  // Combo configurator.
  css << ".pdv-combo-count { color: " << t.outline << "; font-weight: 700; }\n";
  css << ".pdv-combo-count.complete { color: " << accent << "; }\n";
  css << ".pdv-combo-summary { background-color: " << argbToCss(AppPalette::accent, 12)
      << "; border-radius: 8px; padding: 8px 12px; }\n";
  // Border plus padding is 1 + 8 = 9px vertically and 1 + 12 = 13px horizontally on each side; the
  // chosen rule has to add up to the same, 2 + 7 and 2 + 11.
  css << "button.pdv-path-chip { background-image: none; background-color: " << t.surfaceContainer
      << "; border: 1px solid " << t.divider << "; border-radius: 8px; padding: 8px 12px; }\n";
  // The wider border of the chosen chip comes out of its padding, so the
  // chips do not move when one is chosen.
  css << "button.pdv-path-chip.chosen { border: 2px solid " << accent
      << "; padding: 7px 11px; background-color: " << argbToCss(AppPalette::accent, 12) << "; }\n";
  css << ".pdv-combo-warning, .pdv-combo-warning image { color: " << argbToCss(AppPalette::error)
      << "; font-weight: 600; }\n";
  css << ".pdv-combo-thumb { border-radius: 8px; }\n";
  css << ".pdv-combo-extra { color: " << accent << "; font-size: 12px; font-weight: 600; }\n";
  // In GTK a disabled parent disables its children too. A button in a disabled row therefore fades
  // twice, 0.45 x 0.35, about 0.16, while one disabled alone in an active row shows at 0.35.
  css << ".pdv-config-row button:disabled { opacity: 0.35; }\n";
  css << ".pdv-section-title { font-size: 16px; font-weight: 700; color: " << t.onSurface
      << "; }\n";
  css << ".pdv-cart-bar { background-color: " << t.surfaceContainer
      << "; border-radius: 12px 12px 0 0; padding: 12px 16px; }\n";
  css << ".pdv-cart-bar.filled .pdv-cart-icon, .pdv-cart-bar.filled .pdv-cart-total { color: "
      << accent << "; }\n";
  css << ".pdv-cart-bar.filled .pdv-cart-count { color: " << t.onSurface << "; }\n";
  css << ".pdv-cart-bar.empty label, .pdv-cart-bar.empty image { color: " << t.outline << "; }\n";
  css << ".pdv-cart-column { background-color: " << t.surface << "; border-left: 1px solid "
      << t.divider << "; padding: 16px; }\n";
  // Cart cards and the line dialogs.
  const std::string danger = argbToCss(AppPalette::error);
  css << ".pdv-cart-card { background-color: " << t.surfaceContainer
      << "; border-radius: 12px; padding: 8px; }\n";
  css << ".pdv-cart-accent { color: " << accent << "; }\n";
  css << ".pdv-cart-success { color: " << success << "; }\n";
  css << ".pdv-cart-danger, .pdv-cart-danger label, .pdv-cart-danger image { color: " << danger
      << "; }\n";
  css << ".pdv-cart-fee { color: " << argbToCss(AppPalette::warning) << "; }\n";
  css << ".pdv-cart-campaign-chip { color: " << success
      << "; background-color: " << argbToCss(AppPalette::success, 15)
      << "; border-radius: 4px; padding: 0 4px; font-size: 11px; font-weight: 700; }\n";
  css << ".pdv-cart-square { min-width: 32px; min-height: 28px; padding: 0; border-radius: 6px; "
         "background-color: "
      << t.surfaceContainerHigh << "; }\n";
  css << ".pdv-cart-square.discounted { color: " << success
      << "; background-color: " << argbToCss(AppPalette::success, 15) << "; }\n";
  css << ".pdv-cart-stepper { border: 1px solid " << t.divider << "; border-radius: 6px; }\n";
  css << ".pdv-cart-stepper button { min-height: 28px; min-width: 28px; padding: 0; }\n";
  css << ".pdv-cart-qty { font-weight: 700; }\n";
  // The zero min-height lifts the minimum a desktop theme gives buttons, letting the small text
  // and 2px padding decide the height.
  css << ".pdv-cart-split { color: " << accent << "; border: 1px solid " << accent
      << "; border-radius: 6px; padding: 2px 6px; font-size: 11px; font-weight: 600; "
         "min-height: 0; }\n";
  css << ".pdv-cart-placeholder { border-radius: 8px; color: " << t.outline
      << "; background-image: linear-gradient(135deg, " << t.surfaceContainerHigh << ", "
      << t.surfaceContainer << "); }\n";
  css << ".pdv-dashed-line { color: " << t.outline << "; }\n";
  css << ".pdv-cart-checkout { background-color: " << t.surface << "; border-radius: 16px; }\n";
  // The text nodes inside are rounded like the embedded frame, both 4px, so their square
  // background corners do not cover its border.
  css << ".pdv-observation-embedded textview, .pdv-observation-embedded text { border-radius: 4px; "
         "}\n";
  css << ".pdv-observation-embedded, .pdv-observation-standalone { border: 1px solid " << t.divider
      << "; }\n";
  css << ".pdv-observation-embedded { border-radius: 4px; }\n";
  css << ".pdv-observation-standalone { border-radius: 12px; }\n";
  css << ".pdv-cart-dialog-icon { background-color: " << argbToCss(AppPalette::accent, 15)
      << "; border-radius: 8px; padding: 8px; }\n";
  css << ".pdv-cart-line-tile { background-color: " << t.surfaceContainer
      << "; border-radius: 8px; padding: 8px 16px; }\n";
  css << ".pdv-cart-field { border: 1px solid " << t.outline
      << "; border-radius: 8px; padding: 4px 10px; }\n";
  css << ".pdv-cart-qty-entry { font-size: 28px; font-weight: 700; }\n";
  css << ".pdv-cart-preview { background-color: " << t.surfaceContainer
      << "; border-radius: 8px; padding: 16px; border: 1px solid transparent; "
         "transition: all 150ms ease-out; }\n";
  // The border keeps the base rule's 1px width, so becoming valid only changes colours, and those
  // fade over the 150 ms set there.
  css << ".pdv-cart-preview.valid { background-color: " << argbToCss(AppPalette::success, 8)
      << "; border: 1px solid " << argbToCss(AppPalette::success, 30) << "; }\n";
  css << ".pdv-catalog-popup { background-color: " << t.surface << "; border: 1px solid "
      << t.divider << "; border-radius: 12px; }\n";
  css << ".pdv-sheet { background-color: " << t.surface << "; border-radius: 16px 16px 0 0; }\n";
  // Same 40 by 4 size as the sheet's code requests for its handle; a 2px radius is half the height
  // and rounds the ends fully.
  css << ".pdv-sheet-handle { background-color: " << t.outline
      << "; border-radius: 2px; min-width: 40px; min-height: 4px; }\n";
  // The three parts come last, so where one of their selectors ties in weight with a rule above,
  // theirs wins. The same holds among the three, in this order.
  css << checkoutCss(t);
  css << selectionCss(t);
  css << orderDetailsCss(t);
  return css.str();
}

// Can be called each time an editor screen is built. The value read is dropped on purpose: reading
// is what creates and registers the sheet.
void ensureEditorStyle(ProviderContainer& container) {
  ensureChromeStyle(container);
  container.read(editorCssProvider);
}

// The label is managed, so the caller has to put it in a container that will own it. The text is
// shown literally, not parsed as markup, and the class list may be empty.
Gtk::Label* editorLabel(const std::string& text, std::initializer_list<const char*> classes) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  for (const char* cssClass : classes) {
    label->get_style_context()->add_class(cssClass);
  }
  return label;
}

Gtk::Button* editorIconButton(const std::string& iconName, const std::string& tooltip,
                              int pixelSize) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  // A pixel size overrides the named icon size given the line before, so pixelSize alone decides
  // how large the icon is drawn.
  image->set_pixel_size(pixelSize);
  button->set_image(*image);
  setIconTooltip(*button, tooltip);
  button->set_relief(Gtk::RELIEF_NONE);
  button->get_style_context()->add_class("pdv-icon-button");
  return button;
}

}  // namespace pdv
