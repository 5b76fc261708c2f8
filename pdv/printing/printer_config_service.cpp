/*
 * Loads the printer configuration file and replaces it without losing what another program keeps
 * in it. load() turns a missing or unreadable file into a result with defaults, while save()
 * reports failure by throwing. A save rereads the file, copies it aside if it is not a usable
 * configuration, merges the foreign keys with the new document and writes the result atomically.
 * The provider at the end builds the service even when the path cannot be found out, leaving it
 * empty for load() and save() to deal with.
 */
#include "pdv/printing/printer_config_service.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "core/app/app_paths.h"
#include "core/logging/logger.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/store/atomic_file.h"

namespace pdv {

namespace {

// Nothing when the file does not exist; throws when it exists but cannot
// be read.
std::optional<std::string> readPrinterConfigText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Taken at once, because the exists() call below may overwrite errno.
    const int error = errno;
    std::error_code ec;
    // Only a definite "does not exist" counts as no file. If the check itself fails, ec is set and
    // the opening error is thrown, so an inaccessible file is not mistaken for a first run.
    if (!std::filesystem::exists(file, ec) && !ec) {
      return std::nullopt;
    }
    throw std::system_error(error, std::generic_category(), "Cannot open " + file.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw std::runtime_error("Cannot read " + file.string());
  }
  // An empty file comes back as an empty string, which callers can tell from none.
  return text.str();
}

bool isManagedPrinterConfigKey(std::string_view key) {
  const auto& keys = PrinterConfigService::kManagedKeys;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Rounds down to whole microseconds: 1.2345678 s becomes 1.234567 s.
UtcTime printerConfigNow() {
  return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

}  // namespace

PrinterConfigService::PrinterConfigService(std::filesystem::path file)
    : file_(std::move(file)), logger_(createLogger("PrinterConfig")) {}

PrinterConfigLoad PrinterConfigService::load() const {
  std::optional<std::string> text;
  // Tells the two empty cases apart: text none with readError set is a failed read, text none
  // without it is a missing file.
  std::optional<std::string> readError;
  if (file_.empty()) {
    readError = "the home folder is unknown";
  } else {
    try {
      text = readPrinterConfigText(file_);
    } catch (const std::exception& error) {
      readError = error.what();
    }
  }
  PrinterConfigLoad result =
      readError ? PrinterConfigLoad{PrinterConfig::defaults(printerConfigNow()),
                                    PrinterConfigLoad::Source::unreadable, readError}
                : PrinterConfigLoad::fromFileText(text, printerConfigNow());
  if (result.source == PrinterConfigLoad::Source::unreadable) {
    logger_->warn("print-config.json parse failed: {}", result.error.value_or(""));
  }
  return result;
}

boost::json::object PrinterConfigService::mergeForSave(const boost::json::object& existing,
                                                       const PrinterConfig& config) {
  boost::json::object out;
  for (const auto& entry : existing) {
    // Managed keys are dropped here even if the new document lacks them. An existing {"mode", "x"}
    // thus contributes "x" alone, followed by whatever toJson() gives.
    if (!isManagedPrinterConfigKey(entry.key())) {
      out.emplace(entry.key(), entry.value());
    }
  }
  for (auto& entry : config.toJson()) {
    out.insert_or_assign(entry.key(), std::move(entry.value()));
  }
  return out;
}

// The caller's config changes only at the very end, and only in lastModified; a save that throws
// leaves it unstamped.
PrinterConfigSave PrinterConfigService::save(PrinterConfig& config) const {
  if (file_.empty()) {
    throw std::runtime_error("print-config.json: the home folder is unknown");
  }
  PrinterConfigSave outcome;
  std::filesystem::create_directories(file_.parent_path());

  // Read again right before writing: the print client may have changed its
  // own keys since our last load.
  boost::json::object existing;
  bool keepAside = false;
  try {
    if (const std::optional<std::string> text = readPrinterConfigText(file_)) {
      const boost::json::value json = parseJsonText(*text);
      if (json.is_object()) {
        // Assigned before the check below, so when fromJson() throws, the foreign keys are still
        // carried into the new file although the old one is also kept aside.
        existing = json.get_object();
        // Throws when the managed part is not a configuration we can read.
        (void)PrinterConfig::fromJson(existing);
      } else {
        keepAside = true;
      }
    }
  } catch (const std::exception& error) {
    logger_->warn("print-config.json unreadable before saving: {}", error.what());
    keepAside = true;
  }

  const UtcTime stamp = printerConfigNow();
  // This runs outside any try block: if the copy cannot be made, the exception ends the save
  // before the file is replaced.
  if (keepAside) {
    const auto epochMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(stamp.time_since_epoch()).count();
    std::filesystem::path aside = file_;
    // Appends to the file name rather than adding a folder. The time is cut to whole milliseconds,
    // so a stamp of 5000999 microseconds gives ".corrupt-5000".
    aside += ".corrupt-" + std::to_string(epochMs);
    // A second name for the old bytes: the file itself stays in place
    // until the new one replaces it, so a failed write below changes nothing.
    std::filesystem::copy_file(file_, aside);
    syncDirectory(file_.parent_path());
    outcome.setAside = aside;
  }

  PrinterConfig next = config;
  next.lastModified = stamp;
  try {
    writeFileAtomically(file_, toIndentedJsonText(mergeForSave(existing, next)),
                        AtomicWriteOptions{.uniqueTemporary = true, .beforeRename = beforeRename_});
  } catch (...) {
    if (outcome.setAside) {
      // The error_code overload keeps a failed removal from throwing in place of the write error
      // rethrown below.
      std::error_code ignored;
      std::filesystem::remove(*outcome.setAside, ignored);
    }
    throw;
  }
  if (outcome.setAside) {
    logger_->warn("print-config.json could not be read; kept as {}", outcome.setAside->string());
  }
  config.lastModified = stamp;
  return outcome;
}

const Provider<std::shared_ptr<PrinterConfigService>> printerConfigServiceProvider{
    "printerConfigServiceProvider", [](Ref&) {
      std::filesystem::path file;
      // A failure here leaves file empty, so the provider still yields a service: its loads give
      // defaults and its saves throw.
      try {
        file = AppPaths::homeDirectory() / ".config" / "Corvel" / "print-config.json";
      } catch (const std::exception& error) {
        createLogger("PrinterConfig")->warn("Printer configuration path unknown: {}", error.what());
      }
      return std::make_shared<PrinterConfigService>(std::move(file));
    }};

}  // namespace pdv
