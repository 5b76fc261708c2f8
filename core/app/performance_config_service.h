#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace pdv {

// performance.conf in the data directory: "key=value" lines, of which the
// application knows low_end_mode. Read before the UI starts, so the low-end
// flag is settled before any screen exists. One object per process, owned by
// the entry and bound into the provider container.
class PerformanceConfigService {
 public:
  static constexpr const char* kFileName = "performance.conf";
  static constexpr const char* kLowEndKey = "low_end_mode";
  static constexpr const char* kDefaultContents = "low_end_mode=false\n";

  using Entries = std::vector<std::pair<std::string, std::string>>;

  // Trimmed lines; blank, "#" and "="-less lines skipped; key before the
  // first "=", value after it, both trimmed; a repeated key replaces the
  // value in its first position.
  static Entries parse(std::string_view text);
  // On only for the value "true" in any case.
  static bool lowEndModeOf(const Entries& entries);

  // Remembers `directory`; writes the default file when there is none.
  // Failures reach the caller.
  void ensureConfigExists(const std::filesystem::path& directory);
  // Remembers `directory` and reads the flag; an unreadable file is logged
  // ("Performance config unreadable, using defaults") and keeps the flag.
  void load(const std::filesystem::path& directory);
  // Rewrites the file with the flag (other keys kept in order, comments
  // dropped) and takes it over; nothing when no directory is known.
  Task<void> setLowEndMode(bool enabled);

  bool lowEndMode() const { return lowEndMode_; }
  const std::optional<std::filesystem::path>& directory() const { return directory_; }

 private:
  bool lowEndMode_ = false;
  std::optional<std::filesystem::path> directory_;
};

}  // namespace pdv
