/*
 * Starts navigation through the container's router without waiting for it to finish; a
 * std::exception thrown on the way is logged, not passed on.
 */
#include "pdv/pages/order_editor/shared/editor_navigation.h"

#include "core/logging/logger.h"
#include "pdv/router/pdv_routes.h"

namespace pdv {

void goToLocation(ProviderContainer& container, const std::string& location) {
  try {
    container.read(appRouterProvider)->go(location).detach();
  } catch (const std::exception& e) {
    createLogger("OrderEditor")->warn("No router to go to {}: {}", location, e.what());
  }
}

}  // namespace pdv
