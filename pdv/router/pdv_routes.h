#pragma once

#include <memory>
#include <string>

#include "base/providers/providers.h"
#include "base/router/router.h"

namespace pdv {

// The application's router; start-up binds it to buildPdvRouter.
inline const Provider<std::shared_ptr<Router>> appRouterProvider{
    "appRouterProvider", [](Ref&) -> std::shared_ptr<Router> {
      throw std::logic_error("appRouterProvider must be overridden with the app router");
    }};

// The paths other parts of the application navigate to.
struct PdvRoutes {
  static std::string order(const std::string& id) { return "/orders/" + id; }
  static std::string orderNew(const std::string& tabId) { return "/orders/new/" + tabId; }
  static std::string inboxConversation(const std::string& conversationId);
  static std::string printerComanda(const std::string& printerId) {
    return "/settings/printers/" + printerId + "/layout";
  }
};

}  // namespace pdv
