#include "pdv/couriers/courier_board_binding.h"

#include "pdv/couriers/courier_board.h"
#include "pdv/workflow/ports/courier_board_port.h"

namespace pdv {

namespace {

class LiveCourierBoardPort final : public CourierBoardPort {
 public:
  explicit LiveCourierBoardPort(ProviderContainer& container) : container_(container) {}

  CourierBoardState board() const override { return container_.read(courierBoardProvider); }

 private:
  ProviderContainer& container_;
};

}  // namespace

Override courierBoardPortOverride() {
  return overrideWith(courierBoardPortProvider, [](Ref& ref) -> std::shared_ptr<CourierBoardPort> {
    return std::make_shared<LiveCourierBoardPort>(ref.container());
  });
}

}  // namespace pdv
