// The printer configuration, CUPS and installer rules as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_print_setup_test {
namespace {

using pdv::test::runProbeChild;

// Checks the printer setup rules through the probe in two groups: calls that succeed and print a
// value, and refusals that end with status 3. Both groups call the archive path and release rules,
// so each of these is seen accepting and refusing.
TEST(ProbePrintSetup, CallsTheRules) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string config =
      R"({"version":"1.0.0","lastModified":"2026-03-01T10:00:00.000Z","settings":{},)"
      R"("printers":[{"id":"p1","branch":"s-1","name":"A","paperSize":{"width":80},)"
      R"("model":"m1","charset":"cp860"}]})";
  // Destinations appear once each, and the lpstat line and the name with a slash are dropped. In
  // the archive path backslashes count as separators and the inner .. cancels a, which leaves b
  // inside /opt/x. The edited printer brings no model or charset, yet the saved ones must survive
  // the update.
  const Case cases[] = {
      {{"call", "CupsPrinters.parseDestinations",
        R"("Cozinha accepting requests\nlpstat: x\nCaixa/2 accepting\nCozinha again")"},
       "[\"Cozinha\"]\n"},
      {{"call", "PrintClientRelease.parse",
        R"("<enclosure url=\"https://x/a.zip\" sparkle:sha256=\"AB\"/>")", R"("https://f")"},
       R"({"url":"https://x/a.zip","sha256":"ab","version":null})"
       "\n"},
      {{"call", "PrintClientInstallerService.resolveEntryPath", R"("/opt/x")", R"("a\\..\\b")"},
       "\"/opt/x/b\"\n"},
      {{"call", "PrinterConfigService.mergeForSave", R"({"own":1,"mode":"x","printers":[]})",
        config},
       R"({"own":1,"version":"1.0.0","lastModified":"2026-03-01T10:00:00.000Z",)"},
      {{"call", "PrinterConfigNotifier.updatePrinter", config,
        R"({"id":"p1","branch":"s-2","name":"B","paperSize":{}})"},
       R"("model":"m1","charset":"cp860")"},
      {{"call", "printClientAutoUpdateStep", "true", "false"}, "\"start\"\n"},
      {{"call", "loadPrintPromptMode", R"("choose_copies")"}, "\"allCopies\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto result = runProbeChild(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    // A search, not an equality, because the merge and update cases give just a fragment of a
    // longer answer.
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  }
}

TEST(ProbePrintSetup, RefusalsAreAppErrors) {
  // Here .. climbs above the destination, unlike the accepted path that stays inside it.
  const auto unsafe = runProbeChild(
      {"call", "PrintClientInstallerService.resolveEntryPath", R"("/opt/x")", R"("../evil")"});
  EXPECT_EQ(unsafe.status, 3);
  EXPECT_NE(unsafe.out.find("UnsafeArchiveEntryException: entrada fora do destino: ../evil"),
            std::string::npos)
      << unsafe.out;
  // The second argument doesn't stand in for a missing enclosure: the feed is refused.
  const auto noUrl = runProbeChild({"call", "PrintClientRelease.parse", R"("<rss/>")", R"("f")"});
  EXPECT_EQ(noUrl.status, 3);
  EXPECT_NE(noUrl.out.find("appcast sem <enclosure"), std::string::npos) << noUrl.out;
}

}  // namespace
}  // namespace probe_print_setup_test
