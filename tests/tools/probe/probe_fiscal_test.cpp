// The fiscal rules as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_fiscal_test {
namespace {

using pdv::test::runProbeChild;

TEST(ProbeFiscal, CallsTheRules) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "FiscalCliService.parseReply", R"("assinando\n {\"outcome\":\"signed\"} \nfim\n")"},
       "{\"outcome\":\"signed\"}\n"},
      {{"call", "FiscalCliService.parseReply", R"("{\"a\":1}\n{quebrado")"}, "null\n"},
      {{"call", "FiscalCliUpdate.available", R"({"installed":"2.3.1","latest":"v2.4.0"})"},
       "true\n"},
      {{"call", "FiscalCliUpdate.available", R"({"installed":null,"latest":"2.4.0"})"}, "false\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2]);
    const auto result = runProbeChild(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

}  // namespace
}  // namespace probe_fiscal_test
