#include "pdv/workflow/order_action_lock.h"

namespace pdv {

// Each change publishes a new set, so watchers see every transition.
void OrderActionLock::acquire(const std::string& key) {
  std::set<std::string> next = state();
  next.insert(key);
  setState(std::move(next));
}

void OrderActionLock::release(const std::string& key) {
  std::set<std::string> next = state();
  next.erase(key);
  setState(std::move(next));
}

const NotifierProvider<OrderActionLock> orderActionLockProvider{"orderActionLockProvider"};

}  // namespace pdv
