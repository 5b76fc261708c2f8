/*
 * Decides from an order's fiscal document and the current time what a cancellation may cover, and
 * supplies the operator's text when the NFC-e is out of reach. Both questions share one expiry
 * test, so they agree on the moment the window closes.
 */
#include "pdv/workflow/cancellation_scope_resolver.h"

namespace pdv {

std::string_view cancellationScopeName(CancellationScope scope) {
  return scope == CancellationScope::orderAndNfce ? "orderAndNfce" : "order";
}

bool CancellationScopeResolver::expired(UtcTime authorizedAt, UtcTime now) {
  // Authorised at 12:00:00, the note is still open at 12:29:59 and expired at 12:30:00.
  return now - authorizedAt >= kWindow;
}

CancellationScope CancellationScopeResolver::resolve(
    const std::optional<FiscalDocumentModel>& document, UtcTime now) {
  // The status, the authorisation time and the window must all hold; a document without an
  // authorisation time falls back to the order alone.
  if (document && document->statusCurrent == "issued" && document->authorizedAt &&
      !expired(*document->authorizedAt, now)) {
    return CancellationScope::orderAndNfce;
  }
  return CancellationScope::order;
}

std::optional<std::string> CancellationScopeResolver::nfceUnavailableReason(
    const std::optional<FiscalDocumentModel>& document, UtcTime now) {
  if (!document) {
    return std::nullopt;
  }
  if (document->statusCurrent == "canceled") {
    return "A NFC-e já foi cancelada. Se necessário, emita uma nova.";
  }
  if (document->statusCurrent == "contingency") {
    return "Esta venda tem NFC-e em contingência, que ainda não chegou à SEFAZ. Não há como "
           "cancelar na SEFAZ o que ela ainda não recebeu: a nota será transmitida e cancelada "
           "automaticamente depois.";
  }
  // The status texts come first, so a note cancelled an hour ago is reported as cancelled, not as
  // late. A missing authorisation time gives no reason here, although resolve then answers with
  // the order alone.
  if (document->authorizedAt && expired(*document->authorizedAt, now)) {
    return "O prazo da SEFAZ para cancelamento da NFC-e foi excedido.";
  }
  return std::nullopt;
}

}  // namespace pdv
