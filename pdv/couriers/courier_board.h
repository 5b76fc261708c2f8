#pragma once
// One live courier board per store and session: loaded from the courier
// service when a store becomes active and whenever the sync connection
// becomes realtime, then kept current from the courier pushes. Events that
// arrive while a load runs are applied at once and again on top of the
// loaded board; a final stop outcome never goes back to pending and an
// ended route never becomes active again.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/models/courier_service/courier_board_state.h"

namespace pdv {

// What one board request gave (defined with the controller).
struct CourierBoardFetch;

class CourierBoardController : public Notifier<CourierBoardState> {
 public:
  // Open shifts older than this are left off the board.
  static constexpr std::chrono::hours kShiftFreshness{16};

  // The wait before the next attempt after `failedLoads` failed loads in a
  // row: 15 s, 30 s, then 60 s.
  static std::chrono::seconds retryDelay(int failedLoads);

  // Loads the board right after the current task on the UI thread; a load
  // asked for while one runs is made once more after it.
  void scheduleLoad();
  // A load of the board is on its way (its answer not yet applied).
  bool isLoading() const { return loading_; }
  // Closes the pairing request for this terminal: it leaves the board and a
  // late "claimed" event for it is ignored.
  void dropPairing(const std::string& pairingId);

 protected:
  CourierBoardState build(Ref& ref) override;

 private:
  using CourierEvent = std::variant<CourierShiftView, CourierRoute, CourierPairing>;
  // A shift pushed before the store's couriers were read, numbered in
  // arrival order.
  struct EarlyShift {
    CourierShiftView shift;
    std::uint64_t arrival = 0;
  };

  void load();
  Task<void> runLoad(std::string storeId);
  void applyFetched(CourierBoardFetch fetched);
  void scheduleRetry();

  void onShift(const CourierShiftView& shift);
  void applyShift(const CourierShiftView& shift);
  void applyEarlyShifts();
  void onRoute(const CourierRoute& route);
  void onPairing(const CourierPairing& pairing);
  void replay(const CourierEvent& event);

  UtcTime freshnessCutoff() const;
  std::vector<CourierShiftView> fresh(const std::vector<CourierShiftView>& shifts) const;
  std::vector<CourierShiftView> withRecent(const CourierShiftView& shift) const;

  std::optional<std::string> storeId_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<Scheduler> timers_;
  bool realtime_ = false;
  bool loading_ = false;
  bool reloadRequested_ = false;
  int retries_ = 0;
  Timer retryTimer_;
  std::set<std::string> settledPairingIds_;
  std::vector<CourierEvent> pendingEvents_;
  std::vector<EarlyShift> earlyShifts_;
  std::uint64_t earlyArrivals_ = 0;
  std::uint64_t loadStartedAfter_ = 0;
  std::vector<Subscription> feeds_;
};

// Lives as long as the session; rebuilt for another store, clock, timer
// factory or event feed.
extern const NotifierProvider<CourierBoardController> courierBoardProvider;

// The board's `enabled`.
extern const Provider<bool> courierAppEnabledProvider;
// The sync connection's current state is realtime (false while none is known).
extern const Provider<bool> courierRealtimeProvider;
// Realtime, an enabled board and some open shift at the store.
extern const Provider<bool> courierAtStoreProvider;
// The board's routes while it is enabled, else none.
extern const Provider<CourierRoutesById> courierRoutesOnBoardProvider;
// The clock of the board and the courier screens; the application's clock
// by default.
extern const Provider<std::shared_ptr<Clock>> courierClockProvider;
// The timers of the board's retries (and the route suggestion's re-poll):
// the application's scheduler by default.
extern const Provider<std::shared_ptr<Scheduler>> courierRetryTimerProvider;

}  // namespace pdv
