/*
 * Reads the list of alert sounds and turns sound names into paths. load reads the file and hands
 * its text to parse, which builds each option along with its asset path. resolve later maps such
 * an asset path to a file below the asset directory, and resolveAudioNotificationOption picks the
 * option to use from a list already loaded. Nothing is cached, so each load reads the disk again.
 */
#include "pdv/alerts/alert_sound_catalog.h"

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

#include "core/exceptions/app_exception.h"

namespace pdv {

namespace {

// One path segment of letters, digits, ".", "-" and "_", never "." or "..".
bool plainSegment(std::string_view segment) {
  // The empty case arises from doubled slashes, as in "assets//a.mp3".
  if (segment.empty() || segment == "." || segment == "..") {
    return false;
  }
  for (char c : segment) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

}  // namespace

// All or nothing: one faulty entry rejects the whole list. An empty array is valid and gives an
// empty list. Duplicates are kept.
std::vector<AudioNotificationOption> AlertSoundCatalog::parse(std::string_view json) {
  boost::system::error_code error;
  const boost::json::value root = boost::json::parse(json, error);
  if (error || !root.is_array()) {
    throw AppException("A lista de sons de alerta não é válida.", "INVALID_SOUND_LIST");
  }
  std::vector<AudioNotificationOption> options;
  for (const auto& row : root.as_array()) {
    // Null for a row that is not an object. The two lookups then give null as well, so such a row
    // ends in the same exception as one with a missing field.
    const auto* entry = row.if_object();
    const auto* file = entry ? entry->if_contains("file") : nullptr;
    const auto* name = entry ? entry->if_contains("name") : nullptr;
    if (file == nullptr || !file->is_string() || name == nullptr || !name->is_string()) {
      throw AppException("A lista de sons de alerta tem uma entrada sem arquivo ou nome.",
                         "INVALID_SOUND_LIST");
    }
    AudioNotificationOption option;
    option.file = std::string(file->as_string());
    option.name = std::string(name->as_string());
    option.asset = assetOf(option.file);
    options.push_back(std::move(option));
  }
  return options;
}

std::vector<AudioNotificationOption> AlertSoundCatalog::load(
    const std::filesystem::path& assetDirectory) {
  std::ifstream in(assetDirectory / std::string(kListFile));
  std::ostringstream text;
  // Inserting a stream buffer that yields no characters sets the fail state, so an empty file is
  // reported as unreadable and never reaches parse.
  if (!in || !(text << in.rdbuf())) {
    throw AppException("Não foi possível ler a lista de sons de alerta.", "SOUND_LIST_UNREADABLE");
  }
  return parse(text.str());
}

std::optional<std::filesystem::path> AlertSoundCatalog::resolve(
    const std::filesystem::path& assetDirectory, std::string_view asset) {
  constexpr std::string_view kPrefix = "assets/";
  // substr shortens itself to the text's length, so an asset shorter than the prefix simply fails
  // the comparison.
  if (asset.substr(0, kPrefix.size()) != kPrefix) {
    return std::nullopt;
  }
  // The path grows one checked segment at a time: "assets/sounds/a.mp3" adds "sounds" and then
  // "a.mp3", while "assets/../a.mp3" stops at ".." with no result. Whether the file exists is not
  // checked.
  std::filesystem::path out = assetDirectory;
  std::string_view rest = asset.substr(kPrefix.size());
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (!plainSegment(segment)) {
      return std::nullopt;
    }
    out /= std::string(segment);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  // "assets/" alone adds no segment, and the directory itself is not an asset.
  if (out == assetDirectory) {
    return std::nullopt;
  }
  return out;
}

std::string AlertSoundCatalog::assetOf(std::string_view file) {
  return "assets/sounds/" + std::string(file);
}

std::optional<AudioNotificationOption> resolveAudioNotificationOption(
    const std::vector<AudioNotificationOption>& options, std::string_view optionId) {
  // The whole list is searched for the requested sound before the default is tried, so the default
  // wins only when the request has no match, wherever the two stand in the list.
  for (const std::string_view wanted : {optionId, AlertSoundCatalog::kDefaultFile}) {
    for (const auto& option : options) {
      if (option.file == wanted) {
        return option;
      }
    }
  }
  if (options.empty()) {
    return std::nullopt;
  }
  return options.front();
}

}  // namespace pdv
