// The contingency certificate over the stand-in's "fiscal-certificate" call
// and the in-memory secret store, on virtual time.
#include "pdv/fiscal/fiscal_certificate_cache.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>

#include "core/models/json/iso_date_time.h"
#include "core/models/json/json_text.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/store_repository.h"
#include "core/store/in_memory_secret_store.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "tests/core/sync/sync_test_harness.h"
#include "tests/pdv/store_status/kiosk_store.h"
#include "tests/support/log_capture.h"

namespace pdv {
namespace fiscal_certificate_cache_test {
namespace {

using namespace std::chrono_literals;
using standin::RpcCall;
using standin::RpcReply;

// Both texts are searched for in the captured log lines, so they must be distinctive enough not to
// turn up there by chance.
constexpr const char* kContent = "TUlJS2NlcnRpZmljYWRv";
constexpr const char* kPassword = "s3nha-da-loja";

// The reply nests content and password under "certificate", with serial and expiry beside it. The
// stored entry checked below is flat.
boost::json::object certificateReply() {
  return {{"certificate", {{"content_base64", kContent}, {"password", kPassword}}},
          {"serial", "5A3F"},
          {"expires_at", "2099-01-01T00:00:00Z"}};
}

// The signer's presence as the refresher asks it.
class SignerPresence : public FiscalCliService {
 public:
  // The base gets no collaborator, since the refresher's question about presence is answered by
  // the override alone. The test flips `installed` halfway through.
  SignerPresence() : FiscalCliService(nullptr) {}
  bool isInstalled() const override { return installed; }
  bool installed = true;
};

class FiscalCertificateCacheTest : public test::SyncHarness {
 protected:
  FiscalCertificateCacheTest() {
    // The handler reads reply_ when a call arrives, so a test changes the answer by assigning the
    // member, without registering again.
    server_->handleRpc("fiscal-certificate",
                       [this](const RpcCall&) { return std::optional<RpcReply>(reply_); });
  }

  // Points at the harness's clock without owning it. Whatever keeps this pointer has to be gone
  // before the fixture is.
  std::shared_ptr<Clock> clock() { return {std::shared_ptr<void>(), &time_}; }
  // Each call builds a new cache over the same secrets_, so what one cache keeps is there for
  // another to read. The client is borrowed in the same way as the clock.
  std::shared_ptr<FiscalCertificateCache> cache() {
    return std::make_shared<FiscalCertificateCache>(
        std::shared_ptr<SyncClient>(std::shared_ptr<void>(), client_.get()), secrets_, clock());
  }
  boost::json::object stored() const {
    return parseJsonText(secrets_->entries().at(FiscalCertificateCache::kKey)).as_object();
  }
  // Writes to the secret store directly, past the cache, to plant entries that a refresh would not
  // produce.
  void store(boost::json::object entry) {
    await(secrets_->write(FiscalCertificateCache::kKey, toJsonText(entry)));
  }
  // Counts by action, so other calls made over the same connection do not matter.
  int fetches() const {
    int count = 0;
    for (const RpcCall& call : server_->rpcCalls()) {
      count += call.action == "fiscal-certificate";
    }
    return count;
  }

