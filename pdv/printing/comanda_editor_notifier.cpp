/*
 * Runs the ticket editor of one printer, which is either a desktop printer found by key_ or the
 * Bluetooth one. Loading fills a saved and a draft copy of the settings; edits change only the
 * draft, and a successful save moves the saved copy up to what was written. At most one save is
 * started at a time from a loaded state, and callers arriving meanwhile wait on the same flight.
 * Test prints take the draft as it stands, so unsaved changes can be tried on paper. Leaving the
 * editor first waits for a running save and then asks about changes that remain.
 */
#include "pdv/printing/comanda_editor_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/printing/printer_charset.h"
#include "core/printing/printer_model_profile.h"
#include "core/repositories/bluetooth_printer_repository.h"
#include "core/utils/text_utils.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/printing/bluetooth_comanda_notifier.h"
#include "pdv/printing/print_payloads.h"
#include "pdv/printing/printer_config_notifier.h"

namespace pdv {

namespace {

namespace json = boost::json;

// Width, trailing feed and dot leaders have no place in these settings. The last two travel
// separately as a printer style, and the width is worked out again from the model on loading.
BluetoothComanda comandaBluetoothDraft(const ComandaSettings& settings) {
  BluetoothComanda out;
  out.model = settings.model;
  out.layout = settings.layout;
  out.charsPerLine = settings.cols;
  out.charset = settings.charset;
  out.leftMargin = settings.leftMargin;
  return out;
}

LayoutTestDraft comandaLayoutTestDraft(const std::string& printerId,
                                       const ComandaSettings& settings) {
  LayoutTestDraft out;
  out.printerId = printerId;
  out.paperSize = PaperSize{settings.width, settings.cols, settings.leftMargin};
  out.trailingFeed = settings.trailingFeed;
  out.charset = settings.charset;
  out.dotLeaders = settings.dotLeaders;
  out.layout = settings.layout;
  return out;
}

// The error case and any value outside the enumerators both fall through to failed.
ComandaPrintOutcome comandaBluetoothOutcome(BluetoothPrintResult result) {
  switch (result) {
    case BluetoothPrintResult::success:
      return ComandaPrintOutcome::sent;
    case BluetoothPrintResult::printerNotSelected:
      return ComandaPrintOutcome::noPrinter;
    case BluetoothPrintResult::error:
      break;
  }
  return ComandaPrintOutcome::failed;
}

// The result points into config.printers, so it is valid only while that config object lives
// unchanged; null means no printer has the id.
const Printer* comandaPrinterIn(const PrinterConfig& config, const std::string& id) {
  const auto it = std::ranges::find_if(config.printers,
                                       [&id](const Printer& printer) { return printer.id == id; });
  return it != config.printers.end() ? &*it : nullptr;
}

}  // namespace

// Charsets are compared by the address of the table their id resolves to, so two ids that lead to
// the same table count as equal even when their texts differ.
bool ComandaSettings::sameAs(const ComandaSettings& other) const {
  return ComandaDraft::same(layout, other.layout) && model == other.model && width == other.width &&
         cols == other.cols && trailingFeed == other.trailingFeed &&
         leftMargin == other.leftMargin && dotLeaders == other.dotLeaders &&
         &PrinterCharset::fromId(charset) == &PrinterCharset::fromId(other.charset);
}

bool ComandaEditorState::prints(std::string_view via) const {
  return std::ranges::find(vias, via) != vias.end();
}

// Resolved against the draft and its current columns, so the blocks follow edits before they are
// saved.
ComandaBlocks ComandaEditorState::blocks(std::string_view via) const {
  return ComandaCatalog::resolve(via, draft.layout, static_cast<int>(draft.cols));
}

bool ComandaEditorState::compactFont(std::string_view via) const {
  return ComandaLayout::compactFont(draft.layout, via);
}

// The callers of one save, answered together when it ends.
struct ComandaEditorNotifier::SaveFlight {
  std::vector<Completer<void>> waiters;

