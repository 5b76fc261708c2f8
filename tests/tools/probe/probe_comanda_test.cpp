// The layout document's editing rules and the Bluetooth settings reader as
// scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_comanda_test {
namespace {

using pdv::test::runProbeChild;

// Runs the layout document's editing rules, the Bluetooth settings reader and the test print rules
// through the probe. Successful calls are matched by a piece of their output, while refused ones
// must give a status and an error name. Documents go in and come out as JSON text, so no row
// depends on the one before it.
TEST(ProbeComanda, CallsTheDocumentRules) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // The first two rows are a pair: hiding `attendant` stores an override and a version, and
  // showing it again removes both, leaving `{}`. In the Bluetooth row charsPerLine is the string
  // "32", not a number; it reads as null and cols is 48.
  const Case cases[] = {
      {{"call", "ComandaDraft.set", "{}", R"("order")", R"("attendant")", R"("show")", "false",
        "48"},
       R"({"order":{"blocks":{"attendant":{"show":false}}},"version":1})"
       "\n"},
      {{"call", "ComandaDraft.set", R"({"order":{"blocks":{"attendant":{"show":false}}}})",
        R"("order")", R"("attendant")", R"("show")", "true", "48"},
       "{}\n"},
      {{"call", "ComandaDraft.setFont", "{}", R"("production")", "true"},
       R"({"production":{"font":"compact"},"version":1})"
       "\n"},
      {{"call", "ComandaCatalog.resolve", R"("production")", "{}", "32"},
       R"("items":{"show":true,"size":"tall")"},
      {{"call", "ComandaCatalog.valueOf", R"({"size":"large"})", R"("size")"}, "\"large\"\n"},
      {{"call", "BluetoothComanda.fromJson", R"({"charsPerLine":"32","model":"epson-tm-t20"})"},
       R"({"model":"epson-tm-t20","layout":null,"charsPerLine":null,"charset":null,)"
       R"("leftMargin":null,"cols":48})"},
      {{"call", "ComandaTestPrint.supportsLayoutTest", R"(" v1.8.4 ")"}, "true\n"},
      {{"call", "ComandaTestPrint.charsetSheetPayload",
        R"({"printerId":"p1","layout":{"version":1},"trailingFeed":4,"charset":"cp860"})"},
       R"({"printerId":"p1","sample":"charset","paperSize":{"width":80,"charsPerLine":48,)"
       R"("leftMargin":0},"trailingFeed":4})"
       "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto result = runProbeChild(c.args);
    ASSERT_EQ(result.status, 0) << result.err;
    // A substring search lets the long answers, such as the resolved catalog, be checked by the
    // part that matters. Rows that end in a newline also fix the end of the output.
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  }
}

TEST(ProbeComanda, KeysThatAreNoSettingAreArgumentErrors) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"call", "ComandaCatalog.valueOf", "{}", R"("font")"},
                                             {"call", "ComandaDraft.set", "{}", R"("order")",
                                              R"("header")", R"("show")", "false", "48"}}) {
    const auto result = runProbeChild(args);
    // Status 3 with ArgumentError on stdout means that the rule ran and rejected a key. Input that
    // cannot be read as the expected record exits with 2 in the other probe tests.
    EXPECT_EQ(result.status, 3) << result.out << result.err;
    EXPECT_NE(result.out.find("ArgumentError"), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace probe_comanda_test
