#include "pdv/alerts/alert_sound_catalog.h"

#include <boost/json.hpp>
#include <fstream>
#include <sstream>

namespace pdv {

namespace {

// One path segment of letters, digits, ".", "-" and "_", never "." or "..".
bool plainSegment(std::string_view segment) {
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

std::vector<AlertSoundOption> AlertSoundCatalog::parse(std::string_view json) {
  std::vector<AlertSoundOption> options;
  boost::system::error_code error;
  const boost::json::value root = boost::json::parse(json, error);
  if (error || !root.is_object()) {
    return options;
  }
  const auto* sounds = root.as_object().if_contains("sounds");
  if (sounds == nullptr || !sounds->is_array()) {
    return options;
  }
  for (const auto& row : sounds->as_array()) {
    if (!row.is_object()) {
      continue;
    }
    const auto* file = row.as_object().if_contains("file");
    const auto* name = row.as_object().if_contains("name");
    if (file == nullptr || !file->is_string() || !plainSegment(file->as_string())) {
      continue;
    }
    AlertSoundOption option;
    option.file = std::string(file->as_string());
    option.name = name && name->is_string() ? std::string(name->as_string()) : option.file;
    options.push_back(std::move(option));
  }
  return options;
}

std::vector<AlertSoundOption> AlertSoundCatalog::load(const std::filesystem::path& assetDirectory) {
  std::ifstream in(assetDirectory / std::string(kListFile));
  if (!in) {
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str());
}

std::optional<std::filesystem::path> AlertSoundCatalog::resolve(
    const std::filesystem::path& assetDirectory, std::string_view asset) {
  constexpr std::string_view kPrefix = "assets/";
  if (asset.substr(0, kPrefix.size()) != kPrefix) {
    return std::nullopt;
  }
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
  if (out == assetDirectory) {
    return std::nullopt;
  }
  return out;
}

std::string AlertSoundCatalog::assetOf(std::string_view file) {
  return "assets/sounds/" + std::string(file);
}

}  // namespace pdv
