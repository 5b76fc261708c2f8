#pragma once
// The server's side of the order workflow's remote calls: each store's
// control-number sequence ("next-control") and the manager PINs per
// permission key ("pin-verify"), with a lock after repeated wrong PINs, and
// the bookable delivery windows ("scheduling-slots").

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/json/array.hpp>

namespace pdv::standin {

class StandinServer;

class OrderWorkflowCalls {
 public:
  // Wrong PINs in a row after which a permission key answers "pin_locked".
  static constexpr int kMaxWrongPins = 3;

  // Installs the handlers; they share the returned state, which the
  // handlers keep alive.
  static std::shared_ptr<OrderWorkflowCalls> install(StandinServer& server);

  // The next number the store's sequence hands out (default 1).
  void setNextControl(const std::string& storeId, std::int64_t next) { next_[storeId] = next; }
  // A key without a PIN answers required false.
  void requirePin(const std::string& permissionKey, const std::string& pin) {
    pins_[permissionKey] = pin;
    wrong_[permissionKey] = 0;
  }
  // The answer to "scheduling-slots" for every store and kind: whether
  // scheduling is on, and the slots as the server writes them. Without it
  // scheduling is on with six windows from the next hour (two of them
  // tomorrow), one of them nearly full.
  void setSchedulingSlots(bool enabled, boost::json::array slots) {
    scheduling_ = Scheduling{enabled, std::move(slots)};
  }

 private:
  struct Scheduling {
    bool enabled = true;
    boost::json::array slots;
  };
  std::optional<Scheduling> scheduling_;
  std::map<std::string, std::int64_t> next_;
  std::map<std::string, std::string> pins_;
  std::map<std::string, int> wrong_;
};

}  // namespace pdv::standin
