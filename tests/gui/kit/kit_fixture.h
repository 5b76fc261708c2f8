#pragma once

#include <gtkmm.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/providers/time_providers.h"
#include "pdv/settings/settings_notifier.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/support/build_paths.h"
#include "ui/assets/asset_directory.h"
#include "ui/toast/toast_notifier.h"

namespace pdv::test {

// The display kit on one virtual time for timers and clock, the build's
// assets and settings the test sets.
class KitFixture : public WidgetFixture {
 protected:
  KitFixture()
      : WidgetFixture({
            overrideWithValue(assetDirectoryProvider, pdv::test::binaryDir() / "bin" / "assets"),
            overrideWithValue(clockProvider,
                              std::shared_ptr<Clock>(std::shared_ptr<Clock>{}, &time_)),
            overrideWith(currentSettingsProvider, [this](Ref&) { return settings_; }),
        }) {}

  // Moves virtual time, letting GTK work in between.
  void advance(std::chrono::milliseconds span) {
    time_.advance(span);
    settle();
  }

  std::optional<SettingsModel> settings_;
};

// Types into an entry as the keyboard does: each character inserted at the
// caret.
inline void typeInto(Gtk::Entry& entry, const std::string& text) {
  for (char c : text) {
    int position = entry.get_position();
    const char chars[2] = {c, 0};
    entry.insert_text(chars, 1, position);
    entry.set_position(position);  // as typing does: the cursor follows
    while (Gtk::Main::events_pending()) {
      Gtk::Main::iteration(false);
    }
  }
}

}  // namespace pdv::test
