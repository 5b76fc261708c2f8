#include "pdv/inbox/inbox_session.h"

#include "pdv/inbox/customer_summary_store.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_drafts.h"
#include "pdv/inbox/inbox_thread.h"

namespace pdv {

void resetInboxSession(ProviderContainer& container) {
  container.invalidate(inboxControllerProvider);
  if (container.exists(inboxDraftBookProvider)) {
    container.read(inboxDraftBookProvider)->clear();
  }
  container.invalidate(inboxDraftProvider);
  container.invalidate(inboxThreadProvider);
  container.invalidate(inboxInstanceFilterProvider);
  container.invalidate(inboxSessionTokenProvider);
  container.invalidate(inboxInstancesProvider);
  container.invalidate(inboxListTabProvider);
  container.invalidate(inboxListQueryProvider);
  container.invalidate(customerSummaryStoreProvider);
}

}  // namespace pdv
