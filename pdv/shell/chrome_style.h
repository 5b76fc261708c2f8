#pragma once

#include <gtkmm.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "base/providers/providers.h"
#include "core/theme/app_palette.h"
#include "ui/theme/app_theme.h"

namespace pdv {

// The style sheet of the shell's chrome (sidebar, top bar, drawers, the
// store status panel), installed once per container above the theme's own
// and swapped with the theme mode. Colours that carry meaning are classes
// ("fg-success", "tone-open" …) so a view changes colour by class only.
class ChromeStyleSheet {
 public:
  explicit ChromeStyleSheet(ProviderContainer& container);
  ~ChromeStyleSheet();
  ChromeStyleSheet(const ChromeStyleSheet&) = delete;
  ChromeStyleSheet& operator=(const ChromeStyleSheet&) = delete;

  static std::string css(const ThemeData& theme);

 private:
  void apply();

  ProviderContainer& container_;
  Glib::RefPtr<Gtk::CssProvider> provider_;
  ProviderSubscriptionSet watches_;
};

// Makes sure the chrome's style sheet is installed for `container`.
void ensureChromeStyle(ProviderContainer& container);

// The class that paints text in a meaningful colour: "fg-success",
// "fg-warning", "fg-warning-deep", "fg-error", "fg-info", "fg-accent";
// "pdv-muted" for none and for colours without a class.
std::string foregroundClass(std::optional<Argb> color);
// The same colours as a tint class ("tint-success" …).
std::string tintClass(Argb color);

// A left-aligned managed label with the given style classes.
Gtk::Label* chromeLabel(const std::string& text, std::initializer_list<const char*> classes = {});

// Replaces every "fg-*"/"pdv-muted" class of `widget` with `cssClass`.
void setForegroundClass(Gtk::Widget& widget, const std::string& cssClass);
// Swaps the classes starting with `prefix` for `cssClass`.
void replaceClassWithPrefix(Gtk::Widget& widget, const std::string& prefix,
                            const std::string& cssClass);

}  // namespace pdv
