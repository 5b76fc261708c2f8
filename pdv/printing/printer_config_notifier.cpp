/*
 * Holds the printer configuration as observable state and sends the disk work to a background
 * worker. build() starts load() and leaves the state empty; load() fills it and then releases
 * whoever waits in current(). The public edits wrap a static in-memory function in a closure and
 * pass it to change(), which queues it on changes_. When its turn comes, applyChange() edits a
 * copy of the state, has the worker save and reload it, and publishes what was reloaded.
 */
#include "pdv/printing/printer_config_notifier.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/async/background.h"
#include "core/logging/logger.h"

namespace pdv {

namespace {

// Worker side of the first load.
PrinterConfigLoad loadPrinterConfigFile(std::shared_ptr<PrinterConfigService> service) {
  return service->load();
}

struct PrinterConfigPersisted {
  PrinterConfigSave save;
  PrinterConfigLoad reloaded;
};

// Worker side of a change: write, then read back what the file now holds.
PrinterConfigPersisted persistPrinterConfig(std::shared_ptr<PrinterConfigService> service,
                                            PrinterConfig config) {
  // Braced initializers run left to right, so the save has finished before load() reads. save()
  // stamps this worker's own copy of config; the new lastModified reaches the state through the
  // reloaded configuration.
  PrinterConfigPersisted out{service->save(config), service->load()};
  // load() answers a failed read with defaults instead of throwing, so without this check those
  // defaults would be published as the user's configuration.
  if (out.reloaded.source != PrinterConfigLoad::Source::file) {
    throw std::runtime_error("print-config.json could not be read back after saving");
  }
  return out;
}

}  // namespace

std::optional<PrinterConfig> PrinterConfigNotifier::build(Ref& ref) {
  // Must be set before load() starts, since load() hands service_ to the worker.
  service_ = ref.watch(printerConfigServiceProvider);
  load().detach();
  return std::nullopt;
}

Task<void> PrinterConfigNotifier::load() {
  // The state may only change once build() has returned.
  co_await guarded(yieldToLoop(), aliveGuard());
  PrinterConfigLoad result =
      co_await runInBackground(aliveGuard(), &loadPrinterConfigFile, service_);
  // Copied before the next line moves config out of result. The state is set before complete(),
  // because current() dereferences it as soon as its wait ends.
  lastLoad_ = result;
  setState(std::move(result.config));
  loaded_.complete();
}

Task<PrinterConfig> PrinterConfigNotifier::current() {
  co_await guarded(loaded_.wait(), aliveGuard());
  co_return *state();
}

Task<void> PrinterConfigNotifier::change(std::function<void(PrinterConfig&)> edit) {
  // A queued change may come to its turn after this notifier is gone.
  auto step = [this, alive = aliveGuard(), edit = std::move(edit)]() -> Task<void> {
    if (!alive) {
      return failed<void>(std::make_exception_ptr(TaskCancelled{}));
    }
    // applyChange() is a static coroutine taking the edit by value, so its frame owns a copy and
    // does not rely on this lambda's captures while suspended.
    return applyChange(this, edit);
  };
  return changes_.run(std::move(step));
}

Task<void> PrinterConfigNotifier::applyChange(PrinterConfigNotifier* self,
                                              std::function<void(PrinterConfig&)> edit) {
  if (!self->state()) {
    throw std::logic_error("A configuração de impressoras ainda não foi carregada.");
  }
  // The edit works on a copy: if it throws, as saveComandaIn() does for an unknown id, neither the
  // state nor the file has been touched.
  PrinterConfig next = *self->state();
  edit(next);
  const AliveToken::Guard guard = self->aliveGuard();
  PrinterConfigPersisted done =
      co_await runInBackground(guard, &persistPrinterConfig, self->service_, std::move(next));
  // Replaced only when this save kept a copy, so a later ordinary save does not erase the path of
  // an earlier one.
  if (done.save.setAside) {
    self->setAside_ = done.save.setAside;
  }
  self->lastLoad_ = done.reloaded;
  self->setState(std::move(done.reloaded.config));
}

Task<void> PrinterConfigNotifier::addPrinter(Printer printer) {
  return change(
      [printer = std::move(printer)](PrinterConfig& config) { addPrinterTo(config, printer); });
}

Task<void> PrinterConfigNotifier::updatePrinter(Printer printer) {
  return change(
      [printer = std::move(printer)](PrinterConfig& config) { updatePrinterIn(config, printer); });
}

Task<void> PrinterConfigNotifier::deletePrinter(std::string id) {
  return change([id = std::move(id)](PrinterConfig& config) { deletePrinterFrom(config, id); });
}

Task<void> PrinterConfigNotifier::saveComanda(std::string printerId, ComandaSave settings) {
  return change([printerId = std::move(printerId), settings = std::move(settings)](
                    PrinterConfig& config) { saveComandaIn(config, printerId, settings); });
}

void PrinterConfigNotifier::addPrinterTo(PrinterConfig& config, Printer printer) {
  config.printers.push_back(std::move(printer));
}

void PrinterConfigNotifier::updatePrinterIn(PrinterConfig& config, Printer printer) {
  // A match is replaced in place, so an edited printer keeps its position in the list.
  auto it = std::find_if(config.printers.begin(), config.printers.end(),
                         [&](const Printer& p) { return p.id == printer.id; });
  if (it == config.printers.end()) {
    config.printers.push_back(std::move(printer));
    return;
  }
  // The edit dialog does not know the ticket settings; they stay.
  if (!printer.model) {
    printer.model = it->model;
  }
  if (!printer.layout) {
    printer.layout = it->layout;
  }
  if (!printer.charset) {
    printer.charset = it->charset;
  }
  *it = std::move(printer);
}

// An unknown id removes nothing and raises no error; through deletePrinter() the file is still
// written.
void PrinterConfigNotifier::deletePrinterFrom(PrinterConfig& config, const std::string& id) {
  std::erase_if(config.printers, [&](const Printer& p) { return p.id == id; });
}

void PrinterConfigNotifier::saveComandaIn(PrinterConfig& config, const std::string& printerId,
                                          const ComandaSave& settings) {
  auto it = std::find_if(config.printers.begin(), config.printers.end(),
                         [&](const Printer& p) { return p.id == printerId; });
  // Checked before the first assignment, so a refused edit leaves config as it was.
  if (it == config.printers.end()) {
    throw PrinterNotFound(printerId);
  }
  it->layout = settings.layout;
  it->model = settings.model;
  it->paperSize = PaperSize{settings.width, settings.cols, settings.leftMargin};
  // A printer without a style starts from the default one; an existing style goes through
  // copyWith() with just these two values named.
  it->style =
      it->style.value_or(PrinterStyle{})
          .copyWith({.dotLeaders = settings.dotLeaders, .trailingFeed = settings.trailingFeed});
  if (settings.charset) {
    it->charset = settings.charset;
  }
  // The other printers receive the layout alone; their model, paper size, style and charset stay
  // their own.
  if (settings.applyToAll) {
    for (Printer& other : config.printers) {
      if (other.id != printerId) {
        other.layout = settings.layout;
      }
    }
  }
}

const NotifierProvider<PrinterConfigNotifier> printerConfigNotifierProvider{
    "printerConfigNotifierProvider"};

}  // namespace pdv
