/*
 * Turns the current theme into one CSS text and installs it for the whole screen, so widgets get
 * their look from class names alone. ensureChromeStyle creates the sheet on first use, and the
 * sheet reloads itself when the watched theme mode changes. The helpers at the end translate a
 * colour into the fg- or tint- class that css() generates from the same table, and swap such
 * classes on a widget.
 */
#include "pdv/shell/chrome_style.h"

#include <sstream>

#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"

namespace pdv {

namespace {

struct NamedColor {
  const char* name;
  Argb color;
};

// Feeds both sides: css() writes an fg- and a tint- rule for each row, and colorName looks rows
// up, so a new row here is enough to give a colour its classes.
constexpr NamedColor kMeaningColors[] = {
    {"success", AppPalette::success},
    {"warning", AppPalette::warning},
    {"warning-deep", AppPalette::warningDeep},
    {"error", AppPalette::error},
    {"info", AppPalette::information},
    {"accent", AppPalette::accent},
    {"whatsapp", 0xFF25D366},
};

// Compares the whole value, alpha included, and the first match wins. Null means the colour has no
// class of its own.
const char* colorName(Argb color) {
  for (const auto& named : kMeaningColors) {
    if (named.color == color) {
      return named.name;
    }
  }
  return nullptr;
}

// Owned by the container: one style sheet however many chrome views exist.
const Provider<std::shared_ptr<ChromeStyleSheet>> chromeStyleSheetProvider{
    "chromeStyleSheetProvider",
    [](Ref& ref) { return std::make_shared<ChromeStyleSheet>(ref.container()); }};

}  // namespace

ChromeStyleSheet::ChromeStyleSheet(ProviderContainer& container)
    : container_(container),
      provider_(Gtk::CssProvider::create()),
      watches_(container, [this] { apply(); }) {
  if (auto screen = Gdk::Screen::get_default()) {
    // One step above application priority: where a sheet at that priority sets the same property,
    // this one wins, whatever the weight of the selectors.
    Gtk::StyleContext::add_provider_for_screen(screen, provider_,
                                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  }
  // Besides loading the first text, this call sets up the watch on the theme mode; later changes
  // come back to apply() through it.
  apply();
}

// The screen holds its own reference to the provider, so without the removal the rules would stay
// in force after this object is gone.
ChromeStyleSheet::~ChromeStyleSheet() {
  if (auto screen = Gdk::Screen::get_default()) {
    Gtk::StyleContext::remove_provider_for_screen(screen, provider_);
  }
}

// Loading replaces the provider's previous text, so no rule of the former theme lingers and css()
// has to return the complete sheet each time.
void ChromeStyleSheet::apply() {
  const ThemeMode mode = watches_.watch(themeModeProvider);
  const bool dark = brightnessOf(mode) == Brightness::dark;
  provider_->load_from_data(css(dark ? AppTheme::dark() : AppTheme::light()));
}

// Within this text the heavier selector wins and, between equals, the later one. Several rules
// below rely on that, so their order matters.
std::string ChromeStyleSheet::css(const ThemeData& t) {
  const std::string accent = argbToCss(AppPalette::accent);
  std::ostringstream css;
  for (const auto& named : kMeaningColors) {
    // Labels and images inside the widget are named too: a colour merely inherited from the parent
    // would lose to any rule that addresses the label or image itself.
    css << ".fg-" << named.name << ", .fg-" << named.name << " label, .fg-" << named.name
        << " image { color: " << argbToCss(named.color) << "; }\n";
    css << ".tint-" << named.name << " { background-color: " << argbToCss(named.color, 10)
        << "; }\n";
  }
  // The drawer's entries dim their labels; a label with a meaning colour
  // (the store status subtitle) keeps it.
  for (const auto& named : kMeaningColors) {
    // Two classes and an element outweigh the one class and element of the dimming rule, which
    // therefore does not win by coming later.
    css << ".pdv-sidebar-entry label.fg-" << named.name << " { color: " << argbToCss(named.color)
        << "; }\n";
  }
  css << ".tone-open { background-color: " << argbToCss(AppPalette::success, 12) << "; }\n";
  css << ".tone-mixed { background-color: " << argbToCss(AppPalette::warning, 12) << "; }\n";
  css << ".tone-closed { background-color: " << argbToCss(AppPalette::error, 12) << "; }\n";
  // Sidebar.
  css << ".pdv-sidebar { background-color: " << t.surface << "; border-right: 1px solid "
      << t.divider << "; }\n";
  // Clears what the desktop theme draws on buttons; a background image left in place would cover
  // the hover and current colours set below.
  css << ".pdv-sidebar-tile, .pdv-sidebar-entry { background-image: none; background-color: "
         "transparent; border: none; box-shadow: none; border-radius: 8px; padding: 0; "
         "transition: background-color 150ms ease-out; }\n";
  css << ".pdv-sidebar-tile image, .pdv-sidebar-entry image, .pdv-sidebar-entry label, "
         ".pdv-sidebar-tile #inbox-glyph, .pdv-sidebar-entry #inbox-glyph { color: "
      << "alpha(" << t.onSurface << ", 0.7); transition: color 150ms ease-out; }\n";
  css << ".pdv-sidebar-tile:hover, .pdv-sidebar-entry:hover { background-color: "
      << argbToCss(AppPalette::accent, 8) << "; }\n";
  // Weighs the same as the hover rule and follows it, so the current section keeps its stronger
  // tint under the pointer.
  css << ".pdv-sidebar-tile.current, .pdv-sidebar-entry.current { background-color: "
      << argbToCss(AppPalette::accent, 15) << "; }\n";
  css << ".pdv-sidebar-tile.current image, .pdv-sidebar-entry.current image, "
         ".pdv-sidebar-entry.current label { color: "
      << accent << "; }\n";
  // Focused from the keyboard: a ring in the accent colour, inside the tile.
  css << ".pdv-sidebar-tile:focus, .pdv-sidebar-entry:focus { outline-color: " << accent
      << "; outline-style: solid; outline-width: 2px; outline-offset: -2px; "
         "-gtk-outline-radius: 8px; }\n";
  css << ".pdv-sidebar-entry label { font-weight: 500; }\n";
  css << ".pdv-sidebar-entry.current label { font-weight: 600; }\n";
  css << ".pdv-sidebar-bar { background-color: " << accent << "; border-radius: 2px; }\n";
  css << ".pdv-sidebar-drawer { background-color: " << t.surface << "; }\n";
  // A radius far larger than the widget is scaled down to fit, which gives a circle for a square
  // widget and rounded ends for a wider one.
  css << ".pdv-avatar { background-color: " << accent
      << "; border-radius: 9999px; color: #FFFFFF; font-weight: 700; font-size: 13px; }\n";
  // Equal in weight to the entry label rule above and placed after it, so the initials stay white
  // inside a drawer entry that is not current.
  css << ".pdv-avatar label { color: #FFFFFF; }\n";
  css << ".pdv-badge { background-color: " << argbToCss(AppPalette::error)
      << "; color: #FFFFFF; border-radius: 9999px; font-size: 10px; font-weight: 700; "
         "padding: 0 4px; min-width: 10px; }\n";
  css << ".pdv-status-dot-border { border-radius: 9999px; }\n";
  // Top bar.
  css << ".pdv-app-top-bar { background-color: " << t.topBar << "; color: " << t.onTopBar
      << "; border-bottom: 1px solid " << t.divider << "; }\n";
  // The zero min-height lifts the theme's minimum for buttons, which could otherwise make the pill
  // taller than its content and padding.
  css << "button.pdv-indicator { background-image: none; background-color: transparent; "
         "border: none; box-shadow: none; border-radius: 9999px; padding: 4px 10px; "
         "min-height: 0; }\n";
  css << "button.pdv-indicator:hover { background-color: " << argbToCss(AppPalette::accent, 8)
      << "; }\n";
  // The plain tone classes above weigh less than the transparent background of
  // button.pdv-indicator, so the tones are repeated here with a heavier selector. Coming after the
  // hover rule of equal weight, they also keep their colour under the pointer.
  css << "button.pdv-indicator.tone-open { background-color: " << argbToCss(AppPalette::success, 12)
      << "; }\n";
  css << "button.pdv-indicator.tone-mixed { background-color: "
      << argbToCss(AppPalette::warning, 12) << "; }\n";
  css << "button.pdv-indicator.tone-closed { background-color: " << argbToCss(AppPalette::error, 12)
      << "; }\n";
  css << ".pdv-count-badge { border-radius: 9999px; padding: 0 6px; font-size: 11px; "
         "font-weight: 700; }\n";
  // Drawer and status sheet.
  css << ".pdv-drawer-barrier { background-color: rgba(0,0,0,0.54); }\n";
  css << ".pdv-drawer-panel { background-color: " << t.surface
      << "; box-shadow: -4px 0 16px rgba(0,0,0,0.25); }\n";
  css << ".pdv-sheet-section-title { font-size: 11px; font-weight: 600; letter-spacing: 1.5px; "
         "color: "
      << t.outline << "; }\n";
  css << ".pdv-muted-text { color: " << t.outline << "; }\n";
  css << ".pdv-counter { border: 1px solid " << t.divider
      << "; border-radius: 8px; padding: 8px 4px; }\n";
  // Tabular figures give all digits the same width, so the number does not shift sideways as it
  // changes.
  css << ".pdv-counter-number { font-weight: 700; font-size: 18px; font-feature-settings: "
         "\"tnum\"; }\n";
  css << ".pdv-pending-row { border: 1px solid " << t.divider
      << "; border-radius: 8px; padding: 6px 8px; }\n";
  css << ".pdv-pending-row.failed { background-color: " << argbToCss(AppPalette::error, 8)
      << "; border-color: " << argbToCss(AppPalette::error, 60) << "; }\n";
  // Sets the shape only; the colour comes from the failed or waiting class, and with neither the
  // bar gets no background from this sheet.
  css << ".pdv-pending-bar { min-width: 3px; border-radius: 2px; }\n";
  css << ".pdv-pending-bar.failed { background-color: " << argbToCss(AppPalette::error) << "; }\n";
  css << ".pdv-pending-bar.waiting { background-color: " << argbToCss(AppPalette::warning)
      << "; }\n";
  css << ".pdv-auth-banner { background-color: " << argbToCss(AppPalette::error, 10)
      << "; border: 1px solid " << argbToCss(AppPalette::error)
      << "; border-radius: 8px; padding: 10px; }\n";
  // Store status panel.
  css << ".pdv-notice { border-radius: 8px; padding: 12px; }\n";
  css << ".pdv-notice.warning { background-color: " << argbToCss(AppPalette::warning, 15)
      << "; }\n";
  css << ".pdv-notice.error { background-color: " << argbToCss(AppPalette::error, 10) << "; }\n";
  css << ".pdv-leg-card { background-color: " << t.card << "; border: 1px solid " << t.cardBorder
      << "; border-radius: 12px; padding: 12px; }\n";
  css << ".pdv-segments { border: 1px solid " << t.divider
      << "; border-radius: 9999px; padding: 2px; }\n";
  css << "button.pdv-segment { background-image: none; background-color: transparent; border: "
         "none; box-shadow: none; border-radius: 9999px; padding: 4px 8px; transition: "
         "background-color 200ms ease-out; }\n";
  css << "button.pdv-segment image, button.pdv-segment label { color: alpha(" << t.onSurface
      << ", 0.55); }\n";
  css << "button.pdv-segment.selected { background-color: " << accent << "; }\n";
  css << "button.pdv-segment.selected image, button.pdv-segment.selected label { color: "
         "#FFFFFF; }\n";
  return css.str();
}

// The read is made for its side effect: the first one builds the sheet, which installs itself on
// the screen. The container keeps the sheet, so the result can be dropped.
void ensureChromeStyle(ProviderContainer& container) {
  (void)container.read(chromeStyleSheetProvider);
}

// The label is managed and has to be packed by the caller. The text starts at the left edge even
// when the label is given more width than it needs.
Gtk::Label* chromeLabel(const std::string& text, std::initializer_list<const char*> classes) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  for (const char* cssClass : classes) {
    label->get_style_context()->add_class(cssClass);
  }
  return label;
}

// AppPalette::success gives "fg-success"; no colour, or one outside the table, gives "pdv-muted",
// so the result is never empty.
std::string foregroundClass(std::optional<Argb> color) {
  if (!color) {
    return "pdv-muted";
  }
  const char* name = colorName(*color);
  return name != nullptr ? std::string("fg-") + name : std::string("pdv-muted");
}

// Unlike foregroundClass this has no fallback: a colour outside the table gives an empty string,
// which replaceClassWithPrefix takes as removing the old class without adding one.
std::string tintClass(Argb color) {
  const char* name = colorName(color);
  return name != nullptr ? std::string("tint-") + name : std::string();
}

// Leaves at most one class of a family on the widget. With "fg-error" and "title-large" present,
// prefix "fg-" and class "fg-success", the result is "title-large" and "fg-success". The prefix
// must not be empty, since every class starts with an empty one and all would be removed.
// list_classes returns its own list, so removing during the loop does not disturb it.
void replaceClassWithPrefix(Gtk::Widget& widget, const std::string& prefix,
                            const std::string& cssClass) {
  auto context = widget.get_style_context();
  for (const auto& existing : context->list_classes()) {
    if (existing.raw().starts_with(prefix)) {
      context->remove_class(existing);
    }
  }
  if (!cssClass.empty()) {
    context->add_class(cssClass);
  }
}

// "pdv-muted" does not start with "fg-", so the prefix pass would leave it beside the new colour.
// It goes first, because cssClass may itself be "pdv-muted" and is then added back.
void setForegroundClass(Gtk::Widget& widget, const std::string& cssClass) {
  auto context = widget.get_style_context();
  context->remove_class("pdv-muted");
  replaceClassWithPrefix(widget, "fg-", cssClass);
}

}  // namespace pdv
