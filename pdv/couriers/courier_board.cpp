/*
 * Turns board loads and pushed events into one board state. A load goes through scheduleLoad,
 * load, runLoad and applyFetched, and loading_ lets one run at a time. Pushes enter through
 * onShift, onRoute and onPairing; while a load runs they are also queued in pendingEvents_, so
 * that replay can lay them over the answer, which may be older than they are. A load without a
 * board turns enabled off and leaves the rest of the state as it was. The providers at the end
 * derive smaller values from the board and the connection.
 */
#include "pdv/couriers/courier_board.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <typeinfo>

#include "base/async/main_context.h"
#include "core/logging/logger.h"
#include "core/models/courier/courier_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_events.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> courierBoardLog() {
  static auto logger = createLogger("CourierBoard");
  return logger;
}

// A connection state that has not arrived yet counts as not realtime.
bool isRealtime(const AsyncValue<ConnectionStatus>& status) {
  return status.hasValue() && status.value().state == SyncConnectionState::realtime;
}

}  // namespace

// A board, or nothing (404 or failure), and whether it failed.
struct CourierBoardFetch {
  std::optional<CourierBoard> board;
  // With no board, false means the store does not use the service: the board is disabled and no
  // retry is planned.
  bool failed = false;
};

namespace {

// Every failure is a failed load: the service's refusals, an unreadable
// board, a service that cannot be built.
Task<CourierBoardFetch> fetchCourierBoard(std::shared_ptr<CourierAppService> service,
                                          std::string storeId) {
  CourierBoardFetch fetched;
  try {
    Task<std::optional<CourierBoard>> asking = service->board(std::move(storeId));
    fetched.board = co_await asking;
  } catch (const CourierAppException& e) {
    courierBoardLog()->info("Courier board load failed: {}", e.what());
    fetched.failed = true;
  } catch (const std::exception& e) {
    // Only the exception's type is logged here, not its text.
    courierBoardLog()->warn("Courier board load failed: {}", typeid(e).name());
    fetched.failed = true;
  } catch (...) {
    courierBoardLog()->warn("Courier board load failed");
    fetched.failed = true;
  }
  co_return fetched;
}

}  // namespace

// The argument counts the failures before the current one, as scheduleRetry passes retries_ before
// raising it: 0 gives 15 s, 1 gives 30 s, 2 or more gives 60 s.
std::chrono::seconds CourierBoardController::retryDelay(int failedLoads) {
  if (failedLoads <= 0) {
    return std::chrono::seconds(15);
  }
  if (failedLoads == 1) {
    return std::chrono::seconds(30);
  }
  return std::chrono::seconds(60);
}

CourierBoardState CourierBoardController::build(Ref& ref) {
  storeId_ = ref.watch(activeStoreIdProvider);
  clock_ = ref.watch(courierClockProvider);
  timers_ = ref.watch(courierRetryTimerProvider);
  const CourierEventFeed<CourierShiftView> shifts = ref.watch(courierShiftEventsProvider);
  const CourierEventFeed<CourierRoute> routes = ref.watch(courierRouteEventsProvider);
  const CourierEventFeed<CourierPairing> pairings = ref.watch(courierPairingEventsProvider);
  feeds_.push_back(shifts([this](const CourierShiftView& shift) { onShift(shift); }));
  feeds_.push_back(routes([this](const CourierRoute& route) { onRoute(route); }));
  feeds_.push_back(pairings([this](const CourierPairing& pairing) { onPairing(pairing); }));
  // The feed callbacks hold a bare this, so they have to be canceled before the controller goes
  // away.
  ref.onDispose([this] {
    retryTimer_.cancel();
    for (Subscription& feed : feeds_) {
      feed.cancel();
    }
  });

  // Kept loaded for the shift events, which are checked against it.
  ref.listen(allCouriersProvider,
             [this](const AsyncValue<std::vector<std::shared_ptr<CourierModel>>>& couriers) {
               if (couriers.hasValue()) {
                 applyEarlyShifts();
               }
             });

  // The state at build time counts for the retries, but only a later turn
  // to realtime asks for a load: the build asks for one itself.
  realtime_ = isRealtime(ref.read(connectionStateStreamProvider));
  ref.listen(connectionStateStreamProvider, [this](const AsyncValue<ConnectionStatus>& status) {
    const bool was = realtime_;
    realtime_ = isRealtime(status);
    if (realtime_ && !was) {
      scheduleLoad();
    }
  });

  // Without an active store nothing is loaded, and the board stays at its default state.
  if (storeId_) {
    scheduleLoad();
  }
  return CourierBoardState{};
}

