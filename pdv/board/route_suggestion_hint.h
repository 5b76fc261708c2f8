#pragma once
// The suggested route offered on the board while couriers wait at the store
// and more than one delivery order could go: the courier service is asked
// at most once a minute, and again every minute while the board shows the
// hint. Changes of the inputs never bring a request forward.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "base/time/scheduler.h"
#include "base/time/timer.h"
#include "core/models/courier_service/route_suggestion.h"
#include "pdv/board/board_courier_port.h"

namespace pdv {

// What the hint decides on; a new value (by ==) is a rebuild of the hint.
struct RouteSuggestionInputs {
  std::optional<std::string> storeId;
  bool assemblyActive = false;
  std::vector<std::string> couriersAtStore;  // ascending
  std::vector<std::string> routedOrderIds;   // ascending
  std::size_t dispatchableOrders = 0;

  bool operator==(const RouteSuggestionInputs&) const = default;
};

extern const Provider<RouteSuggestionInputs> routeSuggestionInputsProvider;

class RouteSuggestionHint : public Notifier<std::optional<SuggestedRoute>> {
 public:
  static constexpr std::chrono::seconds kInterval{60};

  // Forgets the suggestion until the next answer.
  void hide();

 protected:
  std::optional<SuggestedRoute> build(Ref& ref) override;

 private:
  std::optional<SuggestedRoute> decide(const RouteSuggestionInputs& inputs);
  void request();
  void arm(Scheduler::Duration wait);
  void startFetch(const std::string& storeId);
  Task<void> fetch(std::string storeId);

  std::shared_ptr<RouteSuggestionService> service_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<Scheduler> scheduler_;
  std::optional<std::string> storeId_;
  std::optional<Clock::MonotonicTime> lastRequest_;
  std::optional<SuggestedRoute> cached_;
  Timer timer_;
  Timer nextTurn_;
};

// Gone when nothing watches it; disposal drops answers still on the way.
extern const NotifierProvider<RouteSuggestionHint> routeSuggestionHintProvider;

}  // namespace pdv
