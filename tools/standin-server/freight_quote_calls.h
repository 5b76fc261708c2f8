#pragma once
// The server's side of "freight-quote": the price and delivery time of a
// served fee at a point, by road distance. The road is modelled as the
// straight line from the fee's store lengthened by a fixed factor; the
// cheapest zone holding the point prices it, the fee's standard price
// stands in outside every zone, and a fee without one answers an empty
// object (not covered). Tests can script one fee's answer instead.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

class FreightQuoteCalls {
 public:
  static constexpr double kRoadFactor = 1.3;

  // Installs the call; the handler keeps the state alive.
  static std::shared_ptr<FreightQuoteCalls> install(StandinServer& server);

  // The next quotes of this fee get `reply` (none: computed again).
  void script(const std::string& freightId, std::optional<RpcReply> reply) {
    if (reply) {
      scripted_[freightId] = std::move(*reply);
    } else {
      scripted_.erase(freightId);
    }
  }
  // Every computed answer comes this late (server scheduler).
  void setDelay(std::chrono::milliseconds delay) { delay_ = delay; }

 private:
  std::map<std::string, RpcReply> scripted_;
  std::chrono::milliseconds delay_{0};
};

}  // namespace pdv::standin
