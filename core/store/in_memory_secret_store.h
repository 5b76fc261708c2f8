#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/store/secret_store.h"

namespace pdv {

// A SecretStore kept in memory: for tests and for runs without a desktop
// secret service (the demo against the stand-in server).
class InMemorySecretStore : public SecretStore {
 public:
  Task<void> write(std::string key, std::string value) override;
  Task<std::optional<std::string>> read(std::string key) override;
  Task<void> remove(std::string key) override;
  Task<void> removeAll() override;

  const std::map<std::string, std::string>& entries() const { return entries_; }

 private:
  std::map<std::string, std::string> entries_;
};

}  // namespace pdv