// Posted rather than called, so that build can return its initial state before load runs. The
// guard covers a controller disposed before the posted task gets its turn.
void CourierBoardController::scheduleLoad() {
  postToMainContext([this, guard = aliveGuard()] {
    if (guard.alive()) {
      load();
    }
  });
}

void CourierBoardController::load() {
  if (!storeId_) {
    return;
  }
  if (loading_) {
    // However many loads are asked for during a running one, they add up to a single further load,
    // started by applyFetched.
    reloadRequested_ = true;
    return;
  }
  loading_ = true;
  runLoad(*storeId_).detach();
}

Task<void> CourierBoardController::runLoad(std::string storeId) {
  // Noted before the request goes out: early shifts numbered up to here came before it, and
  // applyFetched drops them once a board arrives.
  loadStartedAfter_ = earlyArrivals_;
  std::shared_ptr<CourierAppService> service;
  try {
    service = ref().read(courierAppServiceProvider);
  } catch (const std::exception& e) {
    courierBoardLog()->warn("Courier service unavailable: {}", typeid(e).name());
  }
  if (!service) {
    // The base class fails its board call as offline, so a service that could not be built takes
    // the same path as a failed request, retry included.
    service = std::make_shared<CourierAppService>();  // fails like a service out of reach
  }
  Task<CourierBoardFetch> fetching = fetchCourierBoard(std::move(service), std::move(storeId));
  // A board rebuilt or disposed meanwhile is not resumed: its successor
  // makes its own load.
  Task<CourierBoardFetch> answer = guarded(std::move(fetching), aliveGuard());
  CourierBoardFetch fetched = co_await answer;
  applyFetched(std::move(fetched));
}

void CourierBoardController::applyFetched(CourierBoardFetch fetched) {
  // Cleared first: load would otherwise only set reloadRequested_ again, and the replayed events
  // below would be queued a second time.
  loading_ = false;
  if (reloadRequested_) {
    reloadRequested_ = false;
    // These events are already in the state and came before the new request, so they need no
    // replay over its answer. The answer just received is discarded, even when it holds a board.
    pendingEvents_.clear();
    load();
    return;
  }
  // This answer replaces a retry still waiting, for example one planned before a turn to realtime
  // started its own load.
  retryTimer_.cancel();
  if (!fetched.board) {
    // The events were applied as they arrived, and there is no new board to lay them over.
    pendingEvents_.clear();
    setState(state().copyWith({.enabled = false}));
    // While the connection is not realtime no retry is planned, because the next turn to realtime
    // asks for a load anyway.
    if (fetched.failed && realtime_) {
      scheduleRetry();
    }
    return;
  }
  // Only a loaded board starts the waits again at 15 s; a turn to realtime does not.
  retries_ = 0;
  // Shifts pushed before this request went out are part of its answer.
  std::erase_if(earlyShifts_,
                [this](const EarlyShift& early) { return early.arrival <= loadStartedAfter_; });
  const CourierBoard& board = *fetched.board;
  // Pending pairings are not part of the answer, so those gathered from events stay as they are.
  setState(state().copyWith({.enabled = true,
                             .recentShifts = board.recentShifts,
                             .routes = CourierRoutesById(board.routes),
                             .shifts = fresh(board.shifts)}));
  std::vector<CourierEvent> received = std::move(pendingEvents_);
  pendingEvents_.clear();
  // Replayed in arrival order, so the latest event for a shift, route or pairing has the last word
  // over the loaded board.
  for (const CourierEvent& event : received) {
    replay(event);
  }
}

void CourierBoardController::scheduleRetry() {
  const std::chrono::seconds wait = retryDelay(retries_);
  ++retries_;
  retryTimer_ = timers_->after(wait, [this, guard = aliveGuard()] {
    if (guard.alive()) {
      load();
    }
  });
}

// Whether a shift belongs to this store is decided by its courier, so it cannot be judged until
// the couriers are read.
void CourierBoardController::onShift(const CourierShiftView& shift) {
  const AsyncValue<std::vector<std::shared_ptr<CourierModel>>>& couriers =
      ref().read(allCouriersProvider);
  if (couriers.hasValue()) {
    applyShift(shift);
    return;
  }
  // Kept until the couriers are read: the newest event of each shift.
  std::erase_if(earlyShifts_,
                [&shift](const EarlyShift& early) { return early.shift.shiftId == shift.shiftId; });
  // A newer event of the same shift gets a new number and moves to the end, so it can outlive a
  // load that drops its predecessor.
  earlyShifts_.push_back(EarlyShift{shift, ++earlyArrivals_});
}

