#include "pdv/printing/printer_config_notifier.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "base/async/background.h"
#include "core/app/app_paths.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

// Nothing when the file does not exist; throws when it exists but cannot
// be read. Runs on a worker.
std::optional<std::string> readConfigFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (ec) {
      throw std::system_error(ec, "Cannot stat " + file.string());
    }
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("Cannot open " + file.string() + ": " + std::strerror(errno));
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw std::runtime_error("Cannot read " + file.string());
  }
  return text.str();
}

}  // namespace

const Provider<std::filesystem::path> printerConfigFileProvider{
    "printerConfigFileProvider",
    [](Ref&) { return AppPaths::homeDirectory() / ".config" / "Corvel" / "print-config.json"; }};

std::optional<PrinterConfig> PrinterConfigNotifier::build(Ref& ref) {
  std::filesystem::path file;
  try {
    file = ref.read(printerConfigFileProvider);
  } catch (const std::exception& error) {
    createLogger("PrinterConfig")->warn("Printer configuration path unknown: {}", error.what());
  }
  load(std::move(file)).detach();
  return std::nullopt;
}

Task<void> PrinterConfigNotifier::load(std::filesystem::path file) {
  auto log = createLogger("PrinterConfig");
  // The state may only change once build() has returned.
  co_await guarded(yieldToLoop(), aliveGuard());
  std::optional<std::string> text;
  bool readable = !file.empty();
  if (readable) {
    try {
      text = co_await runInBackground(aliveGuard(), &readConfigFile, std::move(file));
    } catch (const TaskCancelled&) {
      throw;
    } catch (const std::exception& error) {
      log->warn("Printer configuration unreadable: {}", error.what());
      readable = false;
    }
  }
  // An unreadable file must read as unreadable, never as missing: the
  // defaults may not be saved over it.
  const std::optional<std::string_view> fileText =
      !readable ? std::optional<std::string_view>(std::string_view{})
      : text    ? std::optional<std::string_view>(*text)
                : std::nullopt;
  PrinterConfigLoad result = PrinterConfigLoad::fromFileText(fileText);
  lastLoad_ = result;
  setState(std::move(result.config));
  loaded_.complete();
}

Task<PrinterConfig> PrinterConfigNotifier::current() {
  co_await guarded(loaded_.wait(), aliveGuard());
  co_return *state();
}

const NotifierProvider<PrinterConfigNotifier> printerConfigNotifierProvider{
    "printerConfigNotifierProvider"};

}  // namespace pdv
