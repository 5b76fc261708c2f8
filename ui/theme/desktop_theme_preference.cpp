/*
 * Combines three desktop sources into one dark-or-not answer and signals only when that answer
 * flips. Change handlers on GTK's settings and on the desktop's interface settings lead to one
 * comparison with the last answer. The application writes to a property that is also one of the
 * sources, so a flag raised around each write keeps its own value out of the remembered desktop
 * one.
 */
#include "ui/theme/desktop_theme_preference.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pdv {

namespace {

constexpr const char* kInterfaceSchema = "org.gnome.desktop.interface";
constexpr const char* kColorSchemeKey = "color-scheme";

// The desktop's interface settings, when this machine knows their schema
// and it has the colour scheme key (older desktops have neither).
Glib::RefPtr<Gio::Settings> interfaceSettings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (source == nullptr) {
    return {};
  }
  // TRUE also searches the parent sources. The result is a reference owned here, released once the
  // key has been checked.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kInterfaceSchema, TRUE);
  if (schema == nullptr) {
    return {};
  }
  const bool hasKey = g_settings_schema_has_key(schema, kColorSchemeKey);
  g_settings_schema_unref(schema);
  if (!hasKey) {
    return {};
  }
  // GIO aborts the process on an unknown schema or key, hence the checks above.
  return Gio::Settings::create(kInterfaceSchema);
}

// Ignores case: "Adwaita-dark" and "Adwaita:dark" match, "Arc-Darker" does not, nor does a bare
// "-dark".
bool darkThemeName(const Glib::ustring& name) {
  std::string lower = name.raw();
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string suffix = "-dark";
  return lower.find(":dark") != std::string::npos ||
         (lower.size() > suffix.size() &&
          lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0);
}

}  // namespace

DesktopThemePreference& DesktopThemePreference::instance() {
  // Never deleted, so the handlers that capture this stay valid until the process ends.
  static DesktopThemePreference* preference = new DesktopThemePreference();
  return *preference;
}

DesktopThemePreference::DesktopThemePreference()
    : settings_(Gtk::Settings::get_default()), interface_(interfaceSettings()) {
  if (settings_) {
    desktopPreferDark_ = settings_->property_gtk_application_prefer_dark_theme().get_value();
    settings_->property_gtk_application_prefer_dark_theme().signal_changed().connect([this] {
      if (writing_) {
        return;
      }
      desktopPreferDark_ = settings_->property_gtk_application_prefer_dark_theme().get_value();
      changedIfNeeded();
    });
    settings_->property_gtk_theme_name().signal_changed().connect([this] { changedIfNeeded(); });
  }
  if (interface_) {
    interface_->signal_changed(kColorSchemeKey).connect(
        [this](const Glib::ustring&) { changedIfNeeded(); });
  }
  // Taken last, from the sources read above, so the first signal needs a real change.
  last_ = prefersDark();
}

bool DesktopThemePreference::prefersDark() const {
  if (interface_ && interface_->get_string(kColorSchemeKey) == "prefer-dark") {
    return true;
  }
  if (settings_ && darkThemeName(settings_->property_gtk_theme_name().get_value())) {
    return true;
  }
  return desktopPreferDark_;
}

void DesktopThemePreference::setApplicationDark(bool dark) {
  writePreferDark(dark);
}

void DesktopThemePreference::restoreDesktop() {
  writePreferDark(desktopPreferDark_);
}

void DesktopThemePreference::writePreferDark(bool dark) {
  if (!settings_ || settings_->property_gtk_application_prefer_dark_theme().get_value() == dark) {
    return;
  }
  // The change handler runs inside set_value, so the flag must be up before the write and down
  // after it.
  writing_ = true;
  settings_->property_gtk_application_prefer_dark_theme().set_value(dark);
  writing_ = false;
}

void DesktopThemePreference::changedIfNeeded() {
  const bool now = prefersDark();
  if (now == last_) {
    return;
  }
  // Stored before emitting, so a listener that leads back here finds nothing new.
  last_ = now;
  changed_.emit();
}

}  // namespace pdv
