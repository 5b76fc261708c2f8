// The preview's paper layout and the message field's filter as scripts call
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_paper_test {
namespace {

using pdv::test::runProbeChild;

// Passes print lines, text edits and plugin states to the probe as JSON arguments and compares the
// whole printed answer. The first test walks one table of calls that should succeed; the second
// gives the layout a line kind it doesn't know and expects a refusal.
TEST(ProbePaper, CallsTheLayoutAndTheFilter) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // In the layout 256 dots over 32 columns make 8 per character, so ten centred characters take 80
  // and start at (256 - 80) / 2 = 88. The next text row starts at 20 + 20 + 16 = 56 and, being
  // double height, adds 36 for a total of 92. In the outline the ranges cover offsets 4 and 12 but
  // not 8, so the middle row gets no rectangle. Dropping the emoji moves the caret from 4 back to
  // 3, where the emoji began.
  const Case cases[] = {
      {{"call", "PaperGeometry.paperWidth", "700", "48"}, "384.0\n"},
      // A feed of one line adds 20, a gap of 24 dots 16.
      {{"call", "PaperGeometry.layout",
        R"([{"kind":"text","offset":4,"flags":"C","runs":[{"flags":"","text":"0123456789"}]},)"
        R"({"kind":"feed","offset":7,"lines":1},{"kind":"gap","offset":9,"dots":24},)"
        R"({"kind":"text","offset":12,"flags":"","runs":[{"flags":"BH","text":"ab"}]}])",
        "32", "256"},
       R"({"width":256.0,"height":92.0,"rows":[{"top":0.0,"height":20.0,"offset":4,"runs":[)"
       R"({"rect":[88.0,0.0,168.0,20.0],"text":"0123456789","charWidth":8.0,"bold":false,)"
       R"("doubleHeight":false,"doubleWidth":false,"reverse":false}]},{"top":56.0,"height":36.0,)"
       R"("offset":12,"runs":[{"rect":[0.0,56.0,16.0,92.0],"text":"ab","charWidth":8.0,)"
       R"("bold":true,"doubleHeight":true,"doubleWidth":false,"reverse":false}]}]})"
       "\n"},
      {{"call", "PaperGeometry.outline",
        R"({"width":100,"rows":[{"top":0,"height":20,"offset":4},{"top":20,"height":20,"offset":8},)"
        R"({"top":40,"height":20,"offset":12}]})",
        R"([[0,5],{"start":12,"end":13}])"},
       "[[0.0,0.0,100.0,20.0],[0.0,40.0,100.0,60.0]]\n"},
      {{"call", "PrintableFilter.formatEditUpdate", "null",
        R"({"text":"Oi 😀 tchau","selectionStart":4,"selectionEnd":4})"},
       R"({"text":"Oi  tchau","selectionStart":3,"selectionEnd":3})"
       "\n"},
      {{"call", "PrintClientStatusBanner.strip",
        R"({"install":{"state":"failed","message":"Sem conexão"},"installed":false})"},
       R"({"strip":"error","title":"Falha ao instalar o plugin","text":"Sem conexão",)"
       R"("action":"Tentar novamente"})"
       "\n"},
      {{"call", "PrintClientStatusBanner.strip",
        R"({"install":{"state":"idle"},"installed":true,"autoUpdating":true,)"
        R"("update":{"current":"","latest":"2.0.0","updateAvailable":true}})"},
       R"({"strip":"updating","title":"Atualizando plugin de impressão",)"
       R"("text":"Atualizando para 2.0.0 em segundo plano.","action":null})"
       "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto result = runProbeChild(c.args);
    // A failed status ends the whole test, so later cases don't run; the trace above tells which
    // function it was.
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, c.out);
  }
}

TEST(ProbePaper, UnknownLineKindsAreUsageErrors) {
  const auto result =
      runProbeChild({"call", "PaperGeometry.layout", R"([{"kind":"cut"}])", "48", "384"});
  // The unknown kind must fail the call with status 2 instead of being skipped.
  EXPECT_EQ(result.status, 2) << result.out;
}

}  // namespace
}  // namespace probe_paper_test
