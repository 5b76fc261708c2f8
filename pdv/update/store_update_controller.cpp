#include "pdv/update/store_update_controller.h"

#include "core/exceptions/state_error.h"
#include "core/net/soup_http_client.h"
#include "core/providers/time_providers.h"

namespace pdv {

StoreUpdate StoreUpdateController::build(Ref& ref) {
  auto scheduler = ref.read(schedulerProvider);
  lookup_ = std::make_unique<AppStoreLookup>(std::make_unique<SoupHttpClient>(scheduler));
  hold_ = std::make_unique<UpdateHold>(ref, scheduler, ref.read(clockProvider),
                                       std::chrono::minutes(30));
  ref.onDispose([this] {
    hold_->dispose();
    hold_.reset();
    lookup_->close();
    lookup_.reset();
  });
  return StoreUpdate{};
}

const NotifierProvider<StoreUpdateController> storeUpdateProvider{
    "storeUpdateProvider", []() -> std::shared_ptr<StoreUpdateController> {
      throw StateError("storeUpdateProvider must be overridden with the app package");
    }};

}  // namespace pdv
