#pragma once
// The store's A1 certificate for signing in contingency: fetched from the
// server while online and kept, for at most 3 days, only in the platform's
// secret store, so the fiscal signer can sign when the connection is gone.
// The content and its password are never logged, shown or written to a
// file; without a secret store there is no cache at all.

#include <boost/json/object.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/clock.h"
#include "core/utils/utc_time.h"

namespace spdlog {
class logger;
}

namespace pdv {

class SecretStore;
class SyncClient;

struct CachedCertificate {
  static constexpr std::chrono::seconds kMaxAge{3 * 24 * 3600};

  std::string storeId{};
  std::string contentBase64{};
  std::optional<std::string> password{};
  std::optional<std::string> serial{};
  std::optional<UtcTime> expiresAt{};  // none when missing or unreadable
  UtcTime fetchedAt{};                 // the epoch when missing or unreadable

  // The stored entry, read leniently.
  static CachedCertificate fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool isExpired(UtcTime now) const { return expiresAt && *expiresAt < now; }
  // More than 3 days old (exactly 3 days still counts as fresh).
  bool isStale(UtcTime now) const { return now - fetchedAt > kMaxAge; }
  // The signer's "certificate" object.
  boost::json::object toPayload() const;

  friend bool operator==(const CachedCertificate&, const CachedCertificate&) = default;
};

class FiscalCertificateCache {
 public:
  static constexpr const char* kKey = "fiscal_certificate";
  static constexpr std::chrono::seconds kFetchLimit{30};

  FiscalCertificateCache(std::shared_ptr<SyncClient> sync, std::shared_ptr<SecretStore> secrets,
                         std::shared_ptr<Clock> clock);

  // Fetches and stores the store's certificate; true when stored. A failed
  // fetch leaves the stored one in place. Never fails.
  Task<bool> refresh(std::string storeId);
  // The store's certificate when a usable one is cached; an entry that is
  // unreadable, of another store, stale or expired is deleted.
  Task<std::optional<CachedCertificate>> read(std::string storeId);
  Task<void> clear();

 private:
  Task<void> discard();

  std::shared_ptr<SyncClient> sync_;
  std::shared_ptr<SecretStore> secrets_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<spdlog::logger> logger_;
};

// The platform's secret store; none (the default) means no certificate
// cache. The application binds the one it opened.
extern const Provider<std::shared_ptr<SecretStore>> fiscalSecretStoreProvider;

// None without a secret store or a sync client.
extern const Provider<std::shared_ptr<FiscalCertificateCache>> fiscalCertificateCacheProvider;

// Decides when to fetch: after connecting, and when the signer is being
// installed (then without the pause and before the program exists).
class FiscalCertificateRefresher {
 public:
  static constexpr std::chrono::seconds kPause{300};

  explicit FiscalCertificateRefresher(ProviderContainer& container);

  // True when a fresh enough certificate of the active store is cached.
  Task<bool> refresh(bool installing = false);

 private:
  ProviderContainer& container_;
  std::shared_ptr<spdlog::logger> logger_;
  std::optional<std::string> lastStoreId_;
  UtcTime lastFetchAt_{};
};

extern const Provider<std::shared_ptr<FiscalCertificateRefresher>>
    fiscalCertificateRefresherProvider;

// The refresher's two callers: the session once connected, and the signer's
// installer when an installation starts.
Task<void> refreshFiscalCertificateAfterConnecting(ProviderContainer& container);
Task<void> refreshFiscalCertificateForInstall(ProviderContainer& container);

}  // namespace pdv
