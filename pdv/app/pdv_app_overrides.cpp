#include "pdv/app/pdv_app_overrides.h"

namespace pdv {

std::vector<Override> pdvAppOverrides() {
  std::vector<Override> overrides;
  // SYNC SEAM: the session overrides (four), pdvSyncConfigOverride,
  // pdvInboxOptInOverride, pdvPrintStoreOverride and
  // pdvOperationBusyOverride join here, in that order, once the session
  // state and the sync engine's application bindings exist. Until then the
  // core defaults apply: no session, so the gate keeps the operator on the
  // sign-in screen.
  return overrides;
}

}  // namespace pdv
