#pragma once
// The server's side of the order workflow's remote calls: each store's
// control-number sequence ("next-control") and the manager PINs per
// permission key ("pin-verify"), with a lock after repeated wrong PINs.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace pdv::standin {

class StandinServer;

class OrderWorkflowCalls {
 public:
  // Wrong PINs in a row after which a permission key answers "pin_locked".
  static constexpr int kMaxWrongPins = 3;

  // Installs both handlers; they share the returned state, which the
  // handlers keep alive.
  static std::shared_ptr<OrderWorkflowCalls> install(StandinServer& server);

  // The next number the store's sequence hands out (default 1).
  void setNextControl(const std::string& storeId, std::int64_t next) { next_[storeId] = next; }
  // A key without a PIN answers required false.
  void requirePin(const std::string& permissionKey, const std::string& pin) {
    pins_[permissionKey] = pin;
    wrong_[permissionKey] = 0;
  }

 private:
  std::map<std::string, std::int64_t> next_;
  std::map<std::string, std::string> pins_;
  std::map<std::string, int> wrong_;
};

}  // namespace pdv::standin
