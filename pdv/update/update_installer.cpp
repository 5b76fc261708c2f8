/*
 * Replaces the running AppImage by way of a detached bash script, because the swap is to happen
 * after this process has ended. install() writes the script, starts it with the image paths and
 * this process's id, and then ends the process; the script polls that id before it moves the file.
 * The environment struct supplies the outside effects, so the order of steps stays the same when
 * its functions are replaced.
 */
#include "pdv/update/update_installer.h"

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "core/exceptions/state_error.h"
#include "core/logging/logger.h"
#include "core/store/atomic_file.h"
#include "pdv/update/update_paths.h"

namespace pdv {

namespace fs = std::filesystem;

UpdateInstallerEnvironment UpdateInstallerEnvironment::defaults() {
  return UpdateInstallerEnvironment{
      .processStarter = makeGioProcessStarter(),
      .readEnv = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      },
      .updatesFolder = [] { return pdv::updatesFolder(); },
      .processId = static_cast<long>(getpid()),
      .exitProcess =
          [] {
            // _Exit runs no destructors and no atexit handlers, so log lines still in buffers
            // would be lost without this flush.
            spdlog::apply_all(
                [](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
            std::_Exit(0);
          },
  };
}

UpdateInstaller::UpdateInstaller(UpdateInstallerEnvironment environment)
    : environment_(std::move(environment)) {}

std::string UpdateInstaller::scriptText() {
  // The arguments are the installed image, the new image and the process id, in that order. "kill
  // -0" sends no signal and only tests whether the process exists, here every 0.2 seconds. Under
  // "set -e" a failed mv ends the script before the chmod and the restart. setsid starts the new
  // program in a session of its own, apart from the script's.
  return "#!/usr/bin/env bash\n"
         "set -euo pipefail\n"
         "TARGET=\"$1\"\n"
         "NEW=\"$2\"\n"
         "PARENT_PID=\"$3\"\n"
         "\n"
         "# Wait for the running app to exit so we can safely replace the AppImage.\n"
         "while kill -0 \"$PARENT_PID\" 2>/dev/null; do\n"
         "  sleep 0.2\n"
         "done\n"
         "\n"
         "mv -f \"$NEW\" \"$TARGET\"\n"
         "chmod +x \"$TARGET\"\n"
         "setsid \"$TARGET\" >/dev/null 2>&1 &\n"
         "disown || true\n";
}

Task<bool> UpdateInstaller::isInstallerRunning() {
  co_return false;
}

Task<void> UpdateInstaller::install(fs::path file) {
  const std::optional<std::string> appImage = environment_.readEnv("APPIMAGE");
  // Checked before anything touches the disk; an empty value is treated like an unset one, since
  // the script would have no target to replace.
  if (!appImage || appImage->empty()) {
    throw StateError(kMissingAppImage);
  }
  const fs::path folder = environment_.updatesFolder();
  fs::create_directories(folder);
  const fs::path script = folder / kScriptName;
  // Created afresh and renamed into place: a link planted at the script's
  // name is replaced, never written through.
  writeFileAtomically(script, scriptText());
  fs::permissions(script, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add);
  // Every value travels as its own argument; the script quotes them, so no
  // path is ever read by a shell as code.
  environment_.processStarter->startDetached({"/usr/bin/env", "bash", script.string(), *appImage,
                                              file.string(),
                                              std::to_string(environment_.processId)});
  createLogger("Update")->info("Installer started; exiting for the update");
  // Must come after the start: the script waits for this process to disappear, and nothing would
  // be left to launch it afterwards. An exception from an earlier step skips this call, so the
  // application keeps running. The co_return is reached only with a replacement exitProcess that
  // returns.
  environment_.exitProcess();
  co_return;
}

}  // namespace pdv
