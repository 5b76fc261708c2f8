#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/async/async_chain.h"
#include "base/providers/providers.h"
#include "core/models/printer/printer_config.h"
#include "core/models/printer/printer_config_load.h"
#include "pdv/async/load_completion.h"
#include "pdv/printing/printer_config_service.h"

namespace pdv {

// A printer's ticket settings as the layout editor saves them.
struct ComandaSave {
  boost::json::object layout;
  std::optional<std::string> model;  // none: the printer is left without a model
  std::int64_t width = 80;
  std::int64_t cols = 48;
  std::int64_t leftMargin = 0;
  bool dotLeaders = true;
  std::int64_t trailingFeed = 6;
  std::optional<std::string> charset;
  bool applyToAll = false;
};

// No printer with the id a change names.
class PrinterNotFound : public std::runtime_error {
 public:
  explicit PrinterNotFound(const std::string& id)
      : std::runtime_error("Impressora não encontrada: " + id) {}
};

// The printer configuration, none until its first load ended. The file is
// read on a worker; a missing or unreadable file gives the defaults (and
// lastLoad() tells which).
//
// Every change is applied to a copy of what the file held at its last read,
// written, read back, and only then published: a failed write leaves both
// the state and the file as they were. Changes run one after another, each
// on the result of the one before, so two quick edits never lose either.
class PrinterConfigNotifier : public Notifier<std::optional<PrinterConfig>> {
 public:
  std::optional<PrinterConfig> build(Ref& ref) override;

  // The configuration once the first load ended.
  Task<PrinterConfig> current();
  // How the configuration shown was read: from the file, no file yet, or
  // an unreadable file replaced by the defaults.
  const std::optional<PrinterConfigLoad>& lastLoad() const { return lastLoad_; }
  // Where the first save after an unreadable load kept the old file.
  const std::optional<std::filesystem::path>& setAsideFile() const { return setAside_; }

  Task<void> addPrinter(Printer printer);
  // Keeps the replaced printer's model, layout and charset when the new one
  // has none; appends when no printer has that id.
  Task<void> updatePrinter(Printer printer);
  Task<void> deletePrinter(std::string id);
  // Throws PrinterNotFound (nothing written) for an unknown id.
  Task<void> saveComanda(std::string printerId, ComandaSave settings);

  // The edits themselves, on a configuration in memory.
  static void addPrinterTo(PrinterConfig& config, Printer printer);
  static void updatePrinterIn(PrinterConfig& config, Printer printer);
  static void deletePrinterFrom(PrinterConfig& config, const std::string& id);
  static void saveComandaIn(PrinterConfig& config, const std::string& printerId,
                            const ComandaSave& settings);

 private:
  Task<void> load();
  Task<void> change(std::function<void(PrinterConfig&)> edit);
  static Task<void> applyChange(PrinterConfigNotifier* self,
                                std::function<void(PrinterConfig&)> edit);

  std::shared_ptr<PrinterConfigService> service_;
  LoadCompletion loaded_;
  AsyncChain changes_;
  std::optional<PrinterConfigLoad> lastLoad_;
  std::optional<std::filesystem::path> setAside_;
};

extern const NotifierProvider<PrinterConfigNotifier> printerConfigNotifierProvider;

}  // namespace pdv
