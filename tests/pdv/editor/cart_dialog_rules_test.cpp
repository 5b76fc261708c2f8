#include "pdv/editor/cart_dialog_rules.h"

#include <gtest/gtest.h>

#include "tests/pdv/order/order_test_support.h"

namespace pdv::test {
namespace cart_dialog_rules_test {
namespace {

// A line of `quantity` whose value (sub-total) is `value` cents.
OrderItem valuedLine(std::int64_t quantity, std::int64_t value, const std::string& un = "UN") {
  OrderItem item = line("p", 0, quantity, un);
  item.subTotalCents = value;
  item.totalPriceCents = value;
  return item;
}

TEST(ItemDiscountStateTest, EachFieldFollowsTheOtherAndThePreviewRoundsPerUnit) {
  struct Case {
    const char* name;
    std::int64_t quantity;
    std::int64_t value;
    const char* percentTyped;  // typed into the percentage, else into the value
    const char* valueTyped;
    const char* percentShown;
    const char* valueShown;
    std::int64_t perUnit;
    std::int64_t applied;
    std::int64_t final;
  };
  const Case cases[] = {
      {"ten percent of three units", 3, 3000, "1000", nullptr, "10,00", "3,00", 100, 300, 2700},
      {"a value that does not divide", 3, 1000, nullptr, "100", "10,00", "1,00", 33, 99, 901},
      {"percentage capped at 100", 1, 500, "123456", nullptr, "100,00", "5,00", 500, 500, 0},
      {"value capped at the line", 2, 800, nullptr, "99999", "100,00", "8,00", 400, 800, 0},
      {"more digits than 64 bits hold", 1, 800, nullptr, "123456789012345678901234", "100,00",
       "8,00", 800, 800, 0},
      {"a quarter kilo", 250, 1000, "5000", nullptr, "50,00", "5,00", 2000, 500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemDiscountState state(valuedLine(c.quantity, c.value, c.quantity == 250 ? "KG" : "UN"));
    if (c.percentTyped != nullptr) {
      state.editPercent(c.percentTyped);
    } else {
      state.editValue(c.valueTyped);
    }
    EXPECT_EQ(state.percentText(), c.percentShown);
    EXPECT_EQ(state.valueText(), c.valueShown);
    EXPECT_EQ(state.perUnitDiscountCents(), c.perUnit);
    EXPECT_EQ(state.appliedDiscountCents(), c.applied);
    EXPECT_EQ(state.finalPriceCents(), c.final);
    ASSERT_TRUE(state.apply());
    EXPECT_EQ(state.apply()->discountCents, c.perUnit);
  }
}

TEST(ItemDiscountStateTest, NothingUnderOneCentOrOneBasisPointCanBeApplied) {
  ItemDiscountState state(valuedLine(1, 1000));
  state.editPercent("1");  // 0,01 % of R$ 10,00 is a tenth of a cent
  EXPECT_EQ(state.valueText(), "");
  EXPECT_FALSE(state.valid());
  EXPECT_FALSE(state.apply());
  state.editPercent("0");
  EXPECT_EQ(state.percentText(), "0,00");
  EXPECT_FALSE(state.valid());
  state.editValue("");
  EXPECT_EQ(state.percentText(), "");
  EXPECT_EQ(state.finalPriceCents(), 1000);
}

TEST(ItemDiscountStateTest, OpensOnTheLinesCampaignAndOffersItsRemoval) {
  OrderItem discounted = valuedLine(3, 3000);
  discounted.campaign = OrderCampaign{1250, 125};
  const ItemDiscountState opened(discounted);
  EXPECT_EQ(opened.percentText(), "12,50");
  EXPECT_EQ(opened.valueText(), "3,75");
  EXPECT_TRUE(opened.offersRemove());
  EXPECT_EQ(opened.breakdown(), "3 un \u00D7 R$\u00A010,00");

  const ItemDiscountState plain(valuedLine(1, 3000));
  EXPECT_EQ(plain.percentText(), "");
  EXPECT_FALSE(plain.offersRemove());
  EXPECT_FALSE(plain.breakdown());

  const ItemDiscountState weighed(valuedLine(250, 1000, "KG"));
  EXPECT_EQ(weighed.unitPriceCents(), 4000);
  EXPECT_EQ(weighed.breakdown(), "0,25 kg \u00D7 R$\u00A040,00");
}

TEST(QuantityEntryStateTest, DigitsAreTheStoredQuantityOfEveryUnit) {
  struct Case {
    const char* unit;
    std::int64_t initial;
    const char* shown;
    const char* typed;  // null: as opened
    const char* after;
    std::optional<std::int64_t> quantity;
    bool valid;
  };
  const Case cases[] = {
      {"G", 250, "250", nullptr, "250", 250, true},
      {"KG", 250, "0,250", nullptr, "0,250", 250, true},
      {"KG", 250, "0,250", "0,2500", "2,500", 2500, true},  // digits fill from the right
      {"KG", 0, "0,000", "1250", "1,250", 1250, true},
      {"L", 1500, "1,500", "750", "0,750", 750, true},
      {"UN", 3, "3", "", "", 0, false},
      {"UN", 3, "3", "0", "0", 0, false},
      {"UN", 3, "3", "12a", "12", 12, true},
      {"ML", 0, "0", "99999", "99999", 99999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + (c.typed ? c.typed : "(opened)"));
    QuantityEntryState state(UnitType::fromCode(c.unit), c.initial);
    EXPECT_EQ(state.text(), c.shown);
    if (c.typed != nullptr) {
      state.edit(c.typed);
    }
    EXPECT_EQ(state.text(), c.after);
    EXPECT_EQ(state.quantity(), c.quantity);
    EXPECT_EQ(state.valid(), c.valid);
    EXPECT_FALSE(state.message());
  }
}

TEST(QuantityEntryStateTest, TooLargeAnAmountIsRefusedWithAMessage) {
  for (const char* typed : {"100000", "123456789012345678901234567890"}) {
    SCOPED_TRACE(typed);
    QuantityEntryState units(UnitType::un, 1);
    units.edit(typed);
    EXPECT_FALSE(units.quantity());
    EXPECT_FALSE(units.valid());
    EXPECT_EQ(units.message(), "A quantidade m\u00E1xima \u00E9 99999 un");
  }
  QuantityEntryState kilos(UnitType::kg, 1000);
  kilos.edit("99999999");  // 99.999,999 kg
  EXPECT_TRUE(kilos.valid());
  kilos.edit("100000000");
  EXPECT_EQ(kilos.message(), "A quantidade m\u00E1xima \u00E9 99999 kg");
}

TEST(DigitAmountTextTest, FormatsAnyLengthAndCapsWithoutOverflow) {
  EXPECT_EQ(DigitAmountText::reformat("R$ 1.234,56", 2, std::nullopt), "1.234,56");
  EXPECT_EQ(DigitAmountText::reformat("00012", 2, std::nullopt), "0,12");
  EXPECT_EQ(DigitAmountText::reformat("abc", 2, 100), "");
  EXPECT_EQ(DigitAmountText::reformat("99999999999999999999999", 2, 12345), "123,45");
  EXPECT_EQ(DigitAmountText::reformat("12345678901234567890123", 3, std::nullopt),
            "12.345.678.901.234.567.890,123");
  EXPECT_EQ(DigitAmountText::minorUnits("9.223.372.036.854.775.807"), INT64_MAX);
  EXPECT_FALSE(DigitAmountText::minorUnits("9223372036854775808"));
}

}  // namespace
}  // namespace cart_dialog_rules_test
}  // namespace pdv::test
