#pragma once

#include <gtkmm.h>

namespace pdv {

// Whether the desktop asks applications for a dark look, and when it
// changes its mind. The desktop says so in three places, any of which
// counts:
// - the "color-scheme" key of org.gnome.desktop.interface ("prefer-dark"),
//   which the desktop's appearance settings write;
// - a toolkit theme whose name ends in "-dark" (XSETTINGS' Net/ThemeName);
// - GTK's "gtk-application-prefer-dark-theme" as the desktop set it
//   (settings.ini).
// The application itself writes that last property while it shows its dark
// theme, so GTK draws its own widgets (drop-downs, lists, radio buttons) in
// their dark variant; the desktop's own value is taken before the first
// such write, and writes made here are not taken for the desktop's.
class DesktopThemePreference {
 public:
  // The one instance of the process, created on first use.
  static DesktopThemePreference& instance();

  bool prefersDark() const;

  // Asks GTK for its dark variant (true) or for whatever the desktop asked
  // for (false).
  void setApplicationDark(bool dark);
  // Gives the property back to the desktop's own value.
  void restoreDesktop();

  // Emitted when the desktop's preference changes while the program runs.
  sigc::signal<void>& signalChanged() { return changed_; }

  DesktopThemePreference(const DesktopThemePreference&) = delete;
  DesktopThemePreference& operator=(const DesktopThemePreference&) = delete;

 private:
  DesktopThemePreference();
  void changedIfNeeded();
  void writePreferDark(bool dark);

  Glib::RefPtr<Gtk::Settings> settings_;
  Glib::RefPtr<Gio::Settings> interface_;
  bool desktopPreferDark_ = false;
  bool writing_ = false;
  bool last_ = false;
  sigc::signal<void> changed_;
};

}  // namespace pdv
