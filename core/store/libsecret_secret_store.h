#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "core/store/secret_store.h"

namespace pdv {

// A failure reported by the desktop secret service (no session bus, locked
// or missing keyring, refused access).
class SecretStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The desktop secret service through libsecret. Every entry carries this
// application's schema and an "application" attribute, so removeAll matches
// exactly our entries and never another program's. Works without a display:
// when no secret service can be reached the operations fail with
// SecretStoreError instead of blocking or crashing. Calls are asynchronous
// on the default main context.
class LibsecretSecretStore : public SecretStore {
 public:
  static constexpr const char* kSchemaName = "com.corvel.pdv.Secret";
  static constexpr const char* kApplicationId = "com.corvel.pdv";

  // `applicationId` separates test runs from the real application's entries.
  explicit LibsecretSecretStore(std::string applicationId = kApplicationId);

  Task<void> write(std::string key, std::string value) override;
  Task<std::optional<std::string>> read(std::string key) override;
  Task<void> remove(std::string key) override;
  Task<void> removeAll() override;

 private:
  std::string applicationId_;
};

}  // namespace pdv
