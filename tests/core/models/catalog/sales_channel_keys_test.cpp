// Each sale row spells its channel key its own way. Reading the right key
// carries the channels; the other spellings are unknown keys and are dropped.

#include <gtest/gtest.h>

#include <functional>

#include "core/models/catalog/availability.h"
#include "core/models/catalog/campaign_availability.h"
#include "core/models/catalog/combo_availability.h"
#include "core/models/catalog/freight_availability.h"
#include "core/models/catalog/payment_availability.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "tests/core/models/catalog/catalog_fixture.h"

namespace pdv {
namespace sales_channel_keys_test {
namespace {

// Hides the row class behind two functions so that one loop can run over unrelated types.
// otherFields is the inside of a JSON object without its braces, and it must hold the remaining
// keys the row needs, or a throw could come from something other than the channel key.
struct RowType {
  const char* name;
  const char* key;
  bool required;
  const char* otherFields;
  std::function<boost::json::object(const boost::json::object&)> roundTrip;
  std::function<std::vector<std::string>(const boost::json::object&)> channels;
};

// Row is named by the caller and Field is deduced from the member pointer, which lets the channel
// member be called saleschannels, salesChannels or channels. Both lambdas parse the JSON afresh,
// so no row is shared between checks.
template <typename Row, typename Field>
RowType rowType(const char* name, const char* key, bool required, const char* otherFields,
                Field field) {
  return {name,
          key,
          required,
          otherFields,
          [](const boost::json::object& j) { return Row::fromJson(j).toJson(); },
          [field](const boost::json::object& j) { return Row::fromJson(j).*field; }};
}

// The required flag decides which branch a foreign spelling takes in the test: the first two rows
// read without their key, the last three refuse to.
const RowType kRows[] = {
    rowType<Availability>("Availability", "saleschannels", false,
                          R"("id": "a", "store_id": "s", "price_cents": 1)",
                          &Availability::saleschannels),
    rowType<ComboAvailability>("ComboAvailability", "saleschannels", false,
                               R"("id": "a", "store_id": "s", "price_cents": 1, "is_active": true)",
                               &ComboAvailability::saleschannels),
    rowType<PaymentAvailability>(
        "PaymentAvailability", "sales_channels", true,
        R"("id": "a", "store_id": "s", "methods": [], "is_active": true, "online": false)",
        &PaymentAvailability::salesChannels),
    rowType<FreightAvailability>("FreightAvailability", "sales_channels", true,
                                 R"("id": "a", "store_id": "s", "is_active": true)",
                                 &FreightAvailability::salesChannels),
    rowType<CampaignAvailability>("CampaignAvailability", "channels", true,
                                  R"("id": "a", "store_id": "s", "is_active": true)",
                                  &CampaignAvailability::channels),
};

const char* const kSpellings[] = {"saleschannels", "sales_channels", "channels"};

TEST(SalesChannelKeys, EachRowReadsAndWritesOnlyItsOwnSpelling) {
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.name);
    for (const char* spelling : kSpellings) {
      SCOPED_TRACE(spelling);
      // For Availability with "channels" this gives {"id": "a", "store_id": "s", "price_cents": 1,
      // "channels": ["pdv", "ifood"]}.
      const auto json = testing::parseObject(std::string("{") + row.otherFields + ", \"" +
                                             spelling + R"(": ["pdv", "ifood"]})");
      // The string_view makes this a comparison of text; two const char* would compare addresses.
      const bool own = std::string_view(spelling) == row.key;
      if (!own && row.required) {
        // The row's own key is missing.
        EXPECT_THROW(row.roundTrip(json), JsonFormatError);
        // There is no row to inspect after a refused read, and the calls below would throw as
        // well.
        continue;
      }
      const auto written = row.roundTrip(json);
      // A foreign spelling on an optional row reads as an empty list, not as an error.
      const std::vector<std::string> expected =
          own ? std::vector<std::string>{"pdv", "ifood"} : std::vector<std::string>{};
      EXPECT_EQ(row.channels(json), expected);
      for (const char* other : kSpellings) {
        // The row's own key must be written even when its list is empty, and the two other
        // spellings must not appear.
        EXPECT_EQ(written.contains(other), std::string_view(other) == row.key) << other;
      }
    }
  }
}

TEST(SalesChannelKeys, GoldenRecordsCarryTheirChannels) {
  // The fixture text is searched without going through a model, so this pins the stored data
  // itself. The opening quote in each pattern matters: "channels" with its quotes cannot match
  // inside "sales_channels".
  EXPECT_NE(toJsonText(testing::catalogFixture("product_model.json"))
                .find(R"("saleschannels":["pdv","site"])"),
            std::string::npos);
  EXPECT_NE(toJsonText(testing::catalogFixture("combo_model.json")).find(R"("saleschannels")"),
            std::string::npos);
  EXPECT_NE(toJsonText(testing::catalogFixture("payment_model.json")).find(R"("sales_channels")"),
            std::string::npos);
  EXPECT_NE(toJsonText(testing::catalogFixture("freight_model.json")).find(R"("sales_channels")"),
            std::string::npos);
  EXPECT_NE(toJsonText(testing::catalogFixture("campaign_model.json")).find(R"("channels")"),
            std::string::npos);
}

}  // namespace
}  // namespace sales_channel_keys_test
}  // namespace pdv
