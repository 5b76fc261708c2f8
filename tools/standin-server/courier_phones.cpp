#include "tools/standin-server/courier_phones.h"

#include <boost/json.hpp>

#include "tools/standin-server/courier_service.h"
#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

std::shared_ptr<CourierPhones> CourierPhones::install(StandinServer& server,
                                                      std::shared_ptr<CourierService> couriers,
                                                      std::chrono::milliseconds step) {
  std::shared_ptr<CourierPhones> phones(new CourierPhones(server, couriers, step));
  std::weak_ptr<CourierPhones> held = phones;
  couriers->addChangeListener([held](const CourierRecord& record) {
    const std::shared_ptr<CourierPhones> self = held.lock();
    if (!self) {
      return;
    }
    if (record.resource == ResourceType(ResourceType::courierShifts).jsonKey()) {
      self->follow(jsonText(record.data, "shift_id"));
    } else if (record.resource == ResourceType(ResourceType::courierRoutes).jsonKey()) {
      if (const boost::json::object* shift = self->couriers_->openShift(
              jsonText(record.data, "store_id"), jsonText(record.data, "courier_id"))) {
        self->follow(jsonText(*shift, "shift_id"));
      }
    }
  });
  for (const std::string& shiftId : couriers->shiftIds()) {
    phones->follow(shiftId);
  }
  return phones;
}

CourierPhones::CourierPhones(StandinServer& server, std::shared_ptr<CourierService> couriers,
                             std::chrono::milliseconds step)
    : server_(server), couriers_(std::move(couriers)), step_(step) {}

CourierPhones::Next CourierPhones::nextFor(const std::string& shiftId) const {
  const boost::json::object* shift = couriers_->shift(shiftId);
  if (shift == nullptr || !shift->at("ended_at").is_null()) {
    return {};
  }
  bool delivered = false;
  bool active = false;
  for (const boost::json::object* route : couriers_->routesOfShift(shiftId)) {
    const bool running = jsonText(*route, "status") == "active";
    active = active || running;
    const boost::json::object* first = nullptr;
    for (const boost::json::value& value : route->at("stops").as_array()) {
      const boost::json::object& stop = value.as_object();
      delivered = delivered || jsonText(stop, "status") == "delivered";
      if (running && jsonText(stop, "status") == "pending" &&
          (first == nullptr || stop.at("position").to_number<std::int64_t>() <
                                   first->at("position").to_number<std::int64_t>())) {
        first = &stop;
      }
    }
    if (first != nullptr) {
      return {Next::Kind::deliver, jsonText(*route, "id"), jsonText(*first, "order_id")};
    }
  }
  return delivered && !active ? Next{Next::Kind::end} : Next{};
}

void CourierPhones::follow(const std::string& shiftId) {
  Timer& next = steps_[shiftId];
  if (next.active() || nextFor(shiftId).kind == Next::Kind::nothing) {
    return;
  }
  next = server_.scheduler().after(step_, [this, shiftId] { act(shiftId); });
}

// What is due is looked up again when the step comes: the store may have
// cancelled the route or a test delivered it meanwhile.
void CourierPhones::act(const std::string& shiftId) {
  const Next next = nextFor(shiftId);
  switch (next.kind) {
    case Next::Kind::deliver:
      couriers_->resolveStop(next.routeId, next.orderId, "delivered", server_.now());
      break;
    case Next::Kind::end:
      couriers_->endShift(shiftId, server_.now());
      break;
    case Next::Kind::nothing:
      break;
  }
  follow(shiftId);
}

}  // namespace pdv::standin
