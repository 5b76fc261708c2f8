#include "core/app/performance_config_service.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/logging/logger.h"
#include "core/store/atomic_file.h"

namespace pdv {

namespace {

std::string_view trim(std::string_view text) {
  auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Throws on anything but a readable regular file; a missing file is empty.
std::string readConfig(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (ec) {
      throw std::system_error(ec);
    }
    return {};
  }
  if (!std::filesystem::is_regular_file(file)) {
    throw std::runtime_error(file.string() + " is not a regular file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot open " + file.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw std::runtime_error("cannot read " + file.string());
  }
  return text.str();
}

}  // namespace

PerformanceConfigService::Entries PerformanceConfigService::parse(std::string_view text) {
  Entries entries;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line.front() == '#') {
      continue;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
      continue;
    }
    std::string key(trim(line.substr(0, eq)));
    std::string value(trim(line.substr(eq + 1)));
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it != entries.end()) {
      it->second = std::move(value);
    } else {
      entries.emplace_back(std::move(key), std::move(value));
    }
  }
  return entries;
}

bool PerformanceConfigService::lowEndModeOf(const Entries& entries) {
  for (const auto& [key, value] : entries) {
    if (key == kLowEndKey) {
      std::string lower = value;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return lower == "true";
    }
  }
  return false;
}

void PerformanceConfigService::ensureConfigExists(const std::filesystem::path& directory) {
  directory_ = directory;
  const auto file = directory / kFileName;
  if (!std::filesystem::exists(file)) {
    writeFileAtomically(file, kDefaultContents);
  }
}

void PerformanceConfigService::load(const std::filesystem::path& directory) {
  directory_ = directory;
  try {
    lowEndMode_ = lowEndModeOf(parse(readConfig(directory / kFileName)));
  } catch (const std::exception& e) {
    createLogger("PerformanceConfig")
        ->warn("Performance config unreadable, using defaults: {}", e.what());
  }
}

Task<void> PerformanceConfigService::setLowEndMode(bool enabled) {
  if (!directory_) {
    co_return;
  }
  const auto file = *directory_ / kFileName;
  Entries entries = parse(readConfig(file));
  auto it = std::find_if(entries.begin(), entries.end(),
                         [](const auto& entry) { return entry.first == kLowEndKey; });
  const std::string value = enabled ? "true" : "false";
  if (it != entries.end()) {
    it->second = value;
  } else {
    entries.emplace_back(kLowEndKey, value);
  }
  std::string text;
  for (const auto& [key, v] : entries) {
    text += key + "=" + v + "\n";
  }
  writeFileAtomically(file, text);
  lowEndMode_ = enabled;
}

}  // namespace pdv
