#pragma once
// The alert sounds delivered with the application (assets/sounds/, listed
// in notifications.json) and where an asset path leads on disk.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdv {

// One sound of the list; `file` is also its identifier.
struct AudioNotificationOption {
  std::string file;   // "corvel-classic.mp3"
  std::string name;   // shown to the operator
  std::string asset;  // "assets/sounds/corvel-classic.mp3"
  bool operator==(const AudioNotificationOption&) const = default;
};

struct AlertSoundCatalog {
  static constexpr std::string_view kListFile = "sounds/notifications.json";
  static constexpr std::string_view kDefaultFile = "corvel-classic.mp3";

  // The options of a notifications.json text (an array of {file, name}), in
  // array order. Throws AppException "INVALID_SOUND_LIST" for a text that is
  // not such an array or an entry without a text `file` or `name`.
  static std::vector<AudioNotificationOption> parse(std::string_view json);
  // Reads and parses the list beside the assets; throws AppException
  // "SOUND_LIST_UNREADABLE" when the file cannot be read.
  static std::vector<AudioNotificationOption> load(const std::filesystem::path& assetDirectory);
  // The file of an asset written from the program's folder ("assets/…"),
  // or none when the path would leave the asset directory.
  static std::optional<std::filesystem::path> resolve(const std::filesystem::path& assetDirectory,
                                                      std::string_view asset);
  // "assets/sounds/" and the file.
  static std::string assetOf(std::string_view file);
};

// The option named `optionId`; else the default sound; else the first; none
// for an empty list.
std::optional<AudioNotificationOption> resolveAudioNotificationOption(
    const std::vector<AudioNotificationOption>& options, std::string_view optionId);

}  // namespace pdv
