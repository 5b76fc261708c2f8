#include "pdv/update/install_attempt_log.h"

#include <glib.h>

#include <boost/json.hpp>
#include <deque>
#include <fstream>
#include <sstream>

#include "core/app/app_paths.h"
#include "core/logging/logger.h"
#include "core/models/json/json_text.h"
#include "core/store/atomic_file.h"
#include "pdv/update/update_error_log.h"

namespace pdv {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot open " + path.filename().string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw std::runtime_error("cannot read " + path.filename().string());
  }
  return text.str();
}

void deleteLogged(const std::optional<fs::path>& path, const char* warning) {
  if (!path) {
    return;
  }
  std::error_code error;
  fs::remove(*path, error);
  if (error) {
    createLogger("Update")->warn("{}: {}", warning, error.message());
  }
}

}  // namespace

std::optional<fs::path> InstallAttemptLog::markerPath() {
  const auto dir = AppPaths::cachedDataDir();
  return dir ? std::optional(*dir / "install-attempt.json") : std::nullopt;
}

std::optional<fs::path> InstallAttemptLog::installerLogPath() {
  const auto dir = AppPaths::cachedDataDir();
  std::error_code error;
  if (!dir || !fs::is_directory(*dir, error)) {
    return std::nullopt;
  }
  return *dir / "installer.log";
}

void InstallAttemptLog::record(std::string_view version) {
  try {
    const auto marker = markerPath();
    if (!marker) {
      return;
    }
    boost::json::object object;
    object["version"] = version;
    object["startedAt"] = UpdateErrorLog::localTimestamp();
    writeFileAtomically(*marker, boost::json::serialize(object));
  } catch (const std::exception& e) {
    createLogger("Update")->warn("Could not record the install attempt: {}", e.what());
  }
}

void InstallAttemptLog::clear() {
  const auto marker = markerPath();
  if (!marker) {
    return;
  }
  std::error_code error;
  fs::remove(*marker, error);
  if (error) {
    createLogger("Update")->warn("Could not clear the install marker: {}", error.message());
  }
}

std::string InstallAttemptLog::tailOf(std::string_view bytes, const std::string& pathText) {
  // NULs go first: UTF-8 validation would turn them into replacement marks.
  std::string raw(bytes);
  std::erase(raw, '\0');
  gchar* valid = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
  std::string text(valid);
  g_free(valid);
  std::deque<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto end = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (lines.size() > kTailLines) {
      lines.pop_front();
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  std::string out = "Installer log tail (" + pathText + "):\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += (i > 0 ? "\n" : "") + lines[i];
  }
  return out;
}

std::string InstallAttemptLog::postMortemNote(const std::optional<std::string>& version,
                                              const std::optional<std::string>& startedAt,
                                              std::string_view runningVersion,
                                              const std::optional<std::string>& installerLogTail,
                                              const std::string& installerLogPathText) {
  std::string note = "Update to " + version.value_or("unknown") + " started at " +
                     startedAt.value_or("unknown") + " did not apply: still running " +
                     std::string(runningVersion) + ".\n";
  note +=
      installerLogTail ? *installerLogTail : "No installer log at " + installerLogPathText + ".";
  return note;
}

bool InstallAttemptLog::reconcile(std::string_view runningVersion) {
  try {
    const auto marker = markerPath();
    std::error_code error;
    if (!marker || !fs::exists(*marker, error)) {
      return false;
    }
    std::optional<std::string> version;
    std::optional<std::string> startedAt;
    try {
      const boost::json::value value = parseJsonText(*readText(*marker));
      if (const auto* object = value.if_object()) {
        if (const auto* v = object->if_contains("version"); v && v->is_string()) {
          version = std::string(v->get_string());
        }
        if (const auto* s = object->if_contains("startedAt"); s && s->is_string()) {
          startedAt = std::string(s->get_string());
        }
        if (!version) {
          createLogger("Update")->warn("Install marker unreadable: no version");
          startedAt.reset();
        }
      }
    } catch (const std::exception& e) {
      createLogger("Update")->warn("Install marker unreadable: {}", e.what());
    }
    const auto logPath = installerLogPath();
    if (version && *version == runningVersion) {
      deleteLogged(marker, "Could not delete the install marker");
      deleteLogged(logPath, "Could not delete the installer log");
      return false;
    }
    std::optional<std::string> tail;
    const std::string logPathText = logPath ? logPath->string() : "unknown";
    if (logPath && fs::exists(*logPath, error)) {
      try {
        tail = tailOf(*readText(*logPath), logPathText);
      } catch (const std::exception& e) {
        tail = std::string("Installer log unreadable: ") + e.what();
      }
    }
    UpdateErrorLog::note(postMortemNote(version, startedAt, runningVersion, tail, logPathText));
    deleteLogged(marker, "Could not delete the install marker");
    deleteLogged(logPath, "Could not delete the installer log");
    return true;
  } catch (const std::exception& e) {
    createLogger("Update")->warn("Install post-mortem failed: {}", e.what());
    return false;
  }
}

}  // namespace pdv
