#pragma once
// Reads and writes print-config.json, the printer configuration shared with
// the companion print client. The application owns ten top-level keys; every
// other key is the print client's and survives our saves unchanged.

#include <array>
#include <boost/json/object.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "base/providers/providers.h"
#include "core/models/printer/printer_config.h"
#include "core/models/printer/printer_config_load.h"

namespace spdlog {
class logger;
}

namespace pdv {

// What one save did besides writing the file.
struct PrinterConfigSave {
  // Where an existing file that could not be read as a configuration was
  // moved before the new one was written ("<file>.corrupt-<epoch ms>").
  std::optional<std::filesystem::path> setAside;
};

class PrinterConfigService {
 public:
  // In the order a save writes them; "mode", "credentials" and "stores" are
  // ours although the document no longer writes them, so a save drops them.
  static constexpr std::array<std::string_view, 10> kManagedKeys = {
      "version",  "lastModified",    "mode",          "credentials",    "stores", "settings",
      "printers", "updateAvailable", "updateVersion", "lastUpdateCheck"};

  // `file` empty means the home folder is unknown: loads give the defaults
  // and saves fail.
  explicit PrinterConfigService(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // Never throws: a missing file gives the defaults; an unreadable one is
  // logged ("print-config.json parse failed") and gives the defaults too,
  // marked so that nobody saves them over it unnoticed.
  PrinterConfigLoad load() const;

  // Stamps `config.lastModified` with now and replaces the file atomically
  // (a private temporary file in the same folder, flushed, renamed, the
  // folder flushed). The file is read again right before: its foreign keys
  // are carried over, and when it exists but does not hold a readable
  // configuration it is first moved aside, so no printers are lost to the
  // defaults. Throws std::filesystem::filesystem_error (or std::system_error)
  // with the file untouched.
  PrinterConfigSave save(PrinterConfig& config) const;

  // The object a save writes: the existing object's foreign keys in their
  // order, then the document's own keys.
  static boost::json::object mergeForSave(const boost::json::object& existing,
                                          const PrinterConfig& config);

  // Tests only: runs with the complete temporary file before it replaces the
  // configuration; throwing there fails the save.
  void setBeforeRenameForTesting(std::function<void(const std::filesystem::path&)> hook) {
    beforeRename_ = std::move(hook);
  }

 private:
  std::filesystem::path file_;
  std::shared_ptr<spdlog::logger> logger_;
  std::function<void(const std::filesystem::path&)> beforeRename_;
};

// The default location: $HOME/.config/Corvel/print-config.json.
extern const Provider<std::shared_ptr<PrinterConfigService>> printerConfigServiceProvider;

}  // namespace pdv
