// The preview's paper layout and the message field's filter as scripts call
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_paper_test {
namespace {

using pdv::test::runProbeChild;

TEST(ProbePaper, CallsTheLayoutAndTheFilter) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"call", "PaperGeometry.paperWidth", "700", "48"}, "384\n"},
      {{"call", "PaperGeometry.layout",
        R"([{"kind":"text","offset":4,"flags":"C","runs":[{"flags":"","text":"0123456789"}]},)"
        R"({"kind":"feed","offset":7,"lines":1},{"kind":"gap","offset":9,"dots":24},)"
        R"({"kind":"text","offset":12,"flags":"","runs":[{"flags":"BH","text":"ab"}]}])",
        "32", "256"},
       R"({"width":2.56E2,"height":9.6E1,"rows":[{"top":0E0,"height":2E1,"offset":4,"runs":[)"
       R"({"rect":[8.8E1,0E0,1.68E2,2E1],"text":"0123456789","charWidth":8E0,"bold":false,)"
       R"("doubleHeight":false,"doubleWidth":false,"reverse":false}]},{"top":6E1,"height":3.6E1,)"
       R"("offset":12,"runs":[{"rect":[0E0,6E1,1.6E1,9.6E1],"text":"ab","charWidth":8E0,)"
       R"("bold":true,"doubleHeight":true,"doubleWidth":false,"reverse":false}]}]})"
       "\n"},
      {{"call", "PaperGeometry.outline",
        R"({"width":100,"rows":[{"top":0,"height":20,"offset":4},{"top":20,"height":20,"offset":8},)"
        R"({"top":40,"height":20,"offset":12}]})",
        R"([[0,5],{"start":12,"end":13}])"},
       "[[0E0,0E0,1E2,2E1],[0E0,4E1,1E2,6E1]]\n"},
      {{"call", "PrintableFilter.formatEditUpdate", "null",
        R"({"text":"Oi 😀 tchau","selectionStart":4,"selectionEnd":4})"},
       R"({"text":"Oi  tchau","selectionStart":3,"selectionEnd":3})"
       "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto result = runProbeChild(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

TEST(ProbePaper, UnknownLineKindsAreUsageErrors) {
  const auto result =
      runProbeChild({"call", "PaperGeometry.layout", R"([{"kind":"cut"}])", "48", "384"});
  EXPECT_EQ(result.status, 2) << result.out;
}

}  // namespace
}  // namespace probe_paper_test
