/*
 * Runs the customer repository over an in-memory store, a fake sync queue and a server clock
 * pinned to kNow. Tests seed registry_.customers directly and then call repo_, so queue_->items
 * holds only what the repository itself queued. A save has to pass the queue before the store
 * changes and a change event goes out. The remaining tests cover phone normalisation, the lookups
 * built on it and the rewriting of old address ids.
 */
#include "core/repositories/customer_repository.h"

#include <gtest/gtest.h>

#include "base/crypto/uuid.h"
#include "core/data/store_registry.h"
#include "core/exceptions/sync_queue_rejected_exception.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/sync/legacy_address_ids.h"
#include "core/sync/server_clock.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace customer_repository_test {
namespace {

using namespace std::chrono_literals;

const UtcTime kNow = UtcDateTimeConverter::fromJson("2024-03-05T12:00:00Z");

class CustomerRepositoryTest : public ::testing::Test {
 protected:
  // The timestamps lie two days before kNow, so a record stamped by a save is easy to tell from
  // one left alone.
  CustomerModel customer(const std::string& id, const std::string& name,
                         std::optional<std::string> phone = std::nullopt) {
    CustomerModel c;
    c.id = id;
    c.tenantId = "t";
    c.storeId = "s";
    c.name = name;
    c.phone = std::move(phone);
    c.createdAt = kNow - 48h;
    c.updatedAt = kNow - 48h;
    return c;
  }
  std::vector<std::string> names(const std::vector<std::shared_ptr<CustomerModel>>& list) {
    std::vector<std::string> out;
    for (const auto& c : list) {
      out.push_back(c->name);
    }
    return out;
  }

