#pragma once
// Toasts as the headless workflow shows them. The GTK toast column binds
// this; tests record the calls.

#include <memory>
#include <string>

#include "base/providers/providers.h"

namespace pdv {

class ToastPort {
 public:
  virtual ~ToastPort() = default;

  virtual void success(const std::string& message) = 0;
  virtual void warning(const std::string& message) = 0;
  virtual void error(const std::string& message) = 0;
};

inline const Provider<std::shared_ptr<ToastPort>> toastPortProvider =
    Provider<std::shared_ptr<ToastPort>>::mustOverride("toastPortProvider");

}  // namespace pdv
