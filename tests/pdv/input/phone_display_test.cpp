#include "pdv/input/phone_display.h"

#include <gtest/gtest.h>

namespace pdv {
namespace phone_display_test {
namespace {

TEST(PhoneDisplay, MasksBrazilianNumbersAndLeavesTheRestAsWritten) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"11987654321", "(11) 98765-4321"},          // mobile
      {"1133334444", "(11) 3333-4444"},            // landline: 4-4, not the mobile mask
      {"5511987654321", "(11) 98765-4321"},        // the country code goes
      {"551133334444", "(11) 3333-4444"},
      {"+55 (11) 98765-4321", "(11) 98765-4321"},  // punctuation is not kept
      {"  (11) 3333-4444 ", "(11) 3333-4444"},
      {"0800 555 0101", "0800 555 0101"},          // 11 digits, but no area code
      {"08005550101", "08005550101"},
      {"98765-4321", "98765-4321"},                // no area code: as written
      {"119876543210", "119876543210"},            // too long for a mask
      {" 3333 ", "3333"},
      {"   ", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayPhone(c.stored), c.shown) << '"' << c.stored << '"';
  }
}

}  // namespace
}  // namespace phone_display_test
}  // namespace pdv
