#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "pdv/update/process_starter.h"

namespace pdv {

// An installer program's refusal with its exit code (the desktop installer
// never raises it; the controller still handles it).
class UpdateInstallerException : public std::runtime_error {
 public:
  explicit UpdateInstallerException(int exitCode)
      : std::runtime_error("Installer exited with code " + std::to_string(exitCode)),
        exitCode_(exitCode) {}
  int exitCode() const { return exitCode_; }

 private:
  int exitCode_;
};

// What the installer touches of the process and its environment; tests
// replace each part.
struct UpdateInstallerEnvironment {
  std::shared_ptr<ProcessStarter> processStarter{};
  // Reads an environment variable (getenv by default).
  std::function<std::optional<std::string>(const char*)> readEnv{};
  // The folder that receives apply_update.sh.
  std::function<std::filesystem::path()> updatesFolder{};
  // This process's id.
  long processId = 0;
  // Ends the process at once with status 0 (by default after flushing the
  // logs); tests record the call instead.
  std::function<void()> exitProcess{};

  static UpdateInstallerEnvironment defaults();
};

// Hands a verified AppImage to apply_update.sh, which waits for this process
// to exit, swaps the image and starts the new one.
class UpdateInstaller {
 public:
  static constexpr const char* kScriptName = "apply_update.sh";
  static constexpr const char* kMissingAppImage =
      "APPIMAGE env var is unset — cannot auto-update a non-AppImage Linux build. Please download "
      "the new release manually.";

  explicit UpdateInstaller(UpdateInstallerEnvironment environment);

  // Throws StateError kMissingAppImage without APPIMAGE (nothing written);
  // file-system and process errors reach the caller. On success the process
  // ends.
  Task<void> install(std::filesystem::path file);
  // Always false on this build: the script leaves no trace to look for.
  Task<bool> isInstallerRunning();

  static std::string scriptText();

 private:
  UpdateInstallerEnvironment environment_;
};

}  // namespace pdv
