#pragma once
// What the ticket layout editor's page shows around the options and the
// preview, worked out from the editor state and the print client's version:
// the first tab, whether test prints may run, the print client banner, which
// actions are offered and enabled, and the texts of its toasts and dialogs.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/providers/async_value.h"
#include "pdv/printing/comanda_editor_notifier.h"

namespace pdv {

enum class ComandaTab { order, production, printer };

// "Pedido", "Cozinha", "Impressora".
std::string_view comandaTabLabel(ComandaTab tab);
// The kitchen tab for a printer that prints only kitchen copies.
ComandaTab comandaFirstTab(const ComandaEditorState& state);

// Always for the Bluetooth printer; for a desktop printer once the print
// client reports 1.8.4 or newer.
bool comandaTestPrintsAllowed(bool bluetooth,
                              const AsyncValue<std::optional<std::string>>& version);
// The warning over a desktop printer whose tests may not run; none while
// the version is being asked.
std::optional<std::string> comandaUpdateBanner(
    bool bluetooth, const AsyncValue<std::optional<std::string>>& version);

// The actions of the page for the state it shows.
struct ComandaPageActions {
  bool testPrintEnabled = false;  // "Imprimir teste" and "Imprimir destaques"
  bool copyShown = false;
  bool applyAllShown = false;
  bool applyAllEnabled = false;
  bool resetEnabled = false;
  bool discardEnabled = false;
  bool saveEnabled = false;
  std::string_view saveLabel;  // "Salvar", "Salvando…" while saving
};
ComandaPageActions comandaPageActions(const ComandaEditorState& state, ComandaTab tab,
                                      bool testPrintsAllowed, bool printing);

// The sample after choosing a via: the kitchen copy has no table bill.
ComandaSample comandaSampleForVia(std::string_view via, ComandaSample sample);

std::string comandaApplyAllMessage(std::size_t otherPrinters);
std::string comandaResetToast(std::string_view via);
std::string_view comandaPrintOutcomeToast(ComandaPrintOutcome outcome);

}  // namespace pdv
