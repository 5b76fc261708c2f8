// The pure rules of saving, finishing and showing orders: validation, the
// display filter, printing on creation and the invoice request of payments.

#include <boost/json.hpp>

#include "core/models/order/order_model.h"
#include "core/models/settings/order_filter_settings.h"
#include "pdv/workflow/fiscal_emission_handler.h"
#include "pdv/workflow/order_display_filter.h"
#include "pdv/workflow/order_submission_handler.h"
#include "pdv/workflow/order_validation.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

using Json = boost::json::value;
using Obj = boost::json::object;

// Each entry rebuilds the whole order with OrderModel::fromJson, so an argument must be a complete
// stored order even where the rule looks at only a part of it.
void registerOrderOperationEntries(ProbeRegistry& registry) {
  registry.addFunction("OrderValidation.firstIssue", [](Obj order, bool requirePaid,
                                                        std::optional<bool> allowOverpayment) {
    // A missing allowOverpayment counts as false. The result is the issue's text, or null when
    // firstIssue finds none.
    const std::optional<std::string> issue = OrderValidation::firstIssue(
        OrderModel::fromJson(order), requirePaid, allowOverpayment.value_or(false));
    return issue ? Json(*issue) : Json(nullptr);
  });
  // Two arguments are enough, which makes allowOverpayment optional for the caller. The name must
  // match the one registered above exactly.
  registry.setRequiredArity("OrderValidation.firstIssue", 2);

  registry.addFunction("orderPassesDisplayFilter", [](Obj order, Json settings) {
    std::optional<OrderFilterSettings> filter;
    // Settings that are not an object, null included, leave the filter empty, and the rule is
    // still called with it.
    if (settings.is_object()) {
      filter = OrderFilterSettings::fromJson(settings.as_object());
    }
    return orderPassesDisplayFilter(OrderModel::fromJson(order), filter);
  });
  registry.addFunction("OrderSubmissionHandler.shouldPrintOnCreate", [](Obj order) {
    return OrderSubmissionHandler::shouldPrintOnCreate(OrderModel::fromJson(order));
  });
  // The registered name has an underscore that the C++ method lacks, so a search for one spelling
  // misses the other.
  registry.addFunction("FiscalEmissionHandler._anyPaymentIssuesInvoice", [](Obj order) {
    return FiscalEmissionHandler::anyPaymentIssuesInvoice(OrderModel::fromJson(order));
  });
}

}  // namespace pdv::probe
