#pragma once
// What the entries of readers that keep files need: one scratch folder for
// the process (HOME and the application's data folder inside it, so
// nothing reaches the real ones), the log quiet, and tasks run to their end
// on the main loop, the way the application's own loop would run them.

#include <glib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "base/async/task.h"

namespace pdv::fuzz {

// The process's scratch folder under the temporary folder (TMPDIR), made on
// first use; HOME points into it and the application's data folder is
// initialised there. Removed when the process exits.
const std::filesystem::path& scratchFolder();
// `name` under the scratch folder, emptied (the same path on every call).
std::filesystem::path freshFolder(std::string_view name);

void writeScratchFile(const std::filesystem::path& file, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string readScratchFile(const std::filesystem::path& file);

// Runs the default main context until `task` is finished; its value or its
// error. The readers' tasks finish on a worker's hand-back, so an iteration
// always has something to wait for; a task that never finishes is a hang,
// which the fuzzer reports as one.
template <class T>
T runToEnd(Task<T> task) {
  while (!task.isReady()) {
    g_main_context_iteration(nullptr, TRUE);
  }
  return std::move(task).get();
}

}  // namespace pdv::fuzz
