#include "core/app/preferences_recovery.h"

#include "base/time/clock.h"
#include "core/logging/logger.h"
#include "core/store/atomic_file.h"

namespace pdv {

std::shared_ptr<PreferencesStore> recoverUnreadablePreferences(const std::filesystem::path& file,
                                                               const Clock& clock) {
  try {
    return PreferencesStore::open(file);
  } catch (const PreferencesFormatError& e) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock.nowUtc().time_since_epoch())
            .count();
    std::filesystem::path moved = file;
    moved += ".corrupt-" + std::to_string(ms);
    std::filesystem::rename(file, moved);
    syncDirectory(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    createLogger("AppPlatform")
        ->error("Unreadable preferences moved to {}: {}", moved.string(), e.what());
  }
  return PreferencesStore::open(file);
}

}  // namespace pdv
