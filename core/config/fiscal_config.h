#pragma once

namespace pdv {

// The fiscal settings of a build.
struct FiscalConfig {
  bool enabled = true;
};

}  // namespace pdv