void CourierBoardController::applyEarlyShifts() {
  // Taken out of the member first, so each waiting shift is applied once even though this runs on
  // every couriers update that has a value.
  std::vector<EarlyShift> early = std::move(earlyShifts_);
  earlyShifts_.clear();
  for (const EarlyShift& entry : early) {
    applyShift(entry.shift);
  }
}

void CourierBoardController::applyShift(const CourierShiftView& shift) {
  const AsyncValue<std::vector<std::shared_ptr<CourierModel>>>& couriers =
      ref().read(allCouriersProvider);
  if (!couriers.hasValue()) {
    return;
  }
  const bool known = std::any_of(couriers.value().begin(), couriers.value().end(),
                                 [&shift](const std::shared_ptr<CourierModel>& courier) {
                                   return courier->id == shift.courierId;
                                 });
  // A courier outside the list is ignored, and the event is not queued for replay either.
  if (!known) {
    return;
  }
  if (loading_) {
    pendingEvents_.emplace_back(shift);
  }
  std::vector<CourierShiftView> shifts = state().shifts;
  // A courier has at most one open shift on the board, so the pushed one replaces whatever was
  // there. An ended shift is added too, but fresh filters it out, which is how the end of a shift
  // takes the courier off the open list.
  std::erase_if(shifts,
                [&shift](const CourierShiftView& open) { return open.courierId == shift.courierId; });
  shifts.push_back(shift);
  CourierBoardChanges changes{.shifts = fresh(shifts)};
  if (shift.endedAt) {
    changes.recentShifts = withRecent(shift);
  }
  setState(state().copyWith(std::move(changes)));
}

namespace {

// The incoming route, except that a stop it says is pending keeps the known
// stop's final outcome.
CourierRoute mergeCourierRoute(const CourierRoute* known, const CourierRoute& incoming) {
  if (known == nullptr) {
    return incoming;
  }
  CourierRoute merged = incoming;
  for (CourierRouteStop& stop : merged.stops) {
    if (stop.status != CourierStopStatus::pending) {
      continue;
    }
    for (const CourierRouteStop& before : known->stops) {
      if (before.id == stop.id && (before.status == CourierStopStatus::delivered ||
                                   before.status == CourierStopStatus::failed ||
                                   before.status == CourierStopStatus::canceled)) {
        stop = before;
        break;
      }
    }
  }
  return merged;
}

}  // namespace

void CourierBoardController::onRoute(const CourierRoute& route) {
  if (!storeId_ || route.storeId != *storeId_) {
    return;
  }
  // Queued before the check for ended routes, since replay repeats that check against the loaded
  // board.
  if (loading_) {
    pendingEvents_.emplace_back(route);
  }
  const CourierRoute* known = state().routes.find(route.id);
  if (known != nullptr && known->status != CourierRouteStatus::active &&
      route.status == CourierRouteStatus::active) {
    return;  // an ended route is never revived
  }
  CourierRoutesById routes = state().routes;
  // known points into the current state, so the merge has to come before setState replaces it.
  routes.put(mergeCourierRoute(known, route));
  setState(state().copyWith({.routes = std::move(routes)}));
}

void CourierBoardController::onPairing(const CourierPairing& pairing) {
  if (!storeId_ || pairing.storeId != *storeId_) {
    return;
  }
  // Only a claimed pairing waits for the operator on the board. Any other status settles its id
  // for good, so a claimed event arriving late or replayed cannot bring the pairing back.
  const bool claimed = pairing.status == CourierPairingStatus::claimed;
  if (claimed) {
    if (settledPairingIds_.contains(pairing.id)) {
      return;
    }
  } else {
    settledPairingIds_.insert(pairing.id);
  }
  if (loading_) {
    pendingEvents_.emplace_back(pairing);
  }
  std::vector<CourierPairing> pending = state().pendingPairings;
  std::erase_if(pending, [&pairing](const CourierPairing& p) { return p.id == pairing.id; });
  if (claimed) {
    pending.push_back(pairing);
  }
  setState(state().copyWith({.pendingPairings = std::move(pending)}));
}

