/*
 * Decides when to ask the courier service for a route and publishes the first one it returns. Each
 * change of the combined inputs goes through decide(), which drops the hint, keeps the cached one,
 * or calls request(). From there a fetch starts on the next scheduler turn or when the timer set
 * by arm() fires, and each accepted answer arms the timer again. storeId_ ties waiting work to the
 * store it was meant for.
 */
#include "pdv/board/route_suggestion_hint.h"

#include "core/models/order/order_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/route_selection.h"

namespace pdv {

const Provider<RouteSuggestionInputs> routeSuggestionInputsProvider{
    "routeSuggestionInputsProvider",
    [](Ref& ref) {
      RouteSuggestionInputs inputs;
      inputs.storeId = ref.watch(activeStoreIdProvider);
      inputs.assemblyActive = ref.watch(routeSelectionProvider).active;
      inputs.couriersAtStore = ref.watch(couriersAtStoreProvider);
      inputs.routedOrderIds = ref.watch(routedOrderIdsProvider);
      const AsyncValue<std::vector<std::shared_ptr<OrderModel>>>& orders =
          ref.watch(ordersStreamProvider);
      // Until the orders arrive the count stays 0, which is too few for decide() to offer
      // anything.
      if (orders.hasValue()) {
        for (const std::shared_ptr<OrderModel>& order : orders.value()) {
          if (RouteSelection::isDispatchable(*order, inputs.routedOrderIds)) {
            ++inputs.dispatchableOrders;
          }
        }
      }
      return inputs;
    },
    {.autoDispose = true}};

std::optional<SuggestedRoute> RouteSuggestionHint::build(Ref& ref) {
  service_ = ref.watch(routeSuggestionServiceProvider);
  clock_ = ref.watch(courierClockProvider);
  scheduler_ = ref.watch(courierRetryTimerProvider);
  ref.onDispose([this] {
    timer_.cancel();
    nextTurn_.cancel();
  });
  // Listening instead of watching sends a change of inputs through decide() without running
  // build() again.
  ref.listen(routeSuggestionInputsProvider,
             [this](const RouteSuggestionInputs& inputs) { setState(decide(inputs)); });
  return decide(ref.read(routeSuggestionInputsProvider));
}

void RouteSuggestionHint::hide() {
  // Only the cached route goes; lastRequest_ and the timer stay, so hiding does not cause an
  // earlier request.
  cached_.reset();
  setState(std::nullopt);
}

std::optional<SuggestedRoute> RouteSuggestionHint::decide(const RouteSuggestionInputs& inputs) {
  if (inputs.storeId != storeId_) {
    storeId_ = inputs.storeId;
    cached_.reset();
    // Clearing the last request time lets a new store be asked at once instead of sitting out the
    // old store's interval.
    lastRequest_.reset();
  }
  timer_.cancel();
  if (storeId_ && !inputs.couriersAtStore.empty() && inputs.dispatchableOrders > 1) {
    // During assembly no request is made and the timer stays cancelled, but the cached route is
    // still returned.
    if (!inputs.assemblyActive) {
      request();
    }
    return cached_;
  }
  cached_.reset();
  return std::nullopt;
}

void RouteSuggestionHint::request() {
  if (!service_) {
    return;
  }
  const Clock::MonotonicTime now = clock_->monotonic();
  if (lastRequest_) {
    // If the last request was 20 s ago, 40 s remain and the timer takes over; at 60 s or more the
    // request goes ahead.
    const auto wait = kInterval - (now - *lastRequest_);
    if (wait > Scheduler::Duration::zero()) {
      arm(wait);
      return;
    }
  }
  lastRequest_ = now;
  AliveToken::Guard guard = aliveGuard();
  const std::string store = *storeId_;
  // The zero delay moves the fetch out of the current call, which may still be build() or a
  // listener.
  nextTurn_ = scheduler_->after(Scheduler::Duration::zero(), [this, guard, store] {
    if (guard.alive() && storeId_ == store) {
      startFetch(store);
    }
  });
}

void RouteSuggestionHint::arm(Scheduler::Duration wait) {
  AliveToken::Guard guard = aliveGuard();
  const std::optional<std::string> store = storeId_;
  timer_ = scheduler_->after(wait, [this, guard, store] {
    if (guard.alive() && store && storeId_ == store) {
      lastRequest_ = clock_->monotonic();
      startFetch(*store);
    }
  });
}

void RouteSuggestionHint::startFetch(const std::string& storeId) {
  fetch(storeId).detach();
}

Task<void> RouteSuggestionHint::fetch(std::string storeId) {
  std::optional<SuggestedRoute> first;
  try {
    Task<RouteSuggestion> call = service_->suggestRoutes(storeId);
    AliveToken::Guard guard = aliveGuard();
    Task<RouteSuggestion> answer = guarded(std::move(call), guard);
    const RouteSuggestion suggestion = co_await answer;
    if (!suggestion.routes.empty()) {
      first = suggestion.routes.front();
    }
  } catch (...) {
    // A failed suggestion is only a missing hint.
    first.reset();
  }
  // The store may have changed during the wait, and an answer for the previous one must not be
  // shown or cached.
  if (!mounted() || storeId_ != storeId) {
    co_return;
  }
  cached_ = first;
  setState(first);
  arm(kInterval);
}

const NotifierProvider<RouteSuggestionHint> routeSuggestionHintProvider{
    "routeSuggestionHintProvider", {.autoDispose = true}};

}  // namespace pdv
