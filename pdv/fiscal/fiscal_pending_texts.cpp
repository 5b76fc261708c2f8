/*
 * Turns the backlog of untransmitted fiscal notes into the Portuguese wording and colours shown to
 * the operator and sent to support. These functions keep no state: the caller passes in the health
 * snapshot, the current time and the zone, so equal arguments give equal text. Whether something
 * is critical, expired or failed is decided by the health and transmission types, and the code
 * here only picks words for the answer. Card, deadline line and tiles should get the same `now`,
 * or they could disagree near a limit.
 */
#include "pdv/fiscal/fiscal_pending_texts.h"

#include <cstdio>

#include "core/theme/app_palette.h"
#include "pdv/display/date_time_display.h"

namespace pdv {

namespace {

constexpr Argb kGreen = 0xFF34D399;

}  // namespace

std::string fiscalPendingKindText(FiscalPendingKind kind) {
  switch (kind) {
    case FiscalPendingKind::signedNote:
      return "Nota em contingência (com XML)";
    case FiscalPendingKind::noteIdentity:
      return "Identificação da nota (série, número e chave)";
    // Numbering leaves the switch instead of returning, so the text after it also serves a value
    // outside the enum and every path returns a string.
    case FiscalPendingKind::numbering:
      break;
  }
  return "Registro de numeração";
}

FiscalPendingCard fiscalPendingCard(const FiscalTransmissionHealth& health, UtcTime now) {
  // The empty test looks at every kind of record, while the count below covers signed notes only.
  if (health.items.empty()) {
    return {kGreen, "emblem-ok-symbolic", "Tudo enviado",
            "Nenhuma nota emitida neste caixa está esperando para subir."};
  }
  const std::size_t n = health.signedNotes().size();
  // Critical is tested before the amber card, so one backlog never yields both.
  if (health.isCritical(now)) {
    return {
        AppPalette::error, "dialog-error-symbolic",
        n == 1 ? "1 nota não conseguiu subir" : std::to_string(n) + " notas não conseguiram subir",
        "O envio foi tentado e voltou com erro. Isso não se resolve sozinho — entre em contato "
        "com o suporte e informe os dados abaixo. As vendas continuam normalmente; só o envio "
        "destas notas está parado."};
  }
  return {AppPalette::warning, "network-offline-symbolic",
          n == 1 ? "1 nota emitida em contingência"
                 : std::to_string(n) + " notas emitidas em contingência",
          "Normal quando a SEFAZ não responde: as notas foram emitidas e valem desde já — o cupom "
          "do cliente está correto. Elas sobem sozinhas assim que a internet voltar. Deixe este "
          "caixa ligado até lá."};
}

std::string fiscalTimeLeft(std::chrono::milliseconds left) {
  // The cast drops the seconds: 59 min 59 s gives "59min", 185 minutes give 3 and 5, hence
  // "3h5min", and 180 minutes leave no rest, hence "3h".
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
  if (minutes < 60) {
    return std::to_string(minutes) + "min";
  }
  const auto hours = minutes / 60;
  const auto rest = minutes % 60;
  return std::to_string(hours) + "h" + (rest >= 1 ? std::to_string(rest) + "min" : "");
}

std::optional<FiscalDeadlineLine> fiscalDeadlineLine(const FiscalTransmissionHealth& health,
                                                     UtcTime now) {
  const std::optional<FiscalPendingTransmission> oldest = health.oldest();
  if (!oldest) {
    return std::nullopt;
  }
  // Expiry is tested first, so the countdown below is only written for a note that still has its
  // deadline ahead.
  if (oldest->isExpired(now)) {
    return FiscalDeadlineLine{
        "A nota mais antiga passou do prazo de 24 horas para transmissão. Chame o suporte.", true,
        false};
  }
  const auto left = oldest->remaining(now);
  // The limit itself counts as urgent, and the one flag sets both red and bold.
  const bool urgent = left <= FiscalPendingTransmission::kCriticalWindow;
  return FiscalDeadlineLine{"A mais antiga precisa subir em " + fiscalTimeLeft(left) + ".", urgent,
                            urgent};
}

std::string fiscalRetryText(const FiscalPendingTransmission& item) {
  // Without a counted attempt the result is empty even for a failed item, so the pause suffix
  // never stands alone.
  if (item.retryCount <= 0) {
    return {};
  }
  std::string text = std::to_string(item.retryCount) + " tentativa" +
                     (item.retryCount == 1 ? "" : "s") + " sem sucesso";
  if (item.isFailed()) {
    text += " · envio pausado";
  }
  return text;
}

Argb fiscalTileColour(const FiscalPendingTransmission& item, UtcTime now) {
  // Urgency outranks the kind: a critical item is red whatever it holds.
  if (item.isCritical(now)) {
    return AppPalette::error;
  }
  return item.kind == FiscalPendingKind::signedNote ? AppPalette::warning : AppPalette::mutedText;
}

std::string fiscalPendingReport(const FiscalTransmissionHealth& health, UtcTime now,
                                const date::time_zone& zone) {
  std::string report = "Notas fiscais aguardando envio\n";
  // Records keep the order of the snapshot, each opened by its own separator; an empty backlog
  // yields just the heading.
  for (const FiscalPendingTransmission& item : health.items) {
    report += "---\n";
    report += item.label() + " · " + fiscalPendingKindText(item.kind) + "\n";
    report +=
        "Emitida em: " + DateTimeDisplayExtensions::localDateTime(item.createdAt, now, &zone) +
        "\n";
    report += "Tentativas: " + std::to_string(item.retryCount) + "\n";
    // A dash stands for a missing order id, so the line is never left blank.
    report += "Pedido: " + (item.orderId.empty() ? std::string("-") : item.orderId) + "\n";
    // A note the queue refused has no queue event yet.
    report +=
        "Evento: " + (item.notQueued ? std::string("fora da fila de envio") : item.eventId) + "\n";
    if (!item.lastError.empty()) {
      report += "Erro: " + item.lastError + "\n";
    }
  }
  return report;
}

}  // namespace pdv
