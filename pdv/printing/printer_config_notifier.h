#pragma once

#include <filesystem>
#include <optional>

#include "base/providers/providers.h"
#include "core/models/printer/printer_config.h"
#include "core/models/printer/printer_config_load.h"
#include "pdv/async/load_completion.h"

namespace pdv {

// Where the printer configuration shared with the print client lives:
// $HOME/.config/Corvel/print-config.json.
extern const Provider<std::filesystem::path> printerConfigFileProvider;

// The printer configuration, none until its first load ended. The file is
// read on a worker; a missing or unreadable file gives the defaults (and
// lastLoad() tells which, so a later save can keep an unreadable file).
class PrinterConfigNotifier : public Notifier<std::optional<PrinterConfig>> {
 public:
  std::optional<PrinterConfig> build(Ref& ref) override;

  // The configuration once the first load ended.
  Task<PrinterConfig> current();
  const std::optional<PrinterConfigLoad>& lastLoad() const { return lastLoad_; }

 private:
  Task<void> load(std::filesystem::path file);

  LoadCompletion loaded_;
  std::optional<PrinterConfigLoad> lastLoad_;
};

extern const NotifierProvider<PrinterConfigNotifier> printerConfigNotifierProvider;

}  // namespace pdv
