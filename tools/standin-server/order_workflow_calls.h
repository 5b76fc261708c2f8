#pragma once
// The server's side of the order workflow's remote calls: each store's
// control-number sequence ("next-control") and the manager PINs per
// permission key ("pin-verify"), with a lock after repeated wrong PINs, and
// the bookable delivery windows ("scheduling-slots").
//
// A store's sequence goes on after the highest numeric control among the
// orders the server holds for that store (the served rows: a demo day, and
// every order a terminal pushed, provisional numbers included), never below
// the "start" of the store's order_sequence block, and never hands out a
// number twice even before the order that got it is pushed.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/json/array.hpp>

namespace pdv::standin {

class StandinServer;

// The highest numeric control number among `orders` (rows in their wire
// form) of `storeId`, 0 for none. Controls that are not whole decimal
// numbers do not count.
std::int64_t highestStoreControl(const boost::json::array& orders, const std::string& storeId);

// The "start" of the order_sequence block of `storeId` among `stores`
// (rows in their wire form): 1 when the store, the block or the start is
// missing; a fractional start counts by its whole part.
std::int64_t sequenceStart(const boost::json::array& stores, const std::string& storeId);

class OrderWorkflowCalls {
 public:
  // Wrong PINs in a row after which a permission key answers "pin_locked".
  static constexpr int kMaxWrongPins = 3;

  // Installs the handlers; they share the returned state, which the
  // handlers keep alive.
  static std::shared_ptr<OrderWorkflowCalls> install(StandinServer& server);

  // The lowest number the store's sequence hands out next; the served
  // orders and the store's start may still raise it.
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
