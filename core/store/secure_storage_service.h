#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "core/store/secret_store.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The session's tokens and the offline password verifier, kept only in the
// platform secret store. Every failure of the store reaches the caller as a
// StorageException (read, write or delete) with the store's error as cause;
// nothing is retried. Secret values are never logged.
class SecureStorageService {
 public:
  static constexpr const char* kAccessToken = "auth_access_token";
  static constexpr const char* kRefreshToken = "auth_refresh_token";
  static constexpr const char* kTokenExpiry = "auth_token_expiry";
  static constexpr const char* kPasswordVerifier = "auth_pw_verifier";
  static constexpr const char* kFiscalCertificate = "fiscal_certificate";

  explicit SecureStorageService(std::shared_ptr<SecretStore> store);

  // Writes the access token, then the refresh token, then the expiry (UTC
  // ISO-8601), or deletes a stored expiry when none is given.
  Task<void> saveTokens(std::string accessToken, std::optional<UtcTime> expiry,
                        std::string refreshToken);
  Task<std::optional<std::string>> getAccessToken();
  Task<std::optional<std::string>> getRefreshToken();
  // Nothing when absent or unreadable.
  Task<std::optional<UtcTime>> getTokenExpiry();
  Task<void> clearTokens();

  Task<void> savePasswordVerifier(std::string password);
  // False when no verifier is stored.
  Task<bool> verifyPassword(std::string password);
  Task<void> clearPasswordVerifier();

  // Every entry of this application, the fiscal certificate included.
  Task<void> clearAll();

 private:
  Task<void> write(std::string key, std::string value);
  Task<std::optional<std::string>> read(std::string key);
  Task<void> remove(std::string key);

  std::shared_ptr<SecretStore> store_;
};

}  // namespace pdv