  RpcReply reply_ = RpcReply::result(certificateReply());
  std::shared_ptr<InMemorySecretStore> secrets_ = std::make_shared<InMemorySecretStore>();
  test::LogCapture logs_;
};

TEST_F(FiscalCertificateCacheTest, AFetchedCertificateIsKeptOnlyInTheSecretStore) {
  ASSERT_TRUE(connect());
  auto certificates = cache();
  EXPECT_TRUE(await(certificates->refresh("store-2")));

  ASSERT_EQ(server_->rpcCalls().back().frame.at("storeId"), "store-2");
  const boost::json::object entry = stored();
  std::vector<std::string> keys;
  for (const auto& member : entry) {
    keys.emplace_back(member.key());
  }
  // The exact list makes a further field in the stored entry fail the test, so nothing more gets
  // persisted unnoticed.
  EXPECT_EQ(keys, (std::vector<std::string>{"store_id", "content_base64", "password", "serial",
                                            "expires_at", "fetched_at"}));
  EXPECT_EQ(entry.at("expires_at"), "2099-01-01T00:00:00Z");
  // The fetch time comes from the injected clock, in UTC and cut to milliseconds. It can be
  // compared for equality because virtual time has not moved since the fetch.
  EXPECT_EQ(
      entry.at("fetched_at"),
      boost::json::value(
          IsoDateTime::utc(std::chrono::floor<std::chrono::milliseconds>(time_.nowUtc())).toIso()));

  const std::optional<CachedCertificate> read = await(certificates->read("store-2"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->serial, "5A3F");
  // Only content and password go into the payload; serial, dates and store id stay behind.
  EXPECT_EQ(read->toPayload(),
            (boost::json::object{{"content_base64", kContent}, {"password", kPassword}}));
  // Every captured line is searched, whatever its level, because the certificate and its password
  // must not be logged even when all goes well.
  for (const auto& line : logs_.lines()) {
    EXPECT_EQ(line.message.find(kPassword), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(kContent), std::string::npos) << line.message;
  }
  EXPECT_TRUE(logs_.contains("Certificado da loja store-2 guardado para contingência"));
}

TEST_F(FiscalCertificateCacheTest, RepliesWithoutACertificateStoreNothing) {
  ASSERT_TRUE(connect());
  auto certificates = cache();
  // An earlier entry is planted so that the rows can show it survives. A failed refresh must not
  // cost the terminal the certificate it already holds.
  store({{"store_id", "store-2"}, {"content_base64", "ANTIGO"}});
  // Three ways to get no certificate: an error, a result without the object, and one whose content
  // is empty. The last two arrive as successful replies, so the content itself has to be looked
  // at.
  const RpcReply replies[] = {
      RpcReply::error("precondition_failed", "sem certificado"),
      RpcReply::result(boost::json::object{{"serial", "1"}}),
      RpcReply::result(boost::json::object{{"certificate", {{"content_base64", ""}}}}),
  };
  for (const RpcReply& reply : replies) {
    reply_ = reply;
    EXPECT_FALSE(await(certificates->refresh("store-2")));
    EXPECT_EQ(stored().at("content_base64"), "ANTIGO");
  }
  EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                             "Certificado não veio para a loja store-2: precondition_failed"));
}

// Nothing connects here, since reading works from the secret store alone.
TEST_F(FiscalCertificateCacheTest, AnUnusableEntryIsDeletedWhenRead) {
  auto certificates = cache();
  const UtcTime now = std::chrono::floor<std::chrono::seconds>(time_.nowUtc());
  const auto entry = [&](std::string store, UtcTime fetchedAt,
                         std::optional<std::string> expiresAt) {
    boost::json::object out{{"store_id", store},
                            {"content_base64", kContent},
                            {"fetched_at", IsoDateTime::utc(fetchedAt).toIso()}};
    out["expires_at"] = expiresAt ? boost::json::value(*expiresAt) : nullptr;
    return out;
  };
  struct Case {
    const char* why;
    boost::json::object entry;
    bool usable;
  };
  // The age limit is inclusive: 72 hours is still usable, one second more is not. An expiry that
  // is null or unreadable does not void the entry, so its age decides. Without a fetch time the
  // age cannot be told, and the entry is refused.
  const Case cases[] = {
      {"fetched exactly 3 days ago", entry("store-2", now - 72h, std::nullopt), true},
      {"3 days and 1 s ago", entry("store-2", now - 72h - 1s, std::nullopt), false},
      {"expired yesterday", entry("store-2", now - 1h, "2000-01-01T00:00:00Z"), false},
      {"expiry unreadable", entry("store-2", now - 1h, "logo"), true},
      {"of another store", entry("store-1", now - 1h, std::nullopt), false},
      {"without fetch time", {{"store_id", "store-2"}, {"content_base64", kContent}}, false},
  };
  for (const Case& c : cases) {
    store(c.entry);
    EXPECT_EQ(await(certificates->read("store-2")).has_value(), c.usable) << c.why;
    // The same flag is checked twice on purpose: a usable entry must stay in the store, and an
    // unusable one must be deleted and not merely ignored, even when it belongs to another store.
    EXPECT_EQ(secrets_->entries().contains(FiscalCertificateCache::kKey), c.usable) << c.why;
  }
  // Text that is not JSON is handled like any other unusable entry, with a warning and no
  // exception.
  await(secrets_->write(FiscalCertificateCache::kKey, "{quebrado"));
  EXPECT_FALSE(await(certificates->read("store-2")).has_value());
  EXPECT_TRUE(secrets_->entries().empty());
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Cache do certificado ilegível"));
}

TEST_F(FiscalCertificateCacheTest, TheRefresherPausesBetweenFetchesUnlessInstalling) {
  ASSERT_TRUE(connect());
  auto signer = std::make_shared<SignerPresence>();
  StoreModel store = StoreModel::fromJson(test::kioskStoreJson("manual", false));
  store.fiscal = StoreFiscal{};
  store.fiscal->noteType = "nfce";
  // A copy that differs in its id and in issuing no notes, so only the note type can explain why
  // nothing is fetched for it.
  StoreModel quiet = store;
  quiet.id = "store-9";
  quiet.fiscal->noteType = "none";
  std::optional<std::string> active = "store-2";
  std::shared_ptr<FiscalCertificateCache> certificates = cache();
  ProviderContainer container({
      overrideWithValue(fiscalCertificateCacheProvider, certificates),
      overrideWithValue(fiscalCliServiceProvider, std::shared_ptr<FiscalCliService>(signer)),
      overrideWithValue(clockProvider, clock()),
      overrideWith(activeStoreIdProvider, [&active](Ref&) { return active; }),
  });
  container.read(storeRepositoryProvider)->store().upsert(store);
  container.read(storeRepositoryProvider)->store().upsert(quiet);
  auto refresher = container.read(fiscalCertificateRefresherProvider);

  EXPECT_TRUE(await(refresher->refresh()));
  time_.advance(299s);
  // At 299 s the pause still holds. The answer is true all the same, because a certificate was
  // fetched earlier, yet the count stays at 1.
  EXPECT_TRUE(await(refresher->refresh()));
  EXPECT_EQ(fetches(), 1);
  // Passing true, as an installation does, ignores the pause and fetches at once.
  EXPECT_TRUE(await(refresher->refresh(true)));
  EXPECT_EQ(fetches(), 2);
  // Exactly 300 s after the last fetch the pause is over, so the limit itself already allows a new
  // one.
  time_.advance(300s);
  EXPECT_TRUE(await(refresher->refresh()));
  EXPECT_EQ(fetches(), 3);

  // Nobody could use it: no fetch, except for an installation.
  signer->installed = false;
  EXPECT_FALSE(await(refresher->refresh()));
  EXPECT_EQ(fetches(), 3);

  active = "store-9";
  // The override reads `active` only when it runs, so changing the variable is not enough: the
  // provider has to be invalidated to run again.
  container.invalidate(activeStoreIdProvider);
  // The signer is still absent here. The forced call gets past that check, and it is the store
  // that stops it, as the logged reason shows.
  EXPECT_FALSE(await(refresher->refresh(true)));
  EXPECT_TRUE(logs_.contains("Certificado não buscado: a loja store-9 não emite nota"));
  active.reset();
  container.invalidate(activeStoreIdProvider);
  EXPECT_FALSE(await(refresher->refresh(true)));
  EXPECT_TRUE(logs_.contains("Certificado não buscado: nenhuma loja ativa"));
  // Neither of the forced calls reached the server.
  EXPECT_EQ(fetches(), 3);

  // With no overrides at all the provider gives null instead of a cache, so whoever reads it has
  // to allow for that.
  ProviderContainer withoutSecrets;
  EXPECT_EQ(withoutSecrets.read(fiscalCertificateCacheProvider), nullptr);
}

}  // namespace
}  // namespace fiscal_certificate_cache_test
}  // namespace pdv
