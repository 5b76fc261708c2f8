/*
 * Checks that a store view is a narrowed copy: availability rows of other stores are gone from the
 * view, while the stored record keeps its own. The same template runs over four record types,
 * comparing JSON text before and after several views are taken. Two further tests cover what
 * narrowing must leave alone, namely a product's variations unless asked for, and the locations of
 * a freight rule.
 */
#include "core/models/catalog/store_view.h"

#include <gtest/gtest.h>

#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/json/json_text.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace store_view_test {
namespace {

// Keeps row order and duplicates, so comparing the result also catches a reordered or repeated
// row.
template <typename Record>
std::vector<std::string> storesOf(const Record& record) {
  std::vector<std::string> out;
  for (const auto& row : record.availabilities) {
    out.push_back(row.storeId);
  }
  return out;
}

template <typename Record>
void expectViewsLeaveTheStoredRecordAlone(const char* fixture) {
  SCOPED_TRACE(fixture);
  const auto stored = Record::fromJson(testing::catalogFixture(fixture));
  // The snapshot is taken as text before any view exists, so a change to any written field shows
  // up, not just one to the rows.
  const auto before = toJsonText(stored.toJson());
  const auto viewA = storeView(stored, "s-1");
  const auto viewB = storeView(stored, "s-2");
  EXPECT_EQ(storesOf(viewA), std::vector<std::string>{"s-1"});
  // B after A gives exactly what a first query for B gives.
  EXPECT_EQ(
      toJsonText(viewB.toJson()),
      toJsonText(storeView(Record::fromJson(testing::catalogFixture(fixture)), "s-2").toJson()));
  // A store without rows gets an empty list, not an error and not the full list.
  EXPECT_TRUE(storeView(stored, "elsewhere").availabilities.empty());
  EXPECT_EQ(toJsonText(stored.toJson()), before);
}

TEST(StoreView, NarrowsACopyForEveryRecordWithSaleRows) {
  expectViewsLeaveTheStoredRecordAlone<PaymentModel>("payment_model.json");
  expectViewsLeaveTheStoredRecordAlone<ProductModel>("product_model.json");
  expectViewsLeaveTheStoredRecordAlone<ComboModel>("combo_model.json");
  expectViewsLeaveTheStoredRecordAlone<CampaignModel>("campaign_model.json");
}

TEST(StoreView, ProductVariationsAreNarrowedOnlyOnRequest) {
  auto json = testing::catalogFixture("product_model.json");
  // The reference points into json, so the push below changes the document itself and has to
  // happen before fromJson reads it.
  auto& rows = json["variations"].as_array()[0].as_object()["availabilities"].as_array();
  rows.push_back(testing::parseObject(
      R"({"id": "av-4", "store_id": "s-2", "price_cents": 6100, "is_active": true})"));
  const auto stored = ProductModel::fromJson(json);

  const auto own = storeView(stored, "s-2");
  EXPECT_EQ(storesOf(own), std::vector<std::string>{"s-2"});
  // The plain view narrows the product's own rows; its variation still lists both stores.
  EXPECT_EQ(storesOf(own.variations[0]), (std::vector<std::string>{"s-1", "s-2"}));

  const auto both = storeViewWithVariations(stored, "s-2");
  EXPECT_EQ(storesOf(both.variations[0]), std::vector<std::string>{"s-2"});
  // Narrowing the variations worked on a copy too: the stored product keeps both stores at both
  // levels.
  EXPECT_EQ(storesOf(stored.variations[0]), (std::vector<std::string>{"s-1", "s-2"}));
  EXPECT_EQ(storesOf(stored), (std::vector<std::string>{"s-1", "s-2"}));
}

TEST(StoreView, FreightRuleKeepsItsOtherListsWhole) {
  const auto stored = FreightModel::fromJson(testing::catalogFixture("freight_model.json"));
  const auto view = storeView(stored, "s-9");
  EXPECT_TRUE(view.availabilities.empty());
  // s-9 matches no row, so the view has no availabilities, yet the locations are not filtered by
  // store.
  EXPECT_EQ(view.locations.size(), stored.locations.size());
  EXPECT_EQ(stored.availabilities.size(), 1U);
}

}  // namespace
}  // namespace store_view_test
}  // namespace pdv
