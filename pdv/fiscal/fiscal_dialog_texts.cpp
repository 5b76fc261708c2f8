#include "pdv/fiscal/fiscal_dialog_texts.h"

#include "core/utils/text_utils.h"

namespace pdv {

FiscalPromptTexts fiscalPromptTexts(const std::optional<FiscalDocumentModel>& previousAttempt) {
  if (!previousAttempt) {
    return {"Deseja emitir a nota fiscal deste pedido?",
            "Você pode acompanhar todo o processo de emissão pelo serviço fiscal."};
  }
  const FiscalDocumentModel& attempt = *previousAttempt;
  std::string body = "A tentativa anterior (nº " + std::to_string(attempt.nNf) + ", série " +
                     std::to_string(attempt.serie) + ") foi recusada pela SEFAZ.";
  if (attempt.cStat == FiscalDocumentModel::kDuplicateNumberStatus) {
    body +=
        " A SEFAZ já tem outra nota naquele número, então ele não pode ser reaproveitado — esta "
        "sai com um número novo.";
    if (attempt.tpEmis == 9) {
      body += " O cupom entregue ao cliente não vale mais: entregue o novo.";
    }
  } else if (attempt.allowsRetryOnSameNumber()) {
    body += " O número continua valendo: esta nota sai com o mesmo nº " +
            std::to_string(attempt.nNf) + ".";
  } else {
    body += " Esta nota sai com um número novo.";
  }
  return {"Emitir a nota fiscal novamente?", std::move(body)};
}

FiscalResultView fiscalResultView(const FiscalEmissionResult& result) {
  const bool hasDocument = result.document.has_value();
  const auto orElse = [](const std::string& text, const char* fallback) {
    return text.empty() ? std::string(fallback) : text;
  };
  switch (result.status) {
    case FiscalEmissionStatus::contingency:
    case FiscalEmissionStatus::contingencyAmbiguous:
      if (!hasDocument) {
        return {"A SEFAZ não respondeu.",
                "O número fica reservado e a conferência é automática. Pode emitir de novo: será "
                "no mesmo número.",
                "help-browser-symbolic", kFiscalAmber};
      }
      if (result.notSaved) {
        return {"Nota emitida em contingência, mas não gravada neste caixa.",
                orElse(result.xMotivo,
                       "Ela vale para o cliente, mas existe só na memória do aplicativo. Não feche "
                       "o aplicativo e chame o suporte."),
                "dialog-error-symbolic", kFiscalRed};
      }
      if (result.notQueued) {
        return {"Nota emitida em contingência, mas fora da fila de envio.",
                orElse(result.xMotivo,
                       "Ela vale para o cliente, mas ainda não vai subir para a SEFAZ. Chame o "
                       "suporte."),
                "dialog-warning-symbolic", kFiscalRed};
      }
      if (result.status == FiscalEmissionStatus::contingency) {
        return {"Nota emitida em contingência.",
                "Ela vale para o cliente e será enviada à SEFAZ automaticamente.",
                "network-offline-symbolic", kFiscalAmber};
      }
      return {"Nota emitida em contingência.",
              "Esta nota já vale para o cliente. A tentativa anterior se resolve sozinha.",
              "network-offline-symbolic", kFiscalAmber};
    case FiscalEmissionStatus::rejected:
      return {"A SEFAZ recusou a nota.",
              orElse(result.xMotivo,
                     "Corrija o que ela apontou e emita de novo. O número não foi perdido."),
              "dialog-error-symbolic", kFiscalRed};
    case FiscalEmissionStatus::denied:
      return {"Uso denegado pela SEFAZ.",
              orElse(result.xMotivo,
                     "A venda não pode ser faturada nesta nota. Fale com a contabilidade."),
              "security-low-symbolic", kFiscalRed};
    case FiscalEmissionStatus::configError:
      return {"Não foi possível emitir a nota.",
              orElse(std::string(trimUnicodeSpace(result.xMotivo)),
                     "Confira no painel o certificado e as configurações fiscais da loja."),
              "emblem-system-symbolic", kFiscalRed};
    case FiscalEmissionStatus::dataError:
      return {"Não foi possível montar a nota.",
              orElse(std::string(trimUnicodeSpace(result.xMotivo)),
                     "O suporte já foi avisado. Não adianta tentar de novo agora."),
              "applications-system-symbolic", kFiscalRed};
    case FiscalEmissionStatus::timeout:
      return {"Sem resposta da SEFAZ.",
              "A nota pode ter saído, então o número fica reservado para ela. A conferência é "
              "automática.",
              "appointment-soon-symbolic", kFiscalAmber};
    case FiscalEmissionStatus::serviceDown:
    case FiscalEmissionStatus::authorized:
      break;
  }
  return {
      "A nota não foi emitida.",
      orElse(result.xMotivo, "Sem conexão. O número fica reservado: emita de novo quando voltar."),
      "network-offline-symbolic", kFiscalAmber};
}

FiscalInfoView fiscalInfoView(const FiscalDocumentModel& document) {
  const std::string& status = document.statusCurrent;
  if (status == "canceled") {
    return {FiscalInfoStatus::canceled,        "Nota fiscal cancelada",
            "Esta nota fiscal foi cancelada.", std::nullopt,
            "process-stop-symbolic",           kFiscalRed};
  }
  if (status == "issued") {
    return {FiscalInfoStatus::authorized,
            "Nota fiscal autorizada",
            "Esta nota fiscal foi autorizada pela SEFAZ.",
            std::nullopt,
            "emblem-ok-symbolic",
            kFiscalGreen};
  }
  if (status == "contingency") {
    return {FiscalInfoStatus::contingency,
            "Nota fiscal em contingência",
            "A nota fiscal foi salva em contingência. Ela será enviada automaticamente após "
            "normalização com a SEFAZ.",
            std::nullopt,
            "network-offline-symbolic",
            kFiscalAmber};
  }
  if (status == "denied") {
    return {FiscalInfoStatus::denied,
            "Nota fiscal denegada",
            "A SEFAZ denegou o uso desta nota. O número foi consumido e não pode ser "
            "reaproveitado. Entre em contato com o suporte.",
            std::nullopt,
            "security-low-symbolic",
            kFiscalRed};
  }
  if (status == "invalidated") {
    return {FiscalInfoStatus::invalidated,
            "Numeração inutilizada",
            "Este número foi inutilizado junto à SEFAZ e não corresponde a nenhuma nota.",
            std::nullopt,
            "user-trash-symbolic",
            kFiscalGrey};
  }
  if (status == "discarded") {
    return {FiscalInfoStatus::discarded,
            "Tentativa descartada",
            "O pedido foi cancelado antes de a nota ser autorizada, então não há nota. O número "
            "será inutilizado junto à SEFAZ.",
            std::nullopt,
            "user-trash-symbolic",
            kFiscalGrey};
  }
  if (status == "rejected" && document.cStat == FiscalDocumentModel::kDuplicateNumberStatus) {
    return {FiscalInfoStatus::duplicate,
            "Número já usado na SEFAZ",
            "A SEFAZ já tem outra nota neste número, então ele não pode mais ser usado. Emita de "
            "novo: a nota sairá com um número novo, e é esse cupom que vale para o cliente.",
            std::string("Emitir com número novo"),
            "security-low-symbolic",
            kFiscalRed};
  }
  if (status == "rejected") {
    return {FiscalInfoStatus::rejected,
            "Nota fiscal recusada",
            "A SEFAZ recusou esta nota. O número continua valendo: ao emitir de novo, a nota sai "
            "com o mesmo número.",
            std::string("Emitir novamente"),
            "emblem-important-symbolic",
            kFiscalAmber};
  }
  return {FiscalInfoStatus::pending,
          "Nota fiscal sem autorização",
          "Esta nota ainda não foi autorizada pela SEFAZ. Tente emitir novamente; se o erro "
          "continuar, entre em contato com o suporte.",
          std::nullopt,
          "dialog-question-symbolic",
          kFiscalAmber};
}

std::string groupedAccessKey(const std::string& key) {
  std::string out;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (i > 0 && i % 4 == 0) {
      out += ' ';
    }
    out += key[i];
  }
  return out;
}

}  // namespace pdv