  // Declared first and so destroyed last: the pinned clock outlives the repository. repo_ comes
  // last because its initialiser uses the three members above it.
  ScopedServerClockSource clock_{[] { return kNow; }};
  StoreRegistry registry_;
  DataChangeNotifier bus_;
  std::shared_ptr<test::FakeSyncQueueService> queue_ =
      std::make_shared<test::FakeSyncQueueService>();
  std::shared_ptr<CustomerRepository> repo_ =
      std::make_shared<CustomerRepository>(registry_.customers, queue_, bus_);
};

TEST_F(CustomerRepositoryTest, RefusedSaveKeepsTheStoredVersion) {
  registry_.customers.upsert(customer("c-1", "Ana"));
  int events = 0;
  auto sub = bus_.watch(ResourceType::customers)([&] { ++events; }, nullptr);
  // With 0 the very first item is refused, so the save fails before anything is queued.
  queue_->refuseAfter(0);
  EXPECT_THROW(test::runToCompletion(repo_->saveCustomer(customer("c-1", "Ana Paula"))),
               SyncQueueRejectedException);
  EXPECT_EQ(registry_.customers.getById("c-1")->name, "Ana");
  // The new timestamp of the refused attempt must not reach the stored record either.
  EXPECT_EQ(registry_.customers.getById("c-1")->updatedAt, kNow - 48h);

  queue_->refuseWhen = nullptr;
  auto saved = test::runToCompletion(repo_->saveCustomer(customer("c-1", "Ana Paula")));
  EXPECT_EQ(saved->updatedAt, kNow);
  EXPECT_EQ(registry_.customers.getById("c-1")->name, "Ana Paula");
  ASSERT_EQ(queue_->items.size(), 1u);
  // Change events arrive through the main loop, so it has to be pumped before the counter can be
  // read.
  test::pumpUntil([&] { return events == 1; });
  EXPECT_EQ(events, 1);
}

// The display form drops punctuation and the country code 55 and gives mobile numbers their ninth
// digit; the key leaves that digit out, so old and new spellings compare equal. "55 16 8888-7777"
// becomes 1688887777, shown as 16988887777 and keyed as 1688887777.
TEST_F(CustomerRepositoryTest, PhoneFormsOfBrazilianNumbers) {
  struct Case {
    const char* input;
    const char* display;
    std::optional<std::string> key;
  };
  // 1633334444 gets no extra 9, as its local part begins with 3. 16912345678 keeps its 9 in the
  // key, since 12345678 would remain without it. A text without digits gives an empty display and
  // no key at all.
  const Case cases[] = {
      {"55 16 8888-7777", "16988887777", "1688887777"},
      {"(16) 98888-7777", "16988887777", "1688887777"},
      {"1688887777", "16988887777", "1688887777"},
      {"1633334444", "1633334444", "1633334444"},
      {"16912345678", "16912345678", "16912345678"},
      {"+55 (16) 99999-0000", "16999990000", "1699990000"},
      {"12345", "12345", "12345"},
      {"sem telefone", "", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CustomerRepository::formPhone(c.input), c.display) << c.input;
    EXPECT_EQ(CustomerRepository::phoneKey(c.input), c.key) << c.input;
  }
}

TEST_F(CustomerRepositoryTest, SearchWithPhoneByNameOrDigits) {
  registry_.customers.upsert(customer("1", "Ângela Souza", "16 99999-0000"));
  registry_.customers.upsert(customer("2", "Paulo Angelo", "5516988887777"));
  registry_.customers.upsert(customer("3", "Angélica", std::nullopt));
  registry_.customers.upsert(customer("4", "Bruno", "1699990000"));
  // The query is trimmed and compared without case or accents. Angélica matches by name too but is
  // left out because she has no phone.
  EXPECT_EQ(names(repo_->searchWithPhone("t", " ange ")),
            (std::vector<std::string>{"Ângela Souza", "Paulo Angelo"}));
  EXPECT_TRUE(repo_->searchWithPhone("t", "a1").empty());
  // Every stored phone contains 16, yet two digits are too few to search by; three, as in 999
  // below, are enough.
  EXPECT_TRUE(repo_->searchWithPhone("t", "16").empty());
  EXPECT_EQ(names(repo_->searchWithPhone("t", "5516988887777")),
            std::vector<std::string>{"Paulo Angelo"});
  EXPECT_EQ(names(repo_->searchWithPhone("t", "999")),
            (std::vector<std::string>{"Ângela Souza", "Bruno"}));
  EXPECT_EQ(repo_->findForConversation("t", "", std::nullopt), nullptr);
  // Customers 1 and 4 share the key 1699990000, one stored with the ninth digit and one without;
  // the lookup returns customer 1.
  EXPECT_EQ(repo_->findForConversation("t", std::nullopt, "(16) 9999-0000")->id, "1");
}

TEST_F(CustomerRepositoryTest, LegacyAddressIdsGetTheirCanonicalIdsOnce) {
  CustomerModel c = customer("c-9", "Ana");
  c.addresses.resize(2);
  c.addresses[0].id = "1";
  c.addresses[1].id = "8d0f3c52-6f0e-4b8e-9d41-2f7a3b1c9e10";
  registry_.customers.upsert(c);
  // Only the id "1" is of the old kind; the UUID beside it must come through unchanged.
  test::runToCompletion(repo_->rekeyLegacyAddresses("c-9"));
  const auto stored = registry_.customers.getById("c-9");
  EXPECT_EQ(stored->addresses[0].id, canonicalAddressId("1", "c-9"));
  EXPECT_FALSE(isLegacyAddressId(stored->addresses[0].id));
  EXPECT_EQ(stored->addresses[1].id, "8d0f3c52-6f0e-4b8e-9d41-2f7a3b1c9e10");
  // The second run finds no old id left and the unknown customer has nothing to rewrite, so
  // neither adds a queue item.
  test::runToCompletion(repo_->rekeyLegacyAddresses("c-9"));
  test::runToCompletion(repo_->rekeyLegacyAddresses("unknown"));
  EXPECT_EQ(queue_->items.size(), 1u);
}

}  // namespace
}  // namespace customer_repository_test
}  // namespace pdv
