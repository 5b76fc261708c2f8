#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// install-attempt.json in the data directory marks an installation in
// progress; the next start reconciles it with the running version. None of
// these calls fails: problems are logged as warnings. Without an
// established data directory they do nothing.
class InstallAttemptLog {
 public:
  static constexpr std::size_t kTailLines = 60;

  InstallAttemptLog() = delete;

  static void record(std::string_view version);
  static void clear();
  // True when the last installation did not take effect; it then notes why
  // in the update error log. Marker and installer log are deleted either way.
  static bool reconcile(std::string_view runningVersion);
  static std::optional<std::filesystem::path> installerLogPath();

  // The note text for a marker of `version` started at `startedAt` (either
  // unknown) and the installer log tail, or "No installer log at <path>.".
  static std::string postMortemNote(const std::optional<std::string>& version,
                                    const std::optional<std::string>& startedAt,
                                    std::string_view runningVersion,
                                    const std::optional<std::string>& installerLogTail,
                                    const std::string& installerLogPathText);
  // The last 60 lines of an installer log's bytes, NULs removed.
  static std::string tailOf(std::string_view bytes, const std::string& pathText);

 private:
  static std::optional<std::filesystem::path> markerPath();
};

}  // namespace pdv
