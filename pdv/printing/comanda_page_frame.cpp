/*
 * Works out what the editor page shows from an editor state, the open tab and the print client's
 * version as an asynchronous value. comandaTestPrintsAllowed judges the version, and
 * comandaUpdateBanner starts from that answer, so a banner appears only where test prints are
 * refused. comandaPageActions takes the permission as a plain flag and combines it with the
 * draft's state. Nothing is stored between calls, so a result holds only for the values passed in.
 */
#include "pdv/printing/comanda_page_frame.h"

#include "core/printing/comanda_layout.h"

namespace pdv {

std::string_view comandaTabLabel(ComandaTab tab) {
  switch (tab) {
    case ComandaTab::order:
      return "Pedido";
    case ComandaTab::production:
      return "Cozinha";
    case ComandaTab::printer:
      return "Impressora";
  }
  // Only a value outside the three enumerators gets here.
  return "Pedido";
}

// A printer that prints neither kind also opens on the order tab.
ComandaTab comandaFirstTab(const ComandaEditorState& state) {
  return state.prints("production") && !state.prints("order") ? ComandaTab::production
                                                              : ComandaTab::order;
}

bool comandaTestPrintsAllowed(bool bluetooth,
                              const AsyncValue<std::optional<std::string>>& version) {
  if (bluetooth) {
    return true;
  }
  const auto& known = version.valueIfAny();
  // An error refuses the tests whatever value is held beside it. The known check asks whether
  // there is an answer at all; the answer itself may still be an empty version.
  return !version.hasError() && known && ComandaTestPrint::supportsLayoutTest(*known);
}

std::optional<std::string> comandaUpdateBanner(
    bool bluetooth, const AsyncValue<std::optional<std::string>>& version) {
  if (bluetooth || comandaTestPrintsAllowed(bluetooth, version)) {
    return std::nullopt;
  }
  if (version.hasError()) {
    return "Não foi possível verificar o print client. Os testes de impressão ficam desligados.";
  }
  if (version.isLoading()) {
    return std::nullopt;
  }
  // The answer is in by now. A version that is present has already failed the support check above,
  // so only the update text remains for it.
  if (!version.value()) {
    return "Instale o print client para imprimir os testes.";
  }
  return "Atualize o print client para a comanda sair como na prévia. Os testes de impressão "
         "ficam desligados até lá.";
}

ComandaPageActions comandaPageActions(const ComandaEditorState& state, ComandaTab tab,
                                      bool testPrintsAllowed, bool printing) {
  const bool hasSources = !state.sources.empty();
  // Discard and save both need unsaved changes and no running save. Applying to all needs no
  // changes, since a saved layout can be copied too.
  const bool editable = state.dirty() && !state.saving;
  return ComandaPageActions{
      .testPrintEnabled = testPrintsAllowed && !printing,
      .copyShown = hasSources,
      .applyAllShown = hasSources,
      .applyAllEnabled = hasSources && !state.saving,
      .resetEnabled = tab != ComandaTab::printer,
      .discardEnabled = editable,
      .saveEnabled = editable,
      .saveLabel = state.saving ? "Salvando…" : "Salvar",
  };
}

ComandaSample comandaSampleForVia(std::string_view via, ComandaSample sample) {
  // Only tableBill with the production via is replaced. Passing the resulting table back with the
  // order via keeps it; the bill does not return.
  return via == ComandaLayout::kProductionVia && sample == ComandaSample::tableBill
             ? ComandaSample::table
             : sample;
}

std::string comandaApplyAllMessage(std::size_t otherPrinters) {
  // 1 gives the singular without a number; 3 gives "a das outras 3 impressoras".
  const std::string target = otherPrinters == 1
                                 ? "a da outra impressora"
                                 : "a das outras " + std::to_string(otherPrinters) + " impressoras";
  return "A comanda do Pedido e da Cozinha desta impressora vai substituir " + target +
         ". O modelo, as colunas, a tabela de caracteres e o espaço final de cada uma não mudam.";
}

std::string comandaResetToast(std::string_view via) {
  return std::string(via == ComandaLayout::kProductionVia ? "Cozinha" : "Pedido") +
         " voltou ao padrão. Salve para manter.";
}

std::string_view comandaPrintOutcomeToast(ComandaPrintOutcome outcome) {
  switch (outcome) {
    case ComandaPrintOutcome::sent:
      return "Teste enviado para a impressora.";
    case ComandaPrintOutcome::noPrinter:
      return "Nenhuma impressora Bluetooth pareada.";
    case ComandaPrintOutcome::failed:
      return "A impressora não respondeu. Confira se está ligada e com papel.";
    case ComandaPrintOutcome::printClientOutdated:
      return "Atualize o print client para imprimir a conta da mesa";
  }
  return "A impressora não respondeu. Confira se está ligada e com papel.";
}

}  // namespace pdv
