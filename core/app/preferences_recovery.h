#pragma once

#include <filesystem>
#include <memory>

#include "core/store/preferences_store.h"

namespace pdv {

class Clock;

// Opens the preferences once at start-up so a damaged file is found now
// rather than on first use. A file that is not a JSON object is renamed to
// "<file>.corrupt-<epoch ms>" (logged at error level) and the store opens
// empty; any other failure (unreadable file) propagates and stops start-up.
std::shared_ptr<PreferencesStore> recoverUnreadablePreferences(const std::filesystem::path& file,
                                                               const Clock& clock);

}  // namespace pdv
