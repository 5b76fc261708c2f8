// The colours that carry meaning, through the built pdv-probe.
#include <gtest/gtest.h>

#include "tests/tools/probe/probe_child.h"

namespace probe_theme_test {

namespace {

// Checks through pdv-probe which colour stands for an order status or a cash operation. Colours
// come back as JSON strings of eight hex digits, so the expected text keeps its quotes.
TEST(ProbeThemeTest, StatusAndOperationColours) {
  struct Case {
    std::vector<std::string> args;
    const char* out;
  };
  // The boolean decides the colour of "others": 0xFF60A5FA for true, 0xFFF87171 for false.
  const Case cases[] = {
      {{"call", "DomainColors.getStatusColor", "\"scheduled\""}, "\"0xFF60A5FA\""},
      {{"call", "DomainColors.getStatusColor", "\"new_items\""}, "\"0xFFFCD34D\""},
      {{"call", "DomainColors.getOperationColor", "\"others\"", "true"}, "\"0xFF60A5FA\""},
      {{"call", "DomainColors.getOperationColor", "\"others\"", "false"}, "\"0xFFF87171\""},
      {{"call", "DomainColors.getOperationColor", "\"change\"", "false"}, "\"0xFFF59E0B\""},
  };
  for (const auto& c : cases) {
    auto outcome = pdv::test::runProbeChild(c.args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // args[2] tells the cases apart better than the rule's name, which they share.
    EXPECT_EQ(outcome.out, std::string(c.out) + "\n") << c.args[2];
  }
}

}  // namespace

}  // namespace probe_theme_test
