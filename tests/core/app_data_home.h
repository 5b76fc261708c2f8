#pragma once

#include "core/app/app_paths.h"
#include "tests/support/temp_home.h"

namespace pdv::test {

// A temporary HOME with the application's data directory resolved inside it,
// where the outgoing queue, the snapshots and the preferences write; the
// resolved path is forgotten at the end so the next test resolves its own.
// Works as a fixture member, declared before whatever writes there.
class AppDataHome {
 public:
  AppDataHome() {
    AppPaths::resetForTesting();
    AppPaths::init();
  }
  AppDataHome(const AppDataHome&) = delete;
  AppDataHome& operator=(const AppDataHome&) = delete;
  ~AppDataHome() { AppPaths::resetForTesting(); }

 private:
  TempHome home_;
};

}  // namespace pdv::test
