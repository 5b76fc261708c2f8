#include "pdv/bindings/pdv_app_overrides.h"

#include "pdv/session/session_overrides.h"
#include "pdv/sync/pdv_sync_overrides.h"

namespace pdv {

std::vector<Override> pdvAppOverrides() {
  std::vector<Override> overrides = pdvSessionOverrides();
  // SEAM: realtime orders go to the automatic acceptance once that feature
  // exists. A successful reconnection clears the session's offline mode in
  // the session shell, which sees the connection state.
  overrides.push_back(pdvSyncConfigOverride());
  overrides.push_back(pdvInboxOptInOverride());
  overrides.push_back(pdvPrintStoreOverride());
  // SEAM: pdvOperationBusyOverride follows with the update feature.
  return overrides;
}

}  // namespace pdv
