#pragma once

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

enum class ThemeMode { system = 0, light = 1, dark = 2 };

// The operator's choice of theme, stored as its index under "theme_mode".
// Light until the stored value has been read (not the system theme).
class ThemeModeNotifier : public Notifier<ThemeMode> {
 public:
  static constexpr const char* kPreferenceKey = "theme_mode";

  ThemeMode build(Ref& ref) override;
  // Publishes at once, then stores the index; a failed write puts the
  // previous mode back and fails the call.
  Task<void> setThemeMode(ThemeMode mode);
  // Dark from system or light; light from dark.
  Task<void> toggleTheme();
  // The desktop changed its light or dark preference: in the system mode
  // everything that draws by the mode is told again, so it takes the
  // desktop's new look; the stored mode does not change.
  void desktopPreferenceChanged();

 private:
  static Task<void> loadStored(ThemeModeNotifier* self, AliveToken::Guard alive);
};

inline const NotifierProvider<ThemeModeNotifier> themeModeProvider{"themeModeProvider"};

// The low-end flag: read from the performance configuration at the first
// read, changed only by setEnabled (which rewrites the file).
class LowEndModeNotifier : public Notifier<bool> {
 public:
  bool build(Ref& ref) override;
  // Publishes at once, then rewrites the file; a failed write puts the
  // previous flag back and fails the call.
  Task<void> setEnabled(bool enabled);
};

inline const NotifierProvider<LowEndModeNotifier> lowEndModeProvider{"lowEndModeProvider"};

}  // namespace pdv
