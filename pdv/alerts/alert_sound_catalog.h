#pragma once
// The alert sounds delivered with the application (assets/sounds/, listed
// in notifications.json) and where an asset path leads on disk.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdv {

struct AlertSoundOption {
  std::string file;  // "corvel-classic.mp3"
  std::string name;  // shown to the operator
  bool operator==(const AlertSoundOption&) const = default;
};

struct AlertSoundCatalog {
  static constexpr std::string_view kListFile = "sounds/notifications.json";

  // The options of a notifications.json text, in file order; rows without a
  // plain file name are skipped, an unreadable text gives none.
  static std::vector<AlertSoundOption> parse(std::string_view json);
  // Reads the list beside the assets; none when missing or unreadable.
  static std::vector<AlertSoundOption> load(const std::filesystem::path& assetDirectory);
  // The file of an asset written from the program's folder ("assets/…"),
  // or none when the path would leave the asset directory.
  static std::optional<std::filesystem::path> resolve(const std::filesystem::path& assetDirectory,
                                                      std::string_view asset);
  // "assets/sounds/" and the file.
  static std::string assetOf(std::string_view file);
};

}  // namespace pdv
