// Every catalog record type against its golden files: a complete record reads
// and writes back byte for byte (keys in declaration order), and a sparse one
// is written with exactly the defaults and omissions its type defines.

#include <gtest/gtest.h>

#include <functional>

#include "core/models/catalog/campaign_model.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/payment_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/catalog/schedule_group_model.h"
#include "core/models/catalog/tax_profile_model.h"
#include "core/models/json/json_text.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace catalog_golden_test {
namespace {

using RoundTrip = std::function<boost::json::object(const boost::json::object&)>;

// The record types need no common base: each is wrapped in a function of one signature, so a
// single table can hold them all. T must offer a static fromJson and a toJson.
template <typename T>
RoundTrip roundTripOf() {
  return [](const boost::json::object& json) { return T::fromJson(json).toJson(); };
}

struct GoldenType {
  // File names are built from this stem: ".json" for the complete record, ".minimal.json" for the
  // sparse input and ".minimal.expected.json" for what must be written from it.
  const char* stem;
  RoundTrip roundTrip;
  // False where the table has no sparse pair to load, as for grids and ingredients. Setting it to
  // true needs both files, or catalogFixture throws.
  bool hasMinimal;
};

const GoldenType kTypes[] = {
    {"payment_model", roundTripOf<PaymentModel>(), true},
    {"product_model", roundTripOf<ProductModel>(), true},
    {"grid_model", roundTripOf<GridModel>(), false},
    {"ingredient_model", roundTripOf<IngredientModel>(), false},
    {"category_model", roundTripOf<CategoryModel>(), true},
    {"complement_model", roundTripOf<ComplementModel>(), true},
    {"divider_model", roundTripOf<DividerModel>(), true},
    {"tax_profile_model", roundTripOf<TaxProfileModel>(), true},
    {"combo_model", roundTripOf<ComboModel>(), true},
    {"campaign_model", roundTripOf<CampaignModel>(), true},
    {"freight_model", roundTripOf<FreightModel>(), true},
    {"schedule_group_model", roundTripOf<ScheduleGroupModel>(), true},
};

TEST(CatalogGolden, CompleteRecordsWriteBackByteForByte) {
  for (const auto& type : kTypes) {
    SCOPED_TRACE(type.stem);
    const auto golden = testing::catalogFixture(std::string(type.stem) + ".json");
    const auto written = type.roundTrip(golden);
    // Texts are compared because equality of Boost.JSON objects ignores the order of keys. The
    // golden side is parsed and printed too, so the whitespace in the file does not matter.
    EXPECT_EQ(toJsonText(written), toJsonText(golden));
    // And once more from our own output: stable.
    EXPECT_EQ(toJsonText(type.roundTrip(written)), toJsonText(written));
  }
}

TEST(CatalogGolden, SparseRecordsGetTheirDefaultsAndOmissions) {
  for (const auto& type : kTypes) {
    if (!type.hasMinimal) {
      continue;
    }
    SCOPED_TRACE(type.stem);
    const auto input = testing::catalogFixture(std::string(type.stem) + ".minimal.json");
    // The expected text is a file of its own because writing is not the inverse of reading here:
    // defaults may be added and absent keys left out.
    const auto expected =
        testing::catalogFixture(std::string(type.stem) + ".minimal.expected.json");
    const auto written = type.roundTrip(input);
    EXPECT_EQ(toJsonText(written), toJsonText(expected));
    // Defaults that were filled in must read back as the same values, so a second trip changes
    // nothing.
    EXPECT_EQ(toJsonText(type.roundTrip(written)), toJsonText(written));
  }
}

}  // namespace
}  // namespace catalog_golden_test
}  // namespace pdv
