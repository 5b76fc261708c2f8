#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"

namespace pdv {

// The platform's secret store, as the application sees it: text values under
// text keys, all belonging to this application. Failures surface as the
// task's error (whatever the platform raised).
class SecretStore {
 public:
  virtual ~SecretStore() = default;

  virtual Task<void> write(std::string key, std::string value) = 0;
  virtual Task<std::optional<std::string>> read(std::string key) = 0;
  // Removing a key that is not there is not an error.
  virtual Task<void> remove(std::string key) = 0;
  // Removes every entry of this application, and nothing of other programs.
  virtual Task<void> removeAll() = 0;
};

}  // namespace pdv
