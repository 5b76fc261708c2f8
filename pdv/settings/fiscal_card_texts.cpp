/*
 * Turns fiscal state into the Portuguese texts, tones and button choices of the NFC-e card. The
 * functions keep no state between calls: the card passes in what it knows and gets back a value to
 * draw. Numbering input runs through parseFiscalNumberField, then validateFiscalNumberField;
 * fiscalWinningFloor compares the typed number with the highest stored one, and its result is the
 * floor that fiscalFloorWarningText words. The signer's strip, header button and check result are
 * derived separately from install, status and update data.
 */
#include "pdv/settings/fiscal_card_texts.h"

#include <charconv>
#include <string>

#include "pdv/printing/print_client_banner.h"

namespace pdv {

namespace {

// Returns a view into the caller's characters, not a copy, so it is valid only as long as they
// are. Text made of blanks alone comes back empty.
std::string_view trimmedFiscalField(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

const std::vector<FiscalModeOption>& fiscalModeOptions() {
  static const std::vector<FiscalModeOption> options{
      {FiscalEmissionMode::confirm, "Confirmar (padrão)",
       "Pergunta antes de emitir, com opção de voltar."},
      {FiscalEmissionMode::automatic, "Automática",
       "Emite automaticamente sem confirmação. Não imprime a DANFE."},
      {FiscalEmissionMode::forced, "Confirmar sem cancelar",
       "Pergunta antes de emitir, sem opção de voltar."},
  };
  return options;
}

FiscalNumberingTileText fiscalNumberingTileText(
    const std::optional<FiscalNumberingPreferences>& numbering) {
  // One absent number is enough to count as missing, so the dereferences below are reached only
  // with both present.
  if (!numbering || !numbering->serie || !numbering->nextNumber) {
    return {true, "Cadastre a série e o número antes de emitir"};
  }
  return {false, "Série " + std::to_string(*numbering->serie) + " · próximo número " +
                     std::to_string(*numbering->nextNumber)};
}

FiscalPendingTileText fiscalPendingTileText(std::int64_t count, bool critical, bool alerting) {
  FiscalPendingTileText out;
  // Critical outranks alerting, and the tone does not depend on count: with count 0 and critical
  // set, the text says nothing is waiting while the tone stays critical.
  out.tone = critical ? FiscalTone::critical : alerting ? FiscalTone::warning : FiscalTone::neutral;
  out.waiting = count != 0;
  if (count == 0) {
    out.text = "Nada aguardando envio";
  } else if (critical) {
    out.text = count == 1 ? "1 nota não conseguiu subir"
                          : std::to_string(count) + " notas não conseguiram subir";
  } else {
    out.text = count == 1 ? "1 nota aguardando a conexão voltar"
                          : std::to_string(count) + " notas aguardando a conexão voltar";
  }
  return out;
}

// Trimming comes first because std::from_chars skips no leading blanks. " 12 " gives 12 and "-3"
// gives -3, which is left to the range check; "+5" gives none, since from_chars takes no plus
// sign.
std::optional<std::int64_t> parseFiscalNumberField(std::string_view text) {
  text = trimmedFiscalField(text);
  if (text.empty()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars succeeds on a numeric prefix, so "12a" parses as 12 with `stop` at the 'a'.
  // Comparing with `end` is what rejects it.
  if (error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// The parser answers none both for text that is no number and for one that overflows, so the
// digits are looked at again to pick the message. With 1 to 889, "abc" asks for a number, while
// "0" and a string of thirty nines both get "Entre 1 e 889".
std::optional<std::string> validateFiscalNumberField(std::string_view text, std::int64_t min,
                                                     std::int64_t max) {
  const std::optional<std::int64_t> value = parseFiscalNumberField(text);
  if (!value) {
    // A number too long for any integer is still a number: out of range.
    const std::string_view digits = trimmedFiscalField(text);
    const bool allDigits = !digits.empty() && digits.find_first_not_of("0123456789") ==
                                                  std::string_view::npos;
    if (!allDigits) {
      return std::string("Informe um número");
    }
  } else if (*value >= min && *value <= max) {
    return std::nullopt;
  }
  return "Entre " + std::to_string(min) + " e " + std::to_string(max);
}

// With 41 as the highest stored number, typing 41 or less yields 42, while typing 42 yields none
// because 42 already follows it. A series without stored numbers has no floor.
std::optional<std::int64_t> fiscalWinningFloor(std::int64_t typedNext,
                                               std::optional<std::int64_t> highest) {
  if (highest && typedNext < *highest + 1) {
    return *highest + 1;
  }
  return std::nullopt;
}

const char* const kFiscalRepeatNote =
    "Repetir um número já usado é recusado pela SEFAZ, e a venda não sai até a numeração passar "
    "do que ela já tem.";

// `floor` is one past the highest stored number, hence floor - 1 in the text: a floor of 42 reads
// as slips up to 41 and emission starting at 42. A blocking number changes the button from an
// offer to discard into a statement that restarting is impossible.
FiscalFloorWarningText fiscalFloorWarningText(std::int64_t floor, std::string_view typed,
                                              std::optional<std::int64_t> blockingNumber) {
  FiscalFloorWarningText out;
  out.warning = "Este caixa tem fichas até o " + std::to_string(floor - 1) +
                " nesta série, então a emissão vai começar no " + std::to_string(floor) +
                ". O número digitado só vale se for maior que esse.";
  if (blockingNumber) {
    out.buttonLabel = "Não é possível recomeçar do " + std::string(typed);
    out.caption = "A nota nº" + std::to_string(*blockingNumber) +
                  " já tem chave de acesso: esse número pode estar na SEFAZ e não volta.";
  } else {
    out.buttonLabel = "Descartar fichas sem nota e recomeçar do " + std::string(typed);
    out.caption =
        "Só apaga tentativas que não viraram nota nenhuma. Ficha com chave de acesso nunca é "
        "descartada.";
  }
  return out;
}

std::string fiscalDiscardRefusedText(std::int64_t blockingNumber) {
  return "A nota nº" + std::to_string(blockingNumber) +
         " já tem chave de acesso. A SEFAZ pode tê-la recebido, então este número não volta.";
}

std::string fiscalDiscardResultText(std::size_t removed, std::int64_t next) {
  if (removed == 0) {
    return "Nenhuma ficha a descartar nesta faixa.";
  }
  return std::to_string(removed) + " ficha(s) sem nota descartada(s). A numeração recomeça no " +
         std::to_string(next) + ".";
}

// The order of the checks is the priority. A running or failed install hides the status, and an
// available update is reported before health is looked at, so a failing signer with a newer
// version shows the update strip. The health switch relies on the earlier return for an absent
// status.
FiscalCliBannerStrip fiscalCliBannerStrip(const FiscalCliBannerInputs& in) {
  using Kind = FiscalCliBannerKind;
  using Action = FiscalCliBannerAction;
  if (const auto* running = std::get_if<InstallInProgress>(&in.install)) {
    const PrintClientBannerStrip progress = installProgressStrip(running->progress);
    return {Kind::progress, progress.title, progress.text, Action::none, ""};
  }
  if (const auto* failed = std::get_if<InstallFailed>(&in.install)) {
    // An unknown status counts as not installed here, so the title then speaks of installing and
    // not of updating.
    const bool wasInstalled = in.status && in.status->health != FiscalCliHealth::missing;
    return {Kind::failed,
            wasInstalled ? "Falha ao atualizar o assinador" : "Falha ao instalar o assinador",
            failed->message, Action::install, "Tentar novamente"};
  }
  if (!in.status) {
    return {Kind::checking, "Verificando o assinador fiscal",
            "Conferindo se ele está instalado neste computador.", Action::none, ""};
  }
  if (in.update && in.update->available()) {
    const std::string installed = in.update->installed.value_or("");
    const std::string latest = in.update->latest.value_or("");
    if (in.autoUpdating) {
      return {Kind::updating, "Atualizando o assinador fiscal",
              "De " + installed + " para " + latest + " em segundo plano.", Action::none, ""};
    }
    return {Kind::update, "Atualização do assinador disponível",
            "Versão atual " + installed + " → " + latest + " disponível.", Action::install,
            "Atualizar agora"};
  }
  switch (in.status->health) {
    case FiscalCliHealth::ok:
      return {Kind::ok, "Assinador fiscal instalado",
              in.status->version ? "Versão " + *in.status->version + " instalada."
                                 : std::string("Emite notas com o caixa sem conexão."),
              Action::none, ""};
    case FiscalCliHealth::missing:
      return {Kind::missing, "Assinador fiscal não instalado",
              "Sem ele, este caixa não emite nota quando fica sem conexão.", Action::none, ""};
    case FiscalCliHealth::failing:
      return {Kind::notWorking, "Assinador instalado, mas não está operando",
              in.status->detail.value_or("Ele não consegue assinar notas."), Action::verify,
              "Verificar"};
    case FiscalCliHealth::unreachable:
      // Leaves the switch for the return below, which also covers a health value outside the
      // listed cases.
      break;
  }
  return {Kind::notWorking, "Assinador instalado, mas não está operando", "Ele não respondeu.",
          Action::verify, "Verificar"};
}

FiscalCliHeaderButton fiscalCliHeaderButton(const std::optional<FiscalCliStatus>& status,
                                            const InstallState& install) {
  // Only a status known to be missing makes this an install button; before the first check it is
  // labelled as an update. A running install disables it in either role.
  const bool installs = status && status->health == FiscalCliHealth::missing;
  return {installs ? "Instalar assinador" : "Atualizar assinador", installs,
          !std::holds_alternative<InstallInProgress>(install)};
}

FiscalCliCheckOutcome fiscalCliCheckOutcome(const std::optional<FiscalCliUpdate>& update) {
  // An answer without a latest version counts as a failed lookup, which also makes the dereference
  // of `latest` below valid.
  if (!update || !update->latest) {
    return {true, "Falha ao verificar atualizações."};
  }
  if (update->available()) {
    return {false, "Nova versão disponível: " + *update->latest};
  }
  return {false, "Assinador já está na versão mais recente."};
}

}  // namespace pdv
