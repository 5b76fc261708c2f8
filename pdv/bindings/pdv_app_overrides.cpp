/*
 * Builds the application's single list of provider overrides by joining the lists and single
 * bindings of its areas. The session bindings come first and form the vector the others are
 * appended to. Nothing is evaluated against a container here; the result is handed to the caller
 * by value.
 */
#include "pdv/bindings/pdv_app_overrides.h"

#include "pdv/bindings/pdv_data_overrides.h"
#include "pdv/bindings/pdv_sync_overrides.h"
#include "pdv/bindings/session_overrides.h"
#include "pdv/bindings/workflow_port_bindings.h"
#include "pdv/cashier/cashier_bindings.h"
#include "pdv/couriers/courier_board_binding.h"
#include "pdv/fiscal/fiscal_port_binding.h"
#include "pdv/fiscal/fiscal_transmission_health_binding.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/printing/printing_overrides.h"
#include "pdv/session/connectivity_monitor.h"
#include "pdv/workflow/operation_busy.h"

namespace pdv {

std::vector<Override> pdvAppOverrides() {
  // Starts from the session list instead of an empty vector, so the session bindings keep the
  // front positions.
  std::vector<Override> overrides = pdvSessionOverrides();
  // Realtime orders go to the automatic acceptance; a successful
  // reconnection clears the session's offline mode in the session shell,
  // which sees the connection state.
  overrides.push_back(pdvSyncConfigOverride());
  overrides.push_back(pdvInboxOptInOverride());
  overrides.push_back(inboxWaitingCountOverride());
  overrides.push_back(pdvPrintStoreOverride());
  // The returned temporary vector lives until the loop ends, which is why its elements can be
  // taken by reference and moved out; the loops below rely on the same rule.
  for (Override& data : pdvDataStoreOverrides()) {
    overrides.push_back(std::move(data));
  }
  for (Override& cashier : pdvCashierOverrides()) {
    overrides.push_back(std::move(cashier));
  }
  overrides.push_back(pdvOperationBusyOverride());
  overrides.push_back(pdvConnectivityWatchOverride());
  overrides.push_back(fiscalTransmissionHealthOverride());
  overrides.push_back(fiscalPortOverride());
  for (Override& printing : pdvPrintingOverrides()) {
    overrides.push_back(std::move(printing));
  }
  overrides.push_back(courierBoardPortOverride());
  for (Override& courier : courierRoutePortOverrides()) {
    overrides.push_back(std::move(courier));
  }
  // Appended last, after the bindings of the single areas.
  for (Override& port : workflowPortOverrides()) {
    overrides.push_back(std::move(port));
  }
  return overrides;
}

}  // namespace pdv
