/*
 * Checks which order statuses and cashier operations share a colour, and how ARGB values are
 * written as CSS. Some expectations compare two lookups instead of a literal, so a shade may
 * change as long as the grouping holds.
 */
#include "core/theme/domain_colors.h"

#include <gtest/gtest.h>

namespace pdv {
namespace domain_colors_test {
namespace {

TEST(DomainColorsTest, StatusesThatShareAMeaningShareAColour) {
  using S = OrderStatusValue;
  EXPECT_EQ(DomainColors::getStatusColor(S::open), DomainColors::getStatusColor(S::scheduled));
  EXPECT_EQ(DomainColors::getStatusColor(S::pending), 0xFFFB923Cu);
  EXPECT_EQ(DomainColors::getStatusColor(S::processing), 0xFFFB923Cu);
  EXPECT_EQ(DomainColors::getStatusColor(S::paid), DomainColors::getStatusColor(S::finished));
  EXPECT_EQ(DomainColors::getStatusColor(S::newItems), 0xFFFCD34Du);
  for (S status : {S::canceled, S::canceling, S::cancellationRequested, S::refused, S::refunded}) {
    EXPECT_EQ(DomainColors::getStatusColor(status), AppPalette::error);
  }
}

TEST(DomainColorsTest, OnlyOthersDependsOnTheDirection) {
  using O = CashierMovementOperation;
  EXPECT_EQ(DomainColors::getOperationColor(O::others, true), 0xFF60A5FAu);
  EXPECT_EQ(DomainColors::getOperationColor(O::others, false), 0xFFF87171u);
  // Walking kValues covers each listed operation, so one added there later must also ignore the
  // direction or be excluded here.
  for (O operation : O::kValues) {
    if (operation != O::others) {
      EXPECT_EQ(DomainColors::getOperationColor(operation, true),
                DomainColors::getOperationColor(operation, false));
    }
  }
}

TEST(AppPaletteTest, CssForms) {
  EXPECT_EQ(argbToHex(0xFF8B5CF6), "#8B5CF6");
  // The second argument is an opacity in percent that replaces the colour's own alpha: 50 gives
  // 0.5 although the value starts with FF.
  EXPECT_EQ(argbToCss(0xFF000000, 50), "rgba(0,0,0,0.5)");
  EXPECT_EQ(cssOf(AppColors::glassBorder), "rgba(255,255,255,0.1)");
}

}  // namespace
}  // namespace domain_colors_test
}  // namespace pdv
