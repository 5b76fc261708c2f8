// The self-update's rules as scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/probe/probe_child.h"

namespace probe_update_test {

namespace {

using pdv::test::runProbeChild;

// Calls the self-update's rules through pdv-probe: version order, manifest reading, release notes
// and progress texts. Each must exit 0, even where the answer is null or describes an error.
TEST(ProbeUpdate, CallsTheRulesWithJsonArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  // isNewerVersion asks whether the first version is newer: numbers compare as numbers, so 3 is
  // below 21, but pre-release tags as text, so "rc9" beats "rc10". The manifest's hash is
  // lowercased and 12.7 bytes cut to 12; its error lists all the required fields, even the version
  // that was given. An indented line continues its bullet. A URL ending in a slash gives no file
  // name, so the version supplies one.
  const Case cases[] = {
      {{"call", "isNewerVersion", R"("3.21.0-rc9")", R"("3.21.0-rc10")"}, "true\n"},
      {{"call", "isNewerVersion", R"("3.3.0")", R"("3.21.0")"}, "false\n"},
      {{"call", "_parseSemver", R"("v3.22.0-beta")"},
       R"({"major":3,"minor":22,"patch":0,"preRelease":"beta"})"
       "\n"},
      {{"call", "_parseSemver", R"("3.22.0+5")"}, "null\n"},
      {{"call", "UpdateManifest.fromJson",
        R"({"version":"3.22.0","url":"u","sha256":"AB","sizeBytes":12.7})"},
       R"({"version":"3.22.0","url":"u","sha256":"ab","sizeBytes":12,"releaseNotes":null})"
       "\n"},
      {{"call", "UpdateManifest.fromJson", R"({"version":"3.22.0"})"},
       R"({"error":"FormatException","message":"Update manifest missing required fields: version, url, sha256"})"
       "\n"},
      {{"call", "ReleaseNotesView.blocks", R"("Novo\n- a\n  b")"},
       R"([{"kind":"heading","text":"Novo"},{"kind":"bullet","text":"a b"}])"
       "\n"},
      {{"call", "_formatMb", "1572864"}, "\"1.5 MB\"\n"},
      {{"call", "_formatMb", "null"}, "null\n"},
      {{"call", "UpdateState.blocksUi", R"("held")"}, "false\n"},
      {{"call", "MandatoryUpdateScreen.downloadLine", "0", "null"}, "\"0 MB baixados\"\n"},
      {{"call", "UpdateDownloader._targetName", R"("https://h/a/")", R"("3.22.0")"},
       "\"corvel-pdv-3.22.0.AppImage\"\n"},
  };
  for (const auto& c : cases) {
    const auto outcome = runProbeChild(c.args);
    EXPECT_EQ(outcome.status, 0) << c.args[1] << ": " << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.args[1];
  }
}

}  // namespace

}  // namespace probe_update_test