  // The list is moved out before anyone is answered, so the loop cannot be disturbed by a new
  // waiter, and a second call would find nobody left to answer.
  void finish(const std::exception_ptr& error) {
    auto callers = std::move(waiters);
    for (auto& caller : callers) {
      if (error) {
        caller.fail(error);
      } else {
        caller.complete();
      }
    }
  }
};

// Forgetting the flight here does not strand its callers: performSave holds its own reference and
// still answers them.
AsyncValue<ComandaEditorState> ComandaEditorNotifier::build(Ref&) {
  saveInFlight_.reset();
  load().detach();
  return AsyncValue<ComandaEditorState>::loading();
}

Task<void> ComandaEditorNotifier::load() {
  const AliveToken::Guard alive = aliveGuard();
  // The state may only change once build() has returned.
  co_await guarded(yieldToLoop(), alive);
  try {
    Task<ComandaEditorState> loading = isBluetooth() ? loadBluetooth() : loadDesktop();
    ComandaEditorState loaded = co_await guarded(std::move(loading), alive);
    // Failures of either loader, a missing printer included, end up as the failure state below;
    // cancellation is passed on and leaves the state untouched.
    setState(AsyncValue<ComandaEditorState>::data(std::move(loaded)));
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception&) {
    setState(AsyncValue<ComandaEditorState>::failure(std::current_exception()));
  }
}

// Throws ComandaPrinterNotFound when the configuration no longer holds key_. Settings the printer
// lacks or holds out of range are filled in here, so the editor starts from usable values.
Task<ComandaEditorState> ComandaEditorNotifier::loadDesktop() {
  PrinterConfigNotifier& configs = ref().read(printerConfigNotifierProvider.notifier());
  const PrinterConfig config = co_await guarded(configs.current(), aliveGuard());
  const Printer* printer = comandaPrinterIn(config, key_);
  if (printer == nullptr) {
    throw ComandaPrinterNotFound();
  }
  const PrinterStyle style = printer->style.value_or(PrinterStyle{});
  ComandaSettings settings;
  settings.layout = ComandaDraft::clean(printer->layout ? json::value(*printer->layout) : nullptr);
  settings.model = printer->model;
  settings.width = printer->paperSize.width;
  settings.cols = printer->paperSize.charsPerLine;
  // A missing column count is derived from the paper: 58 mm gives 32 columns, 80 mm gives 48.
  if (settings.cols < 1) {
    settings.cols = printer->paperSize.width < 80 ? 32 : 48;
  }
  settings.trailingFeed = style.trailingFeed;
  settings.dotLeaders = style.dotLeaders;
  settings.charset = printer->charset;
  // Clamped before saved and draft are set, so a stored margin of 7 shows as 4 in both and does
  // not count as a change made by the user.
  settings.leftMargin = std::clamp<std::int64_t>(printer->paperSize.leftMargin, 0, 4);

  ComandaEditorState state;
  state.name = printer->name;
  // Several jobs of one type give a single via, in order of first appearance: order, production,
  // order becomes order, production.
  for (const PrinterPrintJob& job : printer->prints) {
    if (!state.prints(job.type)) {
      state.vias.push_back(job.type);
    }
  }
  // The printer itself is left out as a source. Layouts are kept as stored here and cleaned only
  // when copyFrom uses one.
  for (const Printer& other : config.printers) {
    if (other.id != key_) {
      state.sources.push_back(ComandaCopySource{other.id, other.name, other.layout});
    }
  }
  // The copy into saved has to come before the move into draft, which leaves settings
  // empty-handed.
  state.saved = settings;
  state.draft = std::move(settings);
  co_return state;
}

// Combines three stores: the ticket settings, the printer style and the paired device. Only the
// device may fail without failing the load, since it supplies nothing but the display name.
Task<ComandaEditorState> ComandaEditorNotifier::loadBluetooth() {
  const AliveToken::Guard alive = aliveGuard();
  BluetoothComandaNotifier& comandas = ref().read(bluetoothComandaProvider.notifier());
  BluetoothPrinterStyleNotifier& styles = ref().read(bluetoothPrinterStyleProvider.notifier());
  const std::shared_ptr<BluetoothPrinterRepository> devices =
      ref().read(bluetoothPrinterRepositoryProvider);
  const BluetoothComanda stored = co_await guarded(comandas.current(), alive);
  const std::optional<PrinterStyle> style = co_await guarded(styles.current(), alive);
  std::optional<BluetoothPrinterModel> device;
  try {
    device = devices->getDevice();
  } catch (const std::exception&) {
    // An unreadable paired device only loses its name here.
  }

  ComandaSettings settings;
  settings.model = stored.model.value_or(std::string(kDefaultBluetoothPrinterModel));
  settings.cols = stored.cols();
  // The width is not stored for Bluetooth; it comes from the model's profile, or is 58 mm when the
  // model is unknown.
  const PrinterModelProfile* profile = printerModelById(*settings.model);
  settings.width = profile != nullptr ? profile->paperWidthMm : 58;
  settings.layout = ComandaDraft::clean(stored.layout ? json::value(*stored.layout) : nullptr);
  // Without a stored style the draft starts with five lines of feed and dot leaders on.
  settings.trailingFeed = style ? style->trailingFeed : 5;
  settings.dotLeaders = style ? style->dotLeaders : true;
  settings.charset = stored.charset;
  settings.leftMargin = std::clamp<std::int64_t>(stored.leftMargin.value_or(0), 0, 4);

  ComandaEditorState state;
  state.bluetooth = true;
  // A name made only of spaces trims to empty and gets the default name, just like a missing one.
  const std::string name =
      device && device->name ? std::string(trimUnicodeSpace(*device->name)) : std::string();
  state.name = name.empty() ? "Impressora Bluetooth" : name;
  state.vias = {"order", "production"};
  state.saved = settings;
  state.draft = std::move(settings);
  co_return state;
}

// Every change to a loaded state goes through here. It does nothing while the state is loading,
// failed or empty. The change works on a copy that is published only after it returns, so a change
// that throws leaves the current state as it was.
void ComandaEditorNotifier::edit(const std::function<void(ComandaEditorState&)>& change) {
  const AsyncValue<ComandaEditorState>& current = state();
  if (current.isLoading() || current.hasError() || !current.hasValue()) {
    return;
  }
  ComandaEditorState next = current.value();
  change(next);
  setState(AsyncValue<ComandaEditorState>::data(std::move(next)));
}

// The focus moves to the edited block along with the value. The column count is passed on because
// the draft's current width takes part in setting the value.
void ComandaEditorNotifier::setValue(const std::string& via, const std::string& block,
                                     const std::string& key, const json::value& value) {
  edit([&](ComandaEditorState& s) {
    s.draft.layout =
        ComandaDraft::set(s.draft.layout, via, block, key, value, static_cast<int>(s.draft.cols));
    s.focusVia = via;
    s.focusBlock = block;
  });
}

// The font belongs to the whole via and not to one block, so no block keeps the focus.
void ComandaEditorNotifier::setCompactFont(const std::string& via, bool compact) {
  edit([&](ComandaEditorState& s) {
    s.draft.layout = ComandaDraft::setFont(s.draft.layout, via, compact);
    s.focusVia.reset();
    s.focusBlock.reset();
  });
}

// An unknown model is ignored. A known one replaces width and columns together, so columns chosen
// earlier with setCols are lost and must be set again after a model change.
void ComandaEditorNotifier::setModel(const std::string& modelId) {
  const PrinterModelProfile* profile = printerModelById(modelId);
  if (profile == nullptr) {
    return;
  }
  edit([&](ComandaEditorState& s) {
    s.draft.model = modelId;
    s.draft.width = profile->paperWidthMm;
    s.draft.cols = profile->columns;
  });
}

void ComandaEditorNotifier::setCharset(const std::string& charsetId) {
  edit([&](ComandaEditorState& s) {
    // An id that resolves to the table already in use is not taken over, so the draft keeps the id
    // text it was loaded with.
    if (&PrinterCharset::fromId(charsetId) != &PrinterCharset::fromId(s.draft.charset)) {
      s.draft.charset = charsetId;
    }
  });
}

// Out-of-range input is pulled to the nearest limit: 10 becomes 24 and 70 becomes 64. Columns from
// loading or from a model do not pass through this limit.
void ComandaEditorNotifier::setCols(std::int64_t cols) {
  edit([cols](ComandaEditorState& s) { s.draft.cols = std::clamp<std::int64_t>(cols, 24, 64); });
}

void ComandaEditorNotifier::setLeftMargin(std::int64_t margin) {
  edit([margin](ComandaEditorState& s) {
    s.draft.leftMargin = std::clamp<std::int64_t>(margin, 0, 4);
  });
}

// Kept within 3 to 10 lines, so a request for 1 feeds 3.
void ComandaEditorNotifier::setTrailingFeed(std::int64_t lines) {
  edit([lines](ComandaEditorState& s) {
    s.draft.trailingFeed = std::clamp<std::int64_t>(lines, 3, 10);
  });
}

void ComandaEditorNotifier::setDotLeaders(bool dotLeaders) {
  edit([dotLeaders](ComandaEditorState& s) { s.draft.dotLeaders = dotLeaders; });
}

void ComandaEditorNotifier::resetVia(const std::string& via) {
  edit([&](ComandaEditorState& s) {
    s.draft.layout = ComandaDraft::resetVia(s.draft.layout, via);
    s.focusVia.reset();
    s.focusBlock.reset();
  });
}

// Copies the layout only; model, paper, charset and feed stay those of this printer. An unknown id
// throws from inside the edit, before anything is published. A source without a layout gives the
// cleaned form of null.
void ComandaEditorNotifier::copyFrom(const std::string& printerId) {
  edit([&](ComandaEditorState& s) {
    const auto source = std::ranges::find_if(
        s.sources, [&](const ComandaCopySource& candidate) { return candidate.id == printerId; });
    if (source == s.sources.end()) {
      throw std::invalid_argument("Nenhuma impressora para copiar com o id " + printerId);
    }
    s.draft.layout = ComandaDraft::clean(source->layout ? json::value(*source->layout) : nullptr);
    s.focusVia.reset();
    s.focusBlock.reset();
  });
}

// Goes back to the last saved settings, which are the loaded ones until a save succeeds. The
// saving flag and the copy sources are left alone.
void ComandaEditorNotifier::discard() {
  edit([](ComandaEditorState& s) {
    s.draft = s.saved;
    s.focusVia.reset();
    s.focusBlock.reset();
  });
}

Task<void> ComandaEditorNotifier::save() {
  return run(false);
}

Task<void> ComandaEditorNotifier::applyToAll() {
  return run(true);
}

// The task must be taken from the completer before the completer is moved into the list.
Task<void> ComandaEditorNotifier::join(const std::shared_ptr<SaveFlight>& flight) {
  Completer<void> caller;
  Task<void> task = caller.task();
  flight->waiters.push_back(std::move(caller));
  return task;
}

// While a save is running, a further call starts no write of its own and shares the result of the
// running one. Without a loaded state there is nothing to save and the call succeeds at once.
Task<void> ComandaEditorNotifier::run(bool applyToAll) {
  if (saveInFlight_) {
    return join(saveInFlight_);
  }
  if (!state().hasValue() || state().hasError()) {
    return ready();
  }
  auto flight = std::make_shared<SaveFlight>();
  saveInFlight_ = flight;
  // The caller joins before performSave starts, so it is already on the list however soon the save
  // ends.
  Task<void> caller = join(flight);
  // The save works on this snapshot. If the feed is 5 here and the user sets 6 while it is being
  // written, saved becomes 5 and the draft stays at 6, still unsaved.
  const ComandaSettings captured = state().value().draft;
  edit([](ComandaEditorState& s) { s.saving = true; });
  performSave(this, std::move(flight), captured, applyToAll).detach();
  return caller;
}

// Holds the flight by value, so the waiters outlive the notifier. Any exception is caught and
// kept, because nobody awaits this detached task and the waiters must be answered in every case.
Task<void> ComandaEditorNotifier::performSave(ComandaEditorNotifier* self,
                                              std::shared_ptr<SaveFlight> flight,
                                              ComandaSettings captured, bool applyToAll) {
  const AliveToken::Guard alive = self->aliveGuard();
  std::exception_ptr failure;
  try {
    Task<void> writing = self->write(captured, applyToAll);
    co_await std::move(writing);
  } catch (...) {
    failure = std::current_exception();
  }
  // Once disposed the notifier may be gone: only the callers hear back.
  if (alive) {
    // Cleared before the new state is published, so a save requested in reaction to that state
    // starts afresh and does not join one that is over.
    self->saveInFlight_.reset();
    self->edit([&](ComandaEditorState& s) {
      // On failure saved stays as it was and the draft is kept, so the user can try again without
      // losing edits.
      if (!failure) {
        s.saved = captured;
        if (applyToAll) {
          // The other printers now hold this layout too, so a later copyFrom has to offer it and
          // not the one read at loading.
          for (ComandaCopySource& source : s.sources) {
            source.layout = captured.layout;
          }
        }
      }
      s.saving = false;
    });
  }
  // Comes after the state update, so callers that resume find the new saved settings and the
  // saving flag cleared.
  flight->finish(failure);
}

// Bluetooth needs two writes in sequence: if the settings fail, the style is not attempted, and if
// the style fails, the settings are already stored. The applyToAll flag matters only for desktop
// printers, where everything goes in one call.
Task<void> ComandaEditorNotifier::write(const ComandaSettings& captured, bool applyToAll) {
  if (isBluetooth()) {
    BluetoothComandaNotifier& comandas = ref().read(bluetoothComandaProvider.notifier());
    BluetoothPrinterStyleNotifier& styles = ref().read(bluetoothPrinterStyleProvider.notifier());
    Task<void> savingSettings = comandas.save(comandaBluetoothDraft(captured));
    co_await std::move(savingSettings);
    Task<void> savingStyle =
        styles.setStyle(comandaSampleStyle(captured.trailingFeed, captured.dotLeaders));
    co_await std::move(savingStyle);
    co_return;
  }
  ComandaSave settings;
  settings.layout = captured.layout;
  settings.model = captured.model;
  settings.width = captured.width;
  settings.cols = captured.cols;
  settings.leftMargin = captured.leftMargin;
  settings.dotLeaders = captured.dotLeaders;
  settings.trailingFeed = captured.trailingFeed;
  settings.charset = captured.charset;
  settings.applyToAll = applyToAll;
  PrinterConfigNotifier& configs = ref().read(printerConfigNotifierProvider.notifier());
  Task<void> saving = configs.saveComanda(key_, std::move(settings));
  co_await std::move(saving);
}

// Waits as one more caller of the running save and returns at once when there is none. A failed
// save also counts as settled, so this tells the caller only that the write is over.
Task<void> ComandaEditorNotifier::settled() {
  if (!saveInFlight_) {
    co_return;
  }
  Task<void> waiting = join(saveInFlight_);
  try {
    co_await std::move(waiting);
  } catch (const std::exception&) {
    // The caller of the save reports it.
  }
}

Task<ComandaPrintOutcome> ComandaEditorNotifier::printTest(std::string via, ComandaSample sample) {
  return testPrint(TestKind::sample, std::move(via), sample);
}

// The via and the sample only fill the parameters: testPrint's two branches use them for
// TestKind::sample alone. The charset sheet does the same.
Task<ComandaPrintOutcome> ComandaEditorNotifier::printHighlights() {
  return testPrint(TestKind::highlights, "order", ComandaSample::delivery);
}

Task<ComandaPrintOutcome> ComandaEditorNotifier::printCharsetSheet() {
  return testPrint(TestKind::charset, "order", ComandaSample::delivery);
}

Task<ComandaPrintOutcome> ComandaEditorNotifier::testPrint(TestKind kind, std::string via,
                                                           ComandaSample sample) {
  if (!state().hasValue() || state().hasError()) {
    return ready(ComandaPrintOutcome::failed);
  }
  // Any via other than production is printed as an order ticket.
  const PrintType type = via == "production" ? PrintType::production : PrintType::order;
  ComandaSettings draft = state().value().draft;
  return isBluetooth() ? testPrintOnBluetooth(kind, std::move(draft), type, sample)
                       : testPrintOnDesktop(kind, std::move(draft), type, sample);
}

// Splits the draft into settings and style the same way write does, so the test uses the values a
// save would store.
Task<ComandaPrintOutcome> ComandaEditorNotifier::testPrintOnBluetooth(TestKind kind,
                                                                      ComandaSettings draft,
                                                                      PrintType type,
                                                                      ComandaSample sample) {
  const std::shared_ptr<ComandaTestPrint> printer = ref().read(comandaTestPrintProvider);
  const BluetoothComanda settings = comandaBluetoothDraft(draft);
  const PrinterStyle style = comandaSampleStyle(draft.trailingFeed, draft.dotLeaders);
  Task<BluetoothPrintResult> printing =
      kind == TestKind::sample ? printer->printSampleOnBluetooth(settings, sample, style, type)
      : kind == TestKind::highlights ? printer->printHighlightsOnBluetooth(settings, style)
                                     : printer->printCharsetSheetOnBluetooth(settings, style);
  const BluetoothPrintResult result = co_await std::move(printing);
  co_return comandaBluetoothOutcome(result);
}

Task<ComandaPrintOutcome> ComandaEditorNotifier::testPrintOnDesktop(TestKind kind,
                                                                    ComandaSettings draft,
                                                                    PrintType type,
                                                                    ComandaSample sample) {
  const AliveToken::Guard alive = aliveGuard();
  const std::shared_ptr<ComandaTestPrint> printer = ref().read(comandaTestPrintProvider);
  ProviderContainer& container = ref().container();
  // Only a table bill printed as an order ticket depends on the print client's version; other
  // samples and sheets skip the question.
  if (kind == TestKind::sample && sample == ComandaSample::tableBill && type == PrintType::order) {
    // Asked again: the print client may have been updated since the editor
    // opened.
    container.invalidate(printClientVersionProvider);
    Task<std::optional<std::string>> asking = container.read(printClientVersionProvider.future());
    const std::optional<std::string> version = co_await guarded(std::move(asking), alive);
    if (!supportsTableBill(version)) {
      co_return ComandaPrintOutcome::printClientOutdated;
    }
  }
  PrinterConfigNotifier& configs = ref().read(printerConfigNotifierProvider.notifier());
  const PrinterConfig config = co_await guarded(configs.current(), alive);
  // The printer may have been removed since the editor loaded. That reaches the caller as an
  // exception and not as a failed outcome.
  if (comandaPrinterIn(config, key_) == nullptr) {
    throw ComandaPrinterNotFound();
  }
  const LayoutTestDraft job = comandaLayoutTestDraft(key_, draft);
  Task<bool> printing = kind == TestKind::sample ? printer->printSampleOnDesktop(job, sample, type)
                        : kind == TestKind::highlights ? printer->printHighlightsOnDesktop(job)
                                                       : printer->printCharsetSheetOnDesktop(job);
  const bool printed = co_await std::move(printing);
  co_return printed ? ComandaPrintOutcome::sent : ComandaPrintOutcome::failed;
}

// Each printer key has an editor of its own. Being disposed automatically, it can vanish during a
// wait, which is why confirmLeaveComanda checks for it again after each one.
const ProviderFamily<NotifierProvider<ComandaEditorNotifier>, std::string> comandaEditorProvider{
    "comandaEditorProvider", ProviderOptions{.autoDispose = true}};

// Answers true when the editor may be left. A running save is awaited first, so the user is not
// asked about changes that are just being stored; if that save fails, they are still in the draft
// and the question comes up.
Task<bool> confirmLeaveComanda(ProviderContainer& container, std::string printerKey,
                               std::function<Task<bool>()> confirmDiscard) {
  const auto editor = comandaEditorProvider(printerKey);
  if (!container.exists(editor)) {
    co_return true;
  }
  Task<void> settling = container.read(editor.notifier()).settled();
  co_await std::move(settling);
  if (!container.exists(editor)) {
    co_return true;
  }
  const AsyncValue<ComandaEditorState> current = container.read(editor);
  // An editor still loading or failed to load has no edits to lose, so it can be left without
  // asking.
  if (!current.hasValue() || current.hasError() || !current.value().dirty()) {
    co_return true;
  }
  Task<bool> asking = confirmDiscard();
  const bool confirmed = co_await std::move(asking);
  if (!confirmed) {
    co_return false;
  }
  // The editor may have closed while the question was open, and then there is no draft left to
  // discard.
  if (container.exists(editor)) {
    container.read(editor.notifier()).discard();
  }
  co_return true;
}

}  // namespace pdv
