/*
 * Leads an order to its fiscal dialogs. An existing ticket, or a payment marked for an invoice,
 * opens the way; the ticket is then shown first, and the emission dialog follows if the operator
 * asks for it. The screen is checked after each wait that comes before a dialog, because it may
 * have closed in the meantime.
 */
#include "pdv/workflow/fiscal_emission_handler.h"

#include <algorithm>

#include "pdv/workflow/ports/dialog_port.h"
#include "pdv/workflow/ports/fiscal_port.h"

namespace pdv {

bool FiscalEmissionHandler::anyPaymentIssuesInvoice(const OrderModel& order) {
  // An order without a payment list counts as having no such payment.
  return order.payments && std::any_of(order.payments->begin(), order.payments->end(),
                                       [](const OrderPayment& p) { return p.issueInvoice; });
}

std::optional<FiscalDocumentModel> FiscalEmissionHandler::ticketFor(ProviderContainer& container,
                                                                    const std::string& orderId) {
  std::shared_ptr<FiscalPort> fiscal = container.read(fiscalPortProvider);
  // The current note wins, so a refused attempt is looked up only when there is no note.
  if (std::optional<FiscalDocumentModel> note = fiscal->currentNote(orderId)) {
    return note;
  }
  return fiscal->pendingRefusal(orderId);
}

bool FiscalEmissionHandler::wouldOpen(ProviderContainer& container, const OrderModel& order) {
  if (!container.read(fiscalPortProvider)->fiscalEnabled()) {
    return false;
  }
  // A ticket is enough by itself: an order that already has one opens even if none of its payments
  // asks for an invoice.
  return ticketFor(container, order.id).has_value() || anyPaymentIssuesInvoice(order);
}

Task<void> FiscalEmissionHandler::maybeEmit(UiContextRef context, OrderModel order,
                                            ProviderContainer& container,
                                            std::optional<FiscalEmissionMode> mode) {
  if (!wouldOpen(container, order)) {
    co_return;
  }
  // The stored mode is read only when the caller gave none, and only for an order that would open.
  if (!mode) {
    std::shared_ptr<FiscalPort> fiscal = container.read(fiscalPortProvider);
    Task<FiscalEmissionMode> stored = fiscal->emissionMode();
    mode = co_await std::move(stored);
  }
  if (context->mounted()) {
    Task<void> opened = openTicket(context, std::move(order), container, *mode);
    co_await std::move(opened);
  }
}

Task<void> FiscalEmissionHandler::openTicket(UiContextRef context, OrderModel order,
                                             ProviderContainer& container,
                                             FiscalEmissionMode mode) {
  std::shared_ptr<DialogPort> dialogs = container.read(dialogPortProvider);
  // Without a ticket this block is skipped and the emission dialog comes straight away.
  if (std::optional<FiscalDocumentModel> ticket = ticketFor(container, order.id)) {
    Task<bool> info = dialogs->fiscalEmissionInfo(context, std::move(*ticket), order);
    const bool emitAgain = co_await std::move(info);
    // Closing the information without asking for another emission ends here.
    if (!emitAgain || !context->mounted()) {
      co_return;
    }
  }
  // A cancelled order can still show its existing document above, but no new note is emitted for
  // it.
  if (order.statusCurrent != "canceled") {
    Task<void> emission = dialogs->fiscalEmission(context, mode, std::move(order));
    co_await std::move(emission);
  }
}

}  // namespace pdv
