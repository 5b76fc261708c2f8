#pragma once
// Whether a finished order gets the NFC-e emission dialog, and in which
// mode; an order that already has a document shows it first.

#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/ports/fiscal_emission_mode.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

class FiscalEmissionHandler {
 public:
  static bool wouldOpen(ProviderContainer& container, const OrderModel& order);
  // Nothing happens unless wouldOpen; without a mode the stored one is used.
  static Task<void> maybeEmit(UiContextRef context, OrderModel order, ProviderContainer& container,
                              std::optional<FiscalEmissionMode> mode = std::nullopt);
  static Task<void> openTicket(UiContextRef context, OrderModel order, ProviderContainer& container,
                               FiscalEmissionMode mode = FiscalEmissionMode::confirm);
  // The order's current note, else its pending refused attempt, else nothing.
  static std::optional<FiscalDocumentModel> ticketFor(ProviderContainer& container,
                                                      const std::string& orderId);
  static bool anyPaymentIssuesInvoice(const OrderModel& order);
};

}  // namespace pdv
