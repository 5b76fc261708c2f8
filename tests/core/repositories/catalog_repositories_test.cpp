/*
 * Checks how catalog repositories select records for a store and what they hand out. Product
 * queries return copies whose availability rows are narrowed to that store, while the registry
 * keeps the full records, so the tests compare both sides after querying. Missing rows mean
 * "offered everywhere" for a product but "offered nowhere" for a combo or payment.
 */
#include <gtest/gtest.h>

#include "core/data/store_registry.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/payment_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/schedule_group_repository.h"
#include "tests/support/log_capture.h"

namespace pdv {
namespace catalog_repositories_test {
namespace {

Availability row(const std::string& store, bool active,
                 std::optional<std::string> schedule = std::nullopt) {
  Availability a;
  a.id = "row-" + store;
  a.storeId = store;
  a.isActive = active;
  a.scheduleGroupId = std::move(schedule);
  return a;
}

class CatalogRepositoriesTest : public ::testing::Test {
 protected:
  ProductModel& product(const std::string& id, std::vector<Availability> rows,
                        std::optional<std::int64_t> position = std::nullopt) {
    ProductModel p;
    p.id = id;
    p.tenantId = "t";
    p.name = id;
    p.position = position;
    p.availabilities = std::move(rows);
    // Every product gets one variation with rows for both stores, so a query that narrows
    // variations can be told from one that does not.
    p.variations.emplace_back();
    p.variations.back().availabilities = {row("A", true), row("B", true)};
    return *registry_.products.upsert(std::move(p));
  }
  std::vector<std::string> ids(const std::vector<ProductModel>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) {
      out.push_back(p.id);
    }
    return out;
  }

  StoreRegistry registry_;
  std::shared_ptr<ScheduleGroupRepository> schedules_ =
      std::make_shared<ScheduleGroupRepository>(registry_.scheduleGroups);
  // Takes the registry and the schedule repository declared above, so it has to come after them.
  ProductRepository products_{registry_.products, schedules_};
};

TEST_F(CatalogRepositoriesTest, StoreQueriesHandOutViewsAndNeverNarrowTheStoredRecords) {
  product("both", {row("A", true), row("B", true)}, 1);
  product("inactive-in-a", {row("A", false), row("B", true)});
  product("everywhere", {});
  product("only-b", {row("B", true)}, 0);

  const auto forA = products_.getByStore("t", "A");
  // only-b has no row for A and inactive-in-a has an inactive one, so both drop out; everywhere
  // has no rows and stays. Products without a position come first, then the others by ascending
  // position, which puts only-b (0) before both (1) in the list for B.
  EXPECT_EQ(ids(forA), (std::vector<std::string>{"everywhere", "both"}));
  ASSERT_EQ(forA[1].availabilities.size(), 1u);
  EXPECT_EQ(forA[1].availabilities[0].storeId, "A");
  // The list query narrows the product's own rows but leaves its variations with both;
  // getByIdForStore narrows the two levels.
  EXPECT_EQ(forA[1].variations[0].availabilities.size(), 2u);

  const auto forB = products_.getByStore("t", "B");
  EXPECT_EQ(ids(forB), (std::vector<std::string>{"inactive-in-a", "everywhere", "only-b", "both"}));
  // Read after both store queries: a count of 1 here would mean a view had been cut out of the
  // stored record itself.
  EXPECT_EQ(registry_.products.getById("both")->availabilities.size(), 2u);
  EXPECT_EQ(registry_.products.getById("inactive-in-a")->availabilities.size(), 2u);

  const auto view = products_.getByIdForStore("both", "B");
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->availabilities.size(), 1u);
  EXPECT_EQ(view->variations[0].availabilities.size(), 1u);
  EXPECT_EQ(registry_.products.getById("both")->variations[0].availabilities.size(), 2u);
}

TEST_F(CatalogRepositoriesTest, UnknownScheduleGroupCountsAsOpenAndIsReportedOnce) {
  product("scheduled", {row("A", true, "sg-missing")});
  // The capture must exist before the first query, since the warning is expected only once across
  // the three calls.
  test::LogCapture logs;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(products_.getByStore("t", "A").size(), 1u);
  }
  std::size_t warnings = 0;
  for (const auto& line : logs.lines()) {
    // The comparison adds 1 for each matching line and 0 otherwise, so unrelated log lines do not
    // affect the count.
    warnings +=
        line.message.find("Unknown schedule group sg-missing treated as open") != std::string::npos;
  }
  EXPECT_EQ(warnings, 1u);
}

TEST_F(CatalogRepositoriesTest, RecordsWithoutRowsAreOfferedNowhereExceptProducts) {
  // The tenant matches and the flag is active on both records, which leaves the missing rows as
  // the reason for the empty results.
  ComboModel combo;
  combo.id = "combo";
  combo.tenantId = "t";
  combo.isActive = true;
  registry_.combos.upsert(combo);
  PaymentModel noRows;
  noRows.id = "pay-0";
  noRows.tenantId = "t";
  noRows.isActive = true;
  registry_.payments.upsert(noRows);
  EXPECT_TRUE(ComboRepository(registry_.combos).getByStore("t", "A").empty());
  EXPECT_TRUE(PaymentRepository(registry_.payments).getByStore("t", "A").empty());
}

}  // namespace
}  // namespace catalog_repositories_test
}  // namespace pdv
