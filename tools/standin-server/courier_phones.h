#pragma once
// The couriers' phones of the demo store: what a courier does in the phone
// app once the store dispatches a route, so a trial sees couriers work
// without a phone in hand. One step after a route is dispatched the courier
// marks its first pending stop delivered, then the next one a step later,
// in the route's order; one step after the last delivery, with no route
// left on the shift, the courier ends the shift. Each of these reaches the
// terminals as the courier service reports it (courier_service.h): the
// route, the shift and the delivered order pushed, then the ended shift,
// which the store can then settle. A shift given another route before its
// end goes on delivering that one.
//
// The steps run on the server's scheduler (a test's VirtualTime). Shifts
// the model already holds are followed from the start, so a restarted
// server goes on where its courier log left the routes.

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "base/time/timer.h"

namespace pdv::standin {

class StandinServer;
class CourierService;

class CourierPhones {
 public:
  // The demo's step: long enough to see a route on its way.
  static constexpr std::chrono::seconds kDemoStep{30};

  // Follows every shift of `couriers` from now on; the service's listener
  // keeps only a weak hold, so the phones stop with the returned handle.
  static std::shared_ptr<CourierPhones> install(StandinServer& server,
                                                std::shared_ptr<CourierService> couriers,
                                                std::chrono::milliseconds step);

  CourierPhones(const CourierPhones&) = delete;
  CourierPhones& operator=(const CourierPhones&) = delete;

 private:
  CourierPhones(StandinServer& server, std::shared_ptr<CourierService> couriers,
                std::chrono::milliseconds step);

  struct Next {
    enum class Kind { nothing, deliver, end };
    Kind kind = Kind::nothing;
    std::string routeId{};
    std::string orderId{};
  };
  Next nextFor(const std::string& shiftId) const;
  // Arms the shift's next step unless one is already on its way.
  void follow(const std::string& shiftId);
  void act(const std::string& shiftId);

  StandinServer& server_;
  std::shared_ptr<CourierService> couriers_;
  std::chrono::milliseconds step_;
  std::map<std::string, Timer> steps_;  // by shift id
};

}  // namespace pdv::standin
