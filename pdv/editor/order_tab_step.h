#pragma once
// Which of its two steps an order tab shows, with the way back and the
// request to open the cart that the narrow checkout leaves for the catalog.

#include <cstdint>
#include <string>
#include <vector>

#include "base/providers/providers.h"

namespace pdv {

enum class OrderTabStep : std::uint8_t { catalog, checkout };

// "catalog" / "checkout"
const char* orderTabStepName(OrderTabStep step);

class OrderTabStepNotifier : public Notifier<OrderTabStep> {
 public:
  explicit OrderTabStepNotifier(std::string tabId = {}) : tabId_(std::move(tabId)) {}

  // Moves to `step`, remembering the current one; `openCart` raises the
  // open-cart request even when the step stays.
  void set(OrderTabStep step, bool openCart = false);
  // Back to the step before; false (nothing changes) when there is none.
  bool back();
  // Starts over at `step`: no way back and no open-cart request.
  void reset(OrderTabStep step);
  // The open-cart request, cleared by reading it.
  bool consumeOpenCartFlag();

  const std::vector<OrderTabStep>& backStack() const { return backStack_; }
  bool openCartRequested() const { return openCart_; }
  const std::string& tabId() const { return tabId_; }

 protected:
  OrderTabStep build(Ref&) override { return OrderTabStep::catalog; }

 private:
  std::string tabId_;
  std::vector<OrderTabStep> backStack_;
  bool openCart_ = false;
};

// One per tab id. Members outlive their tab: the next editor of the same id
// resets them.
inline const ProviderFamily<NotifierProvider<OrderTabStepNotifier>, std::string>
    orderTabStepProvider{"orderTabStepProvider", {.scope = ProviderScope::session}};

}  // namespace pdv
