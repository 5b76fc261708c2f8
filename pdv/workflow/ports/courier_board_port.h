#pragma once
// The courier board as the order workflow reads it: which orders are stops
// of active routes, and who drives them.

#include <memory>

#include "base/providers/providers.h"
#include "core/models/courier_service/courier_board_state.h"

namespace pdv {

class CourierBoardPort {
 public:
  virtual ~CourierBoardPort() = default;

  virtual CourierBoardState board() const = 0;
};

// Empty board unless the application binds the live one
// (courierBoardPortOverride).
inline const Provider<std::shared_ptr<CourierBoardPort>> courierBoardPortProvider{
    "courierBoardPortProvider", [](Ref&) -> std::shared_ptr<CourierBoardPort> {
      struct Empty : CourierBoardPort {
        CourierBoardState board() const override { return {}; }
      };
      return std::make_shared<Empty>();
    }};

}  // namespace pdv
