/*
 * One certificate entry is kept as JSON under a single key of the secret store. The refresher
 * decides whether a fetch is due, the cache asks the server and overwrites the entry, and a later
 * read parses it and checks its store, age and expiry before handing it out. An entry that fails a
 * check is deleted on the spot, so the next read finds nothing until a new fetch succeeds. Fetch
 * problems are logged and reported as false, which lets connecting or installing go on without a
 * certificate.
 */
#include "pdv/fiscal/fiscal_certificate_cache.h"

#include <spdlog/spdlog.h>

#include <boost/json.hpp>
#include <exception>

#include "core/logging/logger.h"
#include "core/models/json/iso_date_time.h"
#include "core/models/json/json_text.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/store_repository.h"
#include "core/store/secret_store.h"
#include "core/sync/sync_client.h"
#include "core/sync/sync_providers.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/fiscal/fiscal_providers.h"

namespace pdv {

namespace {

namespace json = boost::json;

// A missing key, a null and a value of another type all count as absent, so a malformed field does
// not throw here.
std::optional<std::string> certificateText(const json::object& json, const char* key) {
  const json::value* value = json.if_contains(key);
  return value != nullptr && value->is_string() ? std::optional<std::string>(value->get_string())
                                                : std::nullopt;
}

std::optional<UtcTime> certificateTime(const json::object& json, const char* key) {
  const std::optional<std::string> text = certificateText(json, key);
  if (!text) {
    return std::nullopt;
  }
  // Text that is no valid date is treated like a missing one, so one bad field does not make the
  // whole entry unreadable.
  try {
    return IsoDateTime::parse(*text).toUtc();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

json::value certificateTextOrNull(const std::optional<std::string>& text) {
  return text ? json::value(*text) : json::value(nullptr);
}

}  // namespace

CachedCertificate CachedCertificate::fromJson(const json::object& json) {
  // The defaults decide what happens to a damaged entry. Without "fetched_at" the time is the
  // epoch, decades past the 3-day limit, so read() discards the entry as stale. Without
  // "expires_at" no expiry is known and only the age limit applies.
  return CachedCertificate{
      .storeId = certificateText(json, "store_id").value_or(""),
      .contentBase64 = certificateText(json, "content_base64").value_or(""),
      .password = certificateText(json, "password"),
      .serial = certificateText(json, "serial"),
      .expiresAt = certificateTime(json, "expires_at"),
      .fetchedAt = certificateTime(json, "fetched_at").value_or(UtcTime{}),
  };
}

json::object CachedCertificate::toJson() const {
  json::object out;
  out["store_id"] = storeId;
  out["content_base64"] = contentBase64;
  // Absent text is written as an explicit null, which certificateText reads back as absent, so the
  // entry survives a round trip.
  out["password"] = certificateTextOrNull(password);
  out["serial"] = certificateTextOrNull(serial);
  out["expires_at"] = expiresAt ? json::value(IsoDateTime::utc(*expiresAt).toIso()) : nullptr;
  out["fetched_at"] = IsoDateTime::utc(fetchedAt).toIso();
  return out;
}

json::object CachedCertificate::toPayload() const {
  json::object out{{"content_base64", contentBase64}};
  // Unlike the stored form, the payload leaves the key out when there is no password instead of
  // sending null.
  if (password) {
    out["password"] = *password;
  }
  return out;
}

FiscalCertificateCache::FiscalCertificateCache(std::shared_ptr<SyncClient> sync,
                                               std::shared_ptr<SecretStore> secrets,
                                               std::shared_ptr<Clock> clock)
    : sync_(std::move(sync)),
      secrets_(std::move(secrets)),
      clock_(std::move(clock)),
      logger_(createLogger("FiscalCertificateCache")) {}

Task<bool> FiscalCertificateCache::refresh(std::string storeId) {
  std::shared_ptr<SyncClient> sync = sync_;
  std::shared_ptr<SecretStore> secrets = secrets_;
  std::shared_ptr<spdlog::logger> log = logger_;
  try {
    json::object params{{"storeId", storeId}};
    Task<RpcResult> asking =
        sync->sendRpcRequest("fiscal-certificate", std::move(params),
                             std::chrono::duration_cast<SyncClient::Duration>(kFetchLimit));
    const RpcResult reply = co_await std::move(asking);
    // This return and the two that follow come before the write, so a refusal or a reply without
    // usable content leaves the previous entry untouched.
    if (!reply.success) {
      log->warn("Certificado não veio para a loja {}: {} {}", storeId, reply.code, reply.message);
      co_return false;
    }
    const json::value* certificate = reply.data.if_contains("certificate");
    if (certificate == nullptr || !certificate->is_object()) {
      co_return false;
    }
    const std::optional<std::string> content =
        certificateText(certificate->get_object(), "content_base64");
    if (!content || content->empty()) {
      co_return false;
    }
    // The password comes from inside the "certificate" object, while serial and expiry are read
    // from the top level of the reply. The fetch time is this terminal's clock, the same one
    // read() later measures the age with.
    CachedCertificate entry{
        .storeId = storeId,
        .contentBase64 = *content,
        .password = certificateText(certificate->get_object(), "password"),
        .serial = certificateText(reply.data, "serial"),
        .expiresAt = certificateTime(reply.data, "expires_at"),
        .fetchedAt = std::chrono::floor<std::chrono::milliseconds>(clock_->nowUtc()),
    };
    json::object stored = entry.toJson();
    // The reply's own expiry text is kept as the server wrote it.
    if (const std::optional<std::string> expiry = certificateText(reply.data, "expires_at")) {
      // Replaces what toJson wrote, including the null it writes for a text that could not be
      // parsed.
      stored["expires_at"] = *expiry;
    }
    // There is one key for all stores, so fetching for another store replaces the former store's
    // certificate.
    co_await secrets->write(kKey, toJsonText(stored));
    log->info("Certificado da loja {} guardado para contingência", storeId);
    co_return true;
  } catch (const std::exception& error) {
    // Reached by a failing request and by a failing write alike; in both cases the caller just
    // sees false.
    log->warn("Falha ao buscar o certificado da loja {}: {}", storeId, error.what());
    co_return false;
  }
}

Task<void> FiscalCertificateCache::discard() {
  std::shared_ptr<SecretStore> secrets = secrets_;
  // Errors of the store pass through to the caller; clear() is the variant that swallows them.
  co_await secrets->remove(kKey);
}

Task<std::optional<CachedCertificate>> FiscalCertificateCache::read(std::string storeId) {
  std::shared_ptr<SecretStore> secrets = secrets_;
  std::shared_ptr<spdlog::logger> log = logger_;
  const std::optional<std::string> raw = co_await secrets->read(kKey);
  if (!raw) {
    co_return std::nullopt;
  }
  boost::system::error_code error;
  // With an error code passed in, malformed text is reported through it instead of by an
  // exception, and is handled like any other unreadable entry.
  json::value decoded = json::parse(*raw, error);
  if (error || !decoded.is_object()) {
    log->warn("Cache do certificado ilegível");
    co_await discard();
    co_return std::nullopt;
  }
  CachedCertificate certificate = CachedCertificate::fromJson(decoded.get_object());
  const UtcTime now = std::chrono::floor<std::chrono::microseconds>(clock_->nowUtc());
  // The store is compared first, so the log names a change of store even when the entry is also
  // too old. Age comes next: at 259,200 seconds the entry is still accepted, at 259,201 it is
  // stale.
  if (certificate.storeId != storeId) {
    log->info("Loja mudou para {}: descartando o certificado da anterior", storeId);
  } else if (certificate.isStale(now)) {
    log->warn("Certificado em cache passou do prazo de 3 dias");
  } else if (certificate.isExpired(now)) {
    // The expiry can be dereferenced here because isExpired is true only when one is present.
    log->warn("Certificado A1 vencido em {}", IsoDateTime::utc(*certificate.expiresAt).toIso());
  } else {
    co_return certificate;
  }
  // Reached by the three rejections; the usable entry has already returned above.
  co_await discard();
  co_return std::nullopt;
}

Task<void> FiscalCertificateCache::clear() {
  // A store that cannot delete the entry is only logged, so the caller's own work is not
  // interrupted.
  try {
    co_await discard();
  } catch (const std::exception& error) {
    logger_->warn("Falha ao apagar o cache do certificado: {}", error.what());
  }
}

const Provider<std::shared_ptr<SecretStore>> fiscalSecretStoreProvider{
    "fiscalSecretStoreProvider", [](Ref&) { return std::shared_ptr<SecretStore>(); }};

const Provider<std::shared_ptr<FiscalCertificateCache>> fiscalCertificateCacheProvider{
    "fiscalCertificateCacheProvider", [](Ref& ref) -> std::shared_ptr<FiscalCertificateCache> {
      // The value is not used; watching it makes the cache be rebuilt when the fiscal
      // configuration changes.
      ref.watch(fiscalConfigProvider);
      std::shared_ptr<SecretStore> secrets = ref.watch(fiscalSecretStoreProvider);
      if (!secrets) {
        return nullptr;
      }
      std::shared_ptr<SyncClient> sync = ref.watch(syncClientProvider);
      if (!sync) {
        return nullptr;
      }
      return std::make_shared<FiscalCertificateCache>(std::move(sync), std::move(secrets),
                                                      ref.read(clockProvider));
    }};

// Only a reference to the container is kept, so the container has to outlive the refresher.
// Services are looked up on each refresh, which picks up a change of cache or active store.
FiscalCertificateRefresher::FiscalCertificateRefresher(ProviderContainer& container)
    : container_(container), logger_(createLogger("FiscalCertificateRefresher")) {}

Task<bool> FiscalCertificateRefresher::refresh(bool installing) {
  std::shared_ptr<FiscalCertificateCache> cache = container_.read(fiscalCertificateCacheProvider);
  if (!cache) {
    co_return false;
  }
  // Without the signer nothing could use the certificate. During an installation the program is
  // not there yet, so the test is skipped.
  if (!installing && !container_.read(fiscalCliServiceProvider)->isInstalled()) {
    co_return false;
  }
  const std::optional<std::string> storeId = container_.read(activeStoreIdProvider);
  if (!storeId) {
    logger_->info("Certificado não buscado: nenhuma loja ativa");
    co_return false;
  }
  auto store = container_.read(storeRepositoryProvider)->getById(*storeId);
  if (!store || !store->issuesFiscalNotes()) {
    logger_->info("Certificado não buscado: a loja {} não emite nota", *storeId);
    co_return false;
  }
  const UtcTime now =
      std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());
  // A fetch for the same store 299 seconds ago is recent enough and true is returned without
  // asking the server; at 300 seconds it asks again. Another store or an installation does not
  // wait.
  if (!installing && lastStoreId_ == storeId && now - lastFetchAt_ < kPause) {
    co_return true;
  }
  const bool stored = co_await cache->refresh(*storeId);
  // Only a success starts the pause, so a failed fetch is tried again on the next call. The time
  // noted is the one taken before the request.
  if (stored) {
    lastStoreId_ = storeId;
    lastFetchAt_ = now;
  }
  co_return stored;
}

const Provider<std::shared_ptr<FiscalCertificateRefresher>> fiscalCertificateRefresherProvider{
    "fiscalCertificateRefresherProvider",
    [](Ref& ref) { return std::make_shared<FiscalCertificateRefresher>(ref.container()); }};

namespace {

// The refresher is passed by value so that the coroutine holds a share of it: refresh() still
// writes its members after the fetch, when the caller may have let go. The result is dropped
// because its outcome is already logged or needs no action.
Task<void> runFiscalCertificateRefresh(std::shared_ptr<FiscalCertificateRefresher> refresher,
                                       bool installing) {
  co_await refresher->refresh(installing);
}

}  // namespace

Task<void> refreshFiscalCertificateAfterConnecting(ProviderContainer& container) {
  return runFiscalCertificateRefresh(container.read(fiscalCertificateRefresherProvider), false);
}

Task<void> refreshFiscalCertificateForInstall(ProviderContainer& container) {
  return runFiscalCertificateRefresh(container.read(fiscalCertificateRefresherProvider), true);
}

}  // namespace pdv
