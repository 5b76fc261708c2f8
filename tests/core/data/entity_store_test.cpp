/*
 * Checks the store that keeps records by id in insertion order, and the registry that holds one
 * such store per resource. An incoming batch is weighed against the stored records by updatedAt,
 * and a load from JSON adds rows until one fails. The stores hand out shared records, so a change
 * made through a result is a change in the store.
 */
#include "core/data/entity_store.h"

#include <gtest/gtest.h>

#include "core/data/store_registry.h"
#include "core/models/json/json_format_error.h"

namespace pdv {
namespace entity_store_test {
namespace {

using namespace std::chrono_literals;

const UtcTime kT0{std::chrono::sys_days{std::chrono::year{2024} / 3 / 1}};

// The number has no part in the ordering; tests use it to tell which version of a record was kept.
TableModel table(const std::string& id, UtcTime updatedAt, std::int64_t number = 1) {
  TableModel t;
  t.id = id;
  t.tenantId = "t";
  t.storeId = "s";
  t.number = number;
  t.createdAt = kT0;
  t.updatedAt = updatedAt;
  return t;
}

std::vector<std::string> ids(const EntityStore<TableModel>& store) {
  std::vector<std::string> out;
  for (const auto& row : store.all()) {
    out.push_back(row->id);
  }
  return out;
}

TEST(EntityStoreTest, NewerWinsKeepsOnlyStrictlyNewerStoredRecords) {
  EntityStore<TableModel> store(ResourceType::tables);
  store.upsert(table("a", kT0, 1));
  store.upsert(table("b", kT0, 1));
  // On equal times the incoming record wins, so "a" becomes 2. "b" is one microsecond older than
  // the stored one and stays 1, the only case that is counted. "c" has nothing to be compared
  // with, so its old time does not matter.
  store.upsertAll({std::make_shared<TableModel>(table("a", kT0, 2)),          // same time
                   std::make_shared<TableModel>(table("b", kT0 - 1us, 3)),    // older
                   std::make_shared<TableModel>(table("c", kT0 - 24h, 4))});  // new id
  EXPECT_EQ(store.getById("a")->number, 2);
  EXPECT_EQ(store.getById("b")->number, 1);
  EXPECT_EQ(store.getById("c")->number, 4);
  EXPECT_EQ(store.keptNewerCount(), 1u);
  EXPECT_EQ(ids(store), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(EntityStoreTest, PositionsFollowFirstInsertionAndRemovalMovesToTheEnd) {
  EntityStore<TableModel> store(ResourceType::tables);
  for (const char* id : {"a", "b", "c"}) {
    store.upsert(table(id, kT0));
  }
  // Replacing a record keeps its place; only removing and adding it again moves it to the end.
  store.upsert(table("a", kT0 + 1s, 9));
  EXPECT_EQ(ids(store), (std::vector<std::string>{"a", "b", "c"}));
  // An unknown id among those to remove is ignored.
  store.removeByIds({"a", "missing"});
  store.upsert(table("a", kT0));
  EXPECT_EQ(ids(store), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(store.getById("missing"), nullptr);
  // Handed-out lists are new; the records are the stored ones.
  auto all = store.all();
  all.clear();
  EXPECT_EQ(store.length(), 3u);
  store.getById("b")->number = 42;
  EXPECT_EQ(store.where([](const TableModel& t) { return t.number == 42; }).size(), 1u);
}

TEST(EntityStoreTest, LoadStopsAtTheFirstBadRowKeepingTheRowsBefore) {
  EntityStore<TableModel> store(ResourceType::tables);
  boost::json::array rows{table("a", kT0).toJson(), table("b", kT0).toJson(), 42,
                          table("c", kT0).toJson()};
  EXPECT_THROW(store.loadFromJsonList(rows), SnapshotRowError);
  EXPECT_EQ(ids(store), (std::vector<std::string>{"a", "b"}));
  // An object that lacks required fields raises a different error from the bare 42 above. "d" is
  // kept, and since a load does not clear the store, the total is "a", "b" and "d".
  boost::json::array rejected{table("d", kT0).toJson(), boost::json::object{{"id", "e"}}};
  EXPECT_THROW(store.loadFromJsonList(rejected), JsonFormatError);
  EXPECT_EQ(store.length(), 3u);
}

TEST(StoreRegistryTest, HoldsTheTwentySixStoresInOrderAndClearsThemAll) {
  StoreRegistry registry;
  ASSERT_EQ(registry.byResource().size(), 26u);
  EXPECT_EQ(registry.byResource().front().first, ResourceType::tenants);
  EXPECT_EQ(registry.byResource()[23].first, ResourceType::kitchenTickets);
  EXPECT_EQ(registry.byResource().back().first, ResourceType::notifications);
  for (ResourceType pushOnly : {ResourceType::prints, ResourceType::inbox,
                                ResourceType::courierShifts, ResourceType::courierSettlements}) {
    // These resources have no store, so code that looks one up must expect null.
    EXPECT_EQ(registry.find(pushOnly), nullptr);
  }
  for (const auto& [resource, store] : registry.byResource()) {
    EXPECT_EQ(store->resource(), resource);
  }
  registry.tables.upsert(table("a", kT0));
  // One second older than the stored record, so it is rejected and raises the counter to 1.
  registry.tables.upsertAll({std::make_shared<TableModel>(table("a", kT0 - 1s))});
  registry.clear();
  EXPECT_EQ(registry.tables.length(), 0u);
  // Clearing drops the records but leaves the counter as it was.
  EXPECT_EQ(registry.tables.keptNewerCount(), 1u);
}

}  // namespace
}  // namespace entity_store_test
}  // namespace pdv
