/*
 * Carries out the operator's status changes and publishes their progress and errors as the
 * notifier's state. change builds the patch, marks the leg as changing, sends the request, stores
 * the returned record and then clears the state, or puts an error message there. apply runs it for
 * one leg and applyBoth for delivery and then balcony. Waits go through a guard of the command's
 * lifetime, because state and ref must not be touched after disposal.
 */
#include "pdv/store_status/store_status_command.h"

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "pdv/location/error_type_name.h"
#include "pdv/store_status/ifood_status_service.h"
#include "pdv/store_status/store_status_exception.h"
#include "pdv/store_status/store_status_service.h"
#include "pdv/store_status/store_status_view.h"

namespace pdv {

Task<void> StoreStatusCommand::apply(StoreLeg leg, StoreStatusChoice choice) {
  // The result is dropped here; a caller of apply sees a failure through errorMessage in the
  // state.
  Task<bool> changing = change(leg, choice);
  co_await guarded(std::move(changing), aliveGuard());
}

Task<bool> StoreStatusCommand::change(StoreLeg leg, StoreStatusChoice choice) {
  // Without a store there is nothing to change. That counts as no error, hence true, and applyBoth
  // goes on to the next leg.
  const std::optional<std::string> storeId = ref().read(activeStoreIdProvider);
  if (!storeId) {
    co_return true;
  }
  std::optional<StoreLegStatus> current;
  // Only autoOverride depends on what the schedule gives now, so the other choices work without a
  // status view.
  if (choice == StoreStatusChoice::autoOverride) {
    const std::optional<StoreStatusView> view = ref().read(storeStatusViewProvider);
    if (!view) {
      co_return true;
    }
    current = leg == StoreLeg::delivery ? view->delivery : view->balcony;
  }
  const std::optional<StoreLegPatch> patch =
      storeLegPatchFor(choice, current ? &*current : nullptr);
  if (!patch) {
    co_return true;
  }
  // Replaces the whole state, so an error left by an earlier change disappears as the new one
  // starts.
  setState({leg, std::nullopt});
  // A disposed command is not resumed: its state and Ref are gone.
  const AliveToken::Guard guard = aliveGuard();
  const auto logger = createLogger(kStoreStatusLoggerName);
  try {
    // Where the answer goes is settled before anything is sent.
    std::shared_ptr<StoreStatusRecordSink> sink = ref().read(storeStatusRecordSinkProvider);
    std::shared_ptr<StoreStatusService> service = ref().read(storeStatusServiceProvider);
    Task<StoreModel> call = service->setLegStatus(leg, *patch, *storeId);
    StoreModel store = co_await guarded(std::move(call), guard);
    Task<void> saving = sink->storeFromServer(std::move(store));
    co_await guarded(std::move(saving), guard);
    // Comes after the save, so a status fetched anew follows the accepted change. A failed change
    // leaves the earlier iFood status in place.
    ref().container().invalidate(ifoodStatusProvider(*storeId));
    setState({});
    co_return true;
  } catch (const StoreStatusException& e) {
    // This handler must precede the one for std::exception, which is a base of
    // StoreStatusException and would otherwise take refusals too and hide their specific texts.
    logger->warn("Store status update refused ({} {}): {}", kSetStoreStatusAction,
                 storeLegName(leg), e.what());
    setState({std::nullopt, storeStatusErrorMessage(e)});
  } catch (const std::exception& e) {
    logger->warn("Store status update failed ({} {}): {}", kSetStoreStatusAction, storeLegName(leg),
                 errorTypeName(e));
    setState({std::nullopt, std::string(kStoreStatusUnexpectedFailureMessage)});
  }
  co_return false;
}

Task<void> StoreStatusCommand::applyBoth(StoreStatusChoice choice) {
  const AliveToken::Guard guard = aliveGuard();
  // The outcome is the call's own: the panel clears a shown error from the
  // state at once, so the state cannot tell whether delivery failed.
  Task<bool> delivery = change(StoreLeg::delivery, choice);
  // Stopping here also keeps delivery's message visible, since starting the balcony change would
  // reset the state.
  const bool delivered = co_await guarded(std::move(delivery), guard);
  if (!delivered) {
    co_return;
  }
  Task<bool> balcony = change(StoreLeg::balcony, choice);
  co_await guarded(std::move(balcony), guard);
}

// setState takes a complete state, so the changing leg is copied over; otherwise dismissing an
// error would end the progress display of a running change.
void StoreStatusCommand::clearError() {
  setState({state().changingLeg, std::nullopt});
}

const Provider<std::shared_ptr<StoreStatusRecordSink>> storeStatusRecordSinkProvider =
    Provider<std::shared_ptr<StoreStatusRecordSink>>::mustOverride("storeStatusRecordSinkProvider");

const NotifierProvider<StoreStatusCommand> storeStatusCommandProvider{"storeStatusCommandProvider"};

}  // namespace pdv
