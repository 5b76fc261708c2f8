// The order type panel's rules through pdv-probe.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/probe/probe_child.h"

namespace pdv {
namespace probe_order_type_test {
namespace {

TEST(PdvProbeOrderType, TypesTablesAndDayHeadings) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "OrderTypeSelector.offered", "null"}, "[\"balcony\",\"delivery\"]\n"},
      {{"call", "OrderTypeSelector.fillsRow", "399", "4"}, "false\n"},
      {{"call", "OrderTypeSelector.fillsRow", "400", "4"}, "true\n"},
      {{"call", "TableSelector.usesGrid", "899"}, "false\n"},
      {{"call", "TableGrid.columns", "900"}, "4\n"},
      {{"call", "TableGrid.columns", "901"}, "5\n"},
      // Midday instants: the same calendar dates in any Brazilian zone.
      {{"call", "scheduleDayLabel", "\"2026-01-01T15:00:00Z\"", "\"2025-12-31T15:00:00Z\""},
       "\"Amanhã\"\n"},
      {{"call", "scheduleDayLabel", "\"2026-01-02T15:00:00Z\"", "\"2025-12-31T15:00:00Z\""},
       "\"sex 02/01\"\n"},
  };
  test::expectProbeCalls(cases);
}

}  // namespace
}  // namespace probe_order_type_test
}  // namespace pdv
