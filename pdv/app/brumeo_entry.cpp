// The C boundary of the application library. Nothing may throw across it.
#include <string>
#include "core/core_version.h"

extern "C" __attribute__((visibility("default"))) const char* brumeo_version() noexcept {
  static const std::string version{pdv::core::appVersion()};
  return version.c_str();
}
