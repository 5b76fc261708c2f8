#include "fuzz/fuzz_scratch.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "core/app/app_paths.h"
#include "core/logging/logger.h"

namespace pdv::fuzz {

namespace fs = std::filesystem;

namespace {

fs::path makeScratchFolder() {
  GError* error = nullptr;
  gchar* made = g_dir_make_tmp("pdv-fuzz-XXXXXX", &error);
  if (made == nullptr) {
    const std::string reason = error != nullptr ? error->message : "unknown";
    g_clear_error(&error);
    throw std::runtime_error("no scratch folder: " + reason);
  }
  fs::path folder(made);
  g_free(made);
  fs::create_directories(folder / "home");
  ::setenv("HOME", (folder / "home").c_str(), 1);
  AppPaths::resetForTesting();
  AppPaths::init();
  // Millions of inputs each logging a refusal would spend the run on the
  // console. The first logger made sets the level of the log store, so it
  // is made before the level is set.
  (void)createLogger("Fuzz");
  spdlog::set_level(spdlog::level::off);
  return folder;
}

void removeScratchFolder() {
  std::error_code ignored;
  fs::remove_all(scratchFolder(), ignored);
}

}  // namespace

const fs::path& scratchFolder() {
  // Never destroyed: the removal at exit runs after the statics are gone.
  static const fs::path* const folder = [] {
    auto* made = new fs::path(makeScratchFolder());
    std::atexit(&removeScratchFolder);
    return made;
  }();
  return *folder;
}

fs::path freshFolder(std::string_view name) {
  const fs::path folder = scratchFolder() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void writeScratchFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

std::string readScratchFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pdv::fuzz
