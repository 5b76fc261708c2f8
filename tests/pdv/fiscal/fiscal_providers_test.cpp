// The fiscal switches and the per-order documents over the real
// preferences file and document store.
#include "pdv/fiscal/fiscal_providers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/async/value.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/fiscal/fiscal_port_binding.h"
#include "pdv/fiscal/sync_fiscal_service.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace fiscal_providers_test {
namespace {

using namespace std::chrono_literals;

// Fixture with a provider container in which the store is a value the tests change at will. The
// sync client and the snapshot service are null pointers and the queue is a fake, so the switches
// follow store_ and the preferences file alone.
class FiscalProvidersTest : public ::testing::Test {
 protected:
  // A missing noteType leaves store.fiscal unset, which is a different input from a fiscal block
  // whose noteType is "none". The tests expect both to turn the feature off.
  static std::optional<StoreModel> storeWith(std::optional<std::string> noteType) {
    StoreModel store;
    store.id = "store-1";
    if (noteType) {
      store.fiscal = StoreFiscal{};
      store.fiscal->noteType = *noteType;
    }
    return store;
  }

  // The minute becomes the creation time, counted from the clock's zero point, so a higher minute
  // makes a newer document. All of them belong to order "o-1".
  FiscalDocumentModel document(std::string id, std::string status, int minute) {
    FiscalDocumentModel out;
    out.id = std::move(id);
    out.orderId = "o-1";
    out.statusCurrent = std::move(status);
    out.createdAt = UtcTime{} + std::chrono::minutes(minute);
    return out;
  }

  test::TempHome home_;
  std::shared_ptr<PreferencesService> preferences_ = std::make_shared<PreferencesService>(
      PreferencesStore::open(home_.path() / "preferences.json"));
  std::shared_ptr<test::FakeSyncQueueService> queue_ =
      std::make_shared<test::FakeSyncQueueService>();
  std::shared_ptr<Value<std::optional<StoreModel>>> store_ =
      std::make_shared<Value<std::optional<StoreModel>>>(storeWith("nfce"));
  // Declared last because its overrides read preferences_, queue_ and store_ while it is being
  // built. It is also destroyed first, before the objects its overrides refer to.
  ProviderContainer container_{{
      overrideWithValue(preferencesServiceProvider, preferences_),
      overrideWith(activeStoreConfigProvider,
                   [this](Ref&) { return StreamSource<std::optional<StoreModel>>(store_); }),
      overrideWithValue(syncClientProvider, std::shared_ptr<SyncClient>()),
      overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)),
      overrideWithValue(cacheSnapshotServiceProvider, std::shared_ptr<CacheSnapshotService>()),
      fiscalPortOverride(),
  }};
};

TEST_F(FiscalProvidersTest, TheStoreSwitchesTheFiscalFeatures) {
  // The subscription is kept in a local so that it lasts through all the store changes below.
  auto watching = container_.listen(
      fiscalEnabledProvider, [](bool) {}, true);
  ASSERT_TRUE(test::pumpUntil([&] { return container_.read(fiscalEnabledProvider); }));
  // The two ways a store can have no notes: an explicit "none", and no fiscal block at all.
  for (const std::optional<std::string>& noteType :
       {std::optional<std::string>("none"), std::optional<std::string>()}) {
    store_->set(storeWith(noteType));
    ASSERT_TRUE(test::pumpUntil([&] { return !container_.read(fiscalEnabledProvider); }));
  }
  // The switch is already off here, so there is no change to wait for. Pending work is run once
  // and the value must still be false with no store.
  store_->set(std::nullopt);
  test::pumpPending();
  EXPECT_FALSE(container_.read(fiscalEnabledProvider));
  store_->set(storeWith("nfce"));
  EXPECT_TRUE(test::pumpUntil([&] { return container_.read(fiscalEnabledProvider); }));
}

TEST_F(FiscalProvidersTest, TheServiceFollowsTheStoresSwitch) {
  // Both services share the FiscalService interface, so the dynamic cast is what tells the sending
  // one from the disabled one.
  const auto isSync = [&] {
    return std::dynamic_pointer_cast<SyncFiscalService>(container_.read(fiscalServiceProvider)) !=
           nullptr;
  };
  auto service = container_.listen(
      fiscalServiceProvider, [](const std::shared_ptr<FiscalService>&) {}, true);
  ASSERT_TRUE(test::pumpUntil(isSync));

  store_->set(storeWith("none"));
  ASSERT_TRUE(test::pumpUntil([&] { return !isSync(); }));
  // The disabled service is held by its own pointer, so it can be called directly. An empty order
  // is enough, since it answers serviceDown whatever it is given.
  std::shared_ptr<FiscalService> disabled = container_.read(fiscalServiceProvider);
  EXPECT_NE(std::dynamic_pointer_cast<DisabledFiscalService>(disabled), nullptr);
  EXPECT_EQ(test::runToCompletion(disabled->emit(OrderModel{})).status,
            FiscalEmissionStatus::serviceDown);

  store_->set(storeWith("nfce"));
  EXPECT_TRUE(test::pumpUntil(isSync));
}

