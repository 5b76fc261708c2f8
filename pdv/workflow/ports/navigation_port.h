#pragma once
// Navigation of the application's router, for the workflow that closes an
// editor and returns to where the operator came from.

#include <memory>
#include <string>

#include "base/providers/providers.h"

namespace pdv {

class NavigationPort {
 public:
  virtual ~NavigationPort() = default;

  // Replaces the current location, e.g. "/dashboard" or "/orders/<id>".
  virtual void go(const std::string& location) = 0;
};

inline const Provider<std::shared_ptr<NavigationPort>> navigationPortProvider =
    Provider<std::shared_ptr<NavigationPort>>::mustOverride("navigationPortProvider");

}  // namespace pdv
