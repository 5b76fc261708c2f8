#pragma once
// The courier board as the order workflow reads it: which orders are stops
// of active routes, and who drives them.

#include <map>
#include <memory>
#include <string>

#include "base/providers/providers.h"
#include "core/models/courier_service/courier_route.h"

namespace pdv {

struct CourierBoardState {
  std::map<std::string, CourierRoute> routes;           // by route id
  std::map<std::string, CourierRouteStop> stopByOrder;  // stops on active routes, by order id
};

class CourierBoardPort {
 public:
  virtual ~CourierBoardPort() = default;

  virtual CourierBoardState board() const = 0;
};

// Empty board until the courier feature binds it.
inline const Provider<std::shared_ptr<CourierBoardPort>> courierBoardPortProvider{
    "courierBoardPortProvider", [](Ref&) -> std::shared_ptr<CourierBoardPort> {
      struct Empty : CourierBoardPort {
        CourierBoardState board() const override { return {}; }
      };
      return std::make_shared<Empty>();
    }};

}  // namespace pdv