// The match is case sensitive: "forced" gives forced, but "Forced" falls back to confirm just as
// the unknown word "qualquer" does.
TEST_F(FiscalProvidersTest, TheEmissionModeIsReadByExactName) {
  struct Case {
    std::optional<std::string> stored;
    FiscalEmissionMode mode;
  };
  for (const Case& c : {Case{"forced", FiscalEmissionMode::forced},
                        Case{"automatic", FiscalEmissionMode::automatic},
                        Case{"Forced", FiscalEmissionMode::confirm},
                        Case{"qualquer", FiscalEmissionMode::confirm}}) {
    preferences_->saveFiscalEmissionModeRaw(*c.stored);
    // Saving the string does not go through the provider, so its value is dropped here to make the
    // next read take this row's string and not the previous row's mode.
    container_.invalidate(fiscalEmissionModeProvider);
    EXPECT_EQ(test::runToCompletion(container_.read(fiscalEmissionModeProvider.future())), c.mode)
        << *c.stored;
  }
}

// The newest refusal is the pending one, and a later note clears it. With refusals at minutes 1
// and 2 the answer is d-2; once d-3 is authorized at minute 3 nothing is pending and d-3 is the
// order's note.
TEST_F(FiscalProvidersTest, ARefusalIsPendingUntilTheOrderHasANote) {
  auto& documents = *container_.read(fiscalDocumentRepositoryProvider);
  auto refusal = container_.listen(orderFiscalPendingRefusalProvider("o-1"), [](const auto&) {});
  test::pumpPending();
  // Before any document is applied the order has no refusal, so what appears below comes from the
  // documents.
  EXPECT_EQ(container_.read(orderFiscalPendingRefusalProvider("o-1")), std::nullopt);

  documents.apply(document("d-1", "rejected", 1));
  documents.apply(document("d-2", "rejected", 2));
  ASSERT_TRUE(test::pumpUntil([&] {
    const auto pending = container_.read(orderFiscalPendingRefusalProvider("o-1"));
    return pending && pending->id == "d-2";
  }));

  documents.apply(document("d-3", "authorized", 3));
  ASSERT_TRUE(test::pumpUntil(
      [&] { return !container_.read(orderFiscalPendingRefusalProvider("o-1")).has_value(); }));
  EXPECT_EQ(container_.read(orderFiscalNoteValueProvider("o-1"))->id, "d-3");
}

// Documents are visible through the port as soon as they are applied, so those checks need no
// pumping. The enabled switch comes from the store's stream and has to be waited for.
TEST_F(FiscalProvidersTest, TheWorkflowReadsTheFiscalSideThroughItsPort) {
  std::shared_ptr<FiscalPort> port = container_.read(fiscalPortProvider);
  auto& documents = *container_.read(fiscalDocumentRepositoryProvider);
  documents.apply(document("d-1", "rejected", 1));
  EXPECT_EQ(port->pendingRefusal("o-1")->id, "d-1");
  EXPECT_FALSE(port->currentNote("o-1"));
  // The status "issued" counts as a note here, as "authorized" does in the test above, so d-2
  // takes over and the refusal d-1 stops being pending.
  documents.apply(document("d-2", "issued", 2));
  EXPECT_EQ(port->currentNote("o-1")->id, "d-2");
  EXPECT_FALSE(port->pendingRefusal("o-1"));

  preferences_->saveFiscalEmissionModeRaw("automatic");
  EXPECT_EQ(test::runToCompletion(port->emissionMode()), FiscalEmissionMode::automatic);
  ASSERT_TRUE(test::pumpUntil([&] { return port->fiscalEnabled(); }));
  // Switching the store off must reach the same port object obtained at the start; the
  // cancellation below then gets the answer of a store without notes.
  store_->set(storeWith("none"));
  ASSERT_TRUE(test::pumpUntil([&] { return !port->fiscalEnabled(); }));
  // A store that issues no notes cancels none.
  const FiscalCancellationResult cancelled =
      test::runToCompletion(port->cancelNfce(OrderModel{}, "Cliente desistiu da compra"));
  EXPECT_EQ(cancelled.status, FiscalCancellationStatus::serviceDown);
}

}  // namespace
}  // namespace fiscal_providers_test
}  // namespace pdv
