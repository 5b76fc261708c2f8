#pragma once

#include <optional>
#include <string>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "core/models/order/order_model.h"

namespace pdv {

// Raised when the stored order open in a tab was changed elsewhere after the
// tab loaded it; the editor then offers to reload. Changes this terminal
// asked the server for (expectServerChange) are reloaded silently.
class OrderChangedRemotelyNotifier : public Notifier<bool> {
 public:
  static constexpr std::chrono::seconds kExpectedWindow{30};

  explicit OrderChangedRemotelyNotifier(std::string tabId) : tabId_(std::move(tabId)) {}

  // A request that makes the server change the order succeeded: the next
  // change within 30 s (local clock) is reloaded without raising the flag.
  Task<void> expectServerChange();
  // Loads the stored order into the tab's draft and lowers the flag; nothing
  // when the order is no longer stored.
  Task<void> reload();
  void dismiss();

  // Runs on each change event of the order store.
  Task<void> check();

 protected:
  bool build(Ref& ref) override;

 private:
  Task<std::optional<OrderModel>> storedOrder();

  std::string tabId_;
  std::string draftId_;
  std::optional<Clock::UtcTime> expectedUntil_;
  std::shared_ptr<Subscription> changes_;
};

inline const ProviderFamily<NotifierProvider<OrderChangedRemotelyNotifier>, std::string>
    orderChangedRemotelyProvider{"orderChangedRemotelyProvider", {.scope = ProviderScope::session}};

// The order as the local store holds it (nothing when absent): once when
// listened to and again after every change of any order, read one after
// another.
extern const ProviderFamily<StreamProvider<std::optional<OrderModel>>, std::string>
    storedOrderProvider;

}  // namespace pdv