void CourierBoardController::replay(const CourierEvent& event) {
  if (const auto* shift = std::get_if<CourierShiftView>(&event)) {
    // Goes straight to applyShift, as a queued shift has already passed the check that the
    // couriers are read.
    applyShift(*shift);
  } else if (const auto* route = std::get_if<CourierRoute>(&event)) {
    onRoute(*route);
  } else {
    onPairing(std::get<CourierPairing>(event));
  }
}

void CourierBoardController::dropPairing(const std::string& pairingId) {
  // Recorded even if the pairing is not on the board, so a claimed event still queued for replay
  // is ignored as well.
  settledPairingIds_.insert(pairingId);
  std::vector<CourierPairing> pending = state().pendingPairings;
  std::erase_if(pending, [&pairingId](const CourierPairing& p) { return p.id == pairingId; });
  setState(state().copyWith({.pendingPairings = std::move(pending)}));
}

// At 20:00 the cutoff is 04:00 the same day. Both users compare strictly, so a shift at exactly
// 04:00 is already too old.
UtcTime CourierBoardController::freshnessCutoff() const {
  return std::chrono::floor<std::chrono::microseconds>(clock_->nowUtc()) - kShiftFreshness;
}

std::vector<CourierShiftView> CourierBoardController::fresh(
    const std::vector<CourierShiftView>& shifts) const {
  const UtcTime cutoff = freshnessCutoff();
  std::vector<CourierShiftView> out;
  for (const CourierShiftView& shift : shifts) {
    if (!shift.endedAt && shift.startedAt > cutoff) {
      out.push_back(shift);
    }
  }
  return out;
}

// The pushed shift replaces the listed one with the same id. Entries that ended at or before the
// cutoff fall out, so the list is trimmed whenever a shift ends.
std::vector<CourierShiftView> CourierBoardController::withRecent(
    const CourierShiftView& shift) const {
  const UtcTime cutoff = freshnessCutoff();
  std::vector<CourierShiftView> candidates{shift};
  for (const CourierShiftView& recent : state().recentShifts) {
    if (recent.shiftId != shift.shiftId) {
      candidates.push_back(recent);
    }
  }
  std::vector<CourierShiftView> out;
  for (const CourierShiftView& candidate : candidates) {
    if (!candidate.endedAt || *candidate.endedAt > cutoff) {
      out.push_back(candidate);
    }
  }
  // Newest end first, with the start standing in for a shift that has no end. On equal times the
  // pushed shift stays ahead, because it was put in first and the sort is stable.
  std::stable_sort(out.begin(), out.end(),
                   [](const CourierShiftView& a, const CourierShiftView& b) {
                     return a.endedAt.value_or(a.startedAt) > b.endedAt.value_or(b.startedAt);
                   });
  return out;
}

const NotifierProvider<CourierBoardController> courierBoardProvider{
    "courierBoardProvider", {.scope = ProviderScope::session}};

const Provider<bool> courierAppEnabledProvider{
    "courierAppEnabledProvider", [](Ref& ref) { return ref.watch(courierBoardProvider).enabled; }};

const Provider<bool> courierRealtimeProvider{
    "courierRealtimeProvider",
    [](Ref& ref) { return isRealtime(ref.watch(connectionStateStreamProvider)); }};

const Provider<bool> courierAtStoreProvider{
    "courierAtStoreProvider", [](Ref& ref) {
      // Shifts on the board may be out of date without the live connection, so none counts as at
      // the store then.
      if (!ref.watch(courierRealtimeProvider)) {
        return false;
      }
      const CourierBoardState& board = ref.watch(courierBoardProvider);
      return board.enabled &&
             std::any_of(board.shifts.begin(), board.shifts.end(), [](const CourierShiftView& s) {
               return s.state == CourierShiftState::atStore;
             });
    }};

const Provider<CourierRoutesById> courierRoutesOnBoardProvider{
    "courierRoutesOnBoardProvider", [](Ref& ref) {
      const CourierBoardState& board = ref.watch(courierBoardProvider);
      // A disabled board can still hold the routes of its last load, so they are hidden here.
      return board.enabled ? board.routes : CourierRoutesById();
    }};

const Provider<std::shared_ptr<Clock>> courierClockProvider{
    "courierClockProvider", [](Ref& ref) { return ref.watch(clockProvider); }};

const Provider<std::shared_ptr<Scheduler>> courierRetryTimerProvider{
    "courierRetryTimerProvider", [](Ref& ref) { return ref.watch(schedulerProvider); }};

}  // namespace pdv
