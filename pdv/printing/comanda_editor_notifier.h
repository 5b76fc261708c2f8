#pragma once
// The ticket layout editor's state for one printer: the settings as saved,
// a draft every edit changes, whether they differ, one save at a time, and
// the test prints of the draft. The key is a printer id of print-config.json
// or "bluetooth" for the Bluetooth printer's stored settings.
//
//   auto& editor = container.read(comandaEditorProvider(printerId).notifier());
//   editor.setValue("order", "attendant", "show", false);
//   co_await editor.save();

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/printing/comanda_catalog.h"
#include "core/printing/comanda_sample.h"
#include "pdv/printing/comanda_test_print.h"

namespace pdv {

// The editable settings of one printer.
struct ComandaSettings {
  boost::json::object layout;
  std::optional<std::string> model;
  std::int64_t width = 80;  // millimetres
  std::int64_t cols = 48;
  std::int64_t trailingFeed = 6;
  std::optional<std::string> charset;
  std::int64_t leftMargin = 0;  // 0..4
  bool dotLeaders = true;

  // The same settings for the printer: code page ids count by the page they
  // select, so absent, "cp850" and an unknown id are one setting.
  bool sameAs(const ComandaSettings& other) const;

  friend bool operator==(const ComandaSettings&, const ComandaSettings&) = default;
};

// Another printer whose layout can be copied, as stored.
struct ComandaCopySource {
  std::string id;
  std::string name;
  std::optional<boost::json::object> layout;

  friend bool operator==(const ComandaCopySource&, const ComandaCopySource&) = default;
};

struct ComandaEditorState {
  bool bluetooth = false;
  std::string name;
  // The copy kinds the printer prints ("order", "production"), in order.
  std::vector<std::string> vias;
  std::vector<ComandaCopySource> sources;
  ComandaSettings saved;
  ComandaSettings draft;
  // The block last changed in the options, which the preview outlines.
  std::optional<std::string> focusVia;
  std::optional<std::string> focusBlock;
  bool saving = false;

  bool dirty() const { return !draft.sameAs(saved); }
  bool prints(std::string_view via) const;
  ComandaBlocks blocks(std::string_view via) const;
  bool compactFont(std::string_view via) const;

  friend bool operator==(const ComandaEditorState&, const ComandaEditorState&) = default;
};

enum class ComandaPrintOutcome { sent, noPrinter, failed, printClientOutdated };

class ComandaPrinterNotFound : public std::runtime_error {
 public:
  ComandaPrinterNotFound() : std::runtime_error("Esta impressora não existe mais.") {}
};

class ComandaEditorNotifier : public Notifier<AsyncValue<ComandaEditorState>> {
 public:
  static constexpr std::string_view kBluetoothKey = "bluetooth";

  explicit ComandaEditorNotifier(std::string printerKey) : key_(std::move(printerKey)) {}
  AsyncValue<ComandaEditorState> build(Ref& ref) override;

  // Edits change the draft only while the state is loaded.
  void setValue(const std::string& via, const std::string& block, const std::string& key,
                const boost::json::value& value);
  void setCompactFont(const std::string& via, bool compact);
  // A known model brings its paper width and columns; an unknown id changes
  // nothing.
  void setModel(const std::string& modelId);
  // An id selecting the page already chosen changes nothing.
  void setCharset(const std::string& charsetId);
  void setCols(std::int64_t cols);           // 24..64
  void setLeftMargin(std::int64_t margin);   // 0..4
  void setTrailingFeed(std::int64_t lines);  // 3..10
  void setDotLeaders(bool dotLeaders);
  void resetVia(const std::string& via);
  // Throws std::invalid_argument for an id that is not among the sources.
  void copyFrom(const std::string& printerId);
  void discard();

  // Writes the draft; a save asked for while one runs joins it (whatever
  // its flag). Edits made meanwhile stay in the draft.
  Task<void> save();
  // The same, also giving every other printer a copy of the layout.
  Task<void> applyToAll();
  // Finishes once no save runs; a failed save does not fail it.
  Task<void> settled();

  // Test prints of the draft. A printer gone from print-config.json throws
  // ComandaPrinterNotFound; everything else is an outcome.
  Task<ComandaPrintOutcome> printTest(std::string via, ComandaSample sample);
  Task<ComandaPrintOutcome> printHighlights();
  Task<ComandaPrintOutcome> printCharsetSheet();

 private:
  struct SaveFlight;
  enum class TestKind { sample, highlights, charset };

  bool isBluetooth() const { return key_ == kBluetoothKey; }
  void edit(const std::function<void(ComandaEditorState&)>& change);
  Task<void> load();
  Task<ComandaEditorState> loadDesktop();
  Task<ComandaEditorState> loadBluetooth();
  Task<void> run(bool applyToAll);
  static Task<void> join(const std::shared_ptr<SaveFlight>& flight);
  static Task<void> performSave(ComandaEditorNotifier* self, std::shared_ptr<SaveFlight> flight,
                                ComandaSettings captured, bool applyToAll);
  Task<void> write(const ComandaSettings& captured, bool applyToAll);
  Task<ComandaPrintOutcome> testPrint(TestKind kind, std::string via, ComandaSample sample);
  Task<ComandaPrintOutcome> testPrintOnDesktop(TestKind kind, ComandaSettings draft, PrintType type,
                                               ComandaSample sample);
  Task<ComandaPrintOutcome> testPrintOnBluetooth(TestKind kind, ComandaSettings draft,
                                                 PrintType type, ComandaSample sample);

  std::string key_;
  std::shared_ptr<SaveFlight> saveInFlight_;
};

// One editor per printer key while something watches it.
extern const ProviderFamily<NotifierProvider<ComandaEditorNotifier>, std::string>
    comandaEditorProvider;

// Whether the editor of that printer may be left: true when none exists or
// nothing is unsaved; otherwise `confirmDiscard` asks, and a yes discards
// the draft first.
Task<bool> confirmLeaveComanda(ProviderContainer& container, std::string printerKey,
                               std::function<Task<bool>()> confirmDiscard);

}  // namespace pdv
