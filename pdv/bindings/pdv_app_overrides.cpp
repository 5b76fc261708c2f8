#include "pdv/bindings/pdv_app_overrides.h"

#include "pdv/bindings/pdv_data_overrides.h"
#include "pdv/sync/pdv_sync_overrides.h"
#include "pdv/workflow/operation_busy.h"

namespace pdv {

std::vector<Override> pdvAppOverrides() {
  std::vector<Override> overrides;
  // SEAM: the four session overrides come first once the session state
  // exists; until then the core defaults apply (no session, so the gate
  // keeps the operator on the sign-in screen).
  //
  // SEAM: realtime orders go to the automatic acceptance and a successful
  // reconnection clears the session's offline mode once those features
  // exist; until then both callbacks do nothing.
  overrides.push_back(pdvSyncConfigOverride());
  overrides.push_back(pdvInboxOptInOverride());
  overrides.push_back(pdvPrintStoreOverride());
  for (Override& data : pdvDataStoreOverrides()) {
    overrides.push_back(std::move(data));
  }
  overrides.push_back(pdvOperationBusyOverride());
  return overrides;
}

}  // namespace pdv
