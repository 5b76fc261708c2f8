/*
 * Checks two steps of installing a downloaded companion program: reading archive address, digest
 * and version from a release feed, and mapping the names inside an archive to paths below a target
 * folder. Feeds go through PrintClientRelease::parse and entry names through resolveEntryPath.
 * Both report input they refuse by exceptions whose text is compared as well.
 */
#include "pdv/install/companion_release.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pdv/install/archive_unpack.h"

namespace pdv {
namespace companion_release_test {
namespace {

namespace fs = std::filesystem;

TEST(PrintClientReleaseTest, ReadsTheFirstEnclosure) {
  struct Case {
    const char* name;
    std::string feed;
    PrintClientRelease expected;
  };
  // Expected values are address, digest, version. Element and attribute names match in any letter
  // case but only as whole names, so enclosures and xsha256 are passed over. Blank values count as
  // absent, and the second enclosure's version must not fill the gap left by the first.
  const std::vector<Case> cases = {
      {"sparkle attributes, upper-case digest",
       R"(<rss><channel><item><ENCLOSURE url="https://x.test/a.zip" sparkle:version=" 1.5.0 "
           sparkle:SHA256="ABCDEF01" type="application/zip"/></item></channel></rss>)",
       {"https://x.test/a.zip", "abcdef01", "1.5.0"}},
      {"two enclosures",
       R"(<enclosure url="https://x.test/1.zip" sha256="aa"/>
           <enclosure url="https://x.test/2.zip" sha256="bb" version="2"/>)",
       {"https://x.test/1.zip", "aa", std::nullopt}},
      {"empty digest and version, attribute glued to another",
       R"(<enclosure
           url="https://x.test/a.zip" sha256="" version="  " xsha256="cc"/>)",
       {"https://x.test/a.zip", std::nullopt, std::nullopt}},
      {"an element with a longer name first",
       R"(<enclosures url="https://x.test/no.zip"/>
           <enclosure url="https://x.test/yes.zip"/>)",
       {"https://x.test/yes.zip", std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintClientRelease::parse(c.feed, "https://feed.test/appcast.xml"), c.expected);
  }
}

TEST(PrintClientReleaseTest, AFeedWithoutAnArchiveQuotesItsStart) {
  const std::string longFeed = "<rss>" + std::string(300, 'x') + "<enclosure version=\"1\"/>";
  try {
    PrintClientRelease::parse(longFeed, "https://feed.test/appcast.xml");
    FAIL() << "no url must be refused";
  } catch (const ReleaseFeedError& error) {
    // The quote is cut at 200 characters: here the 5 of the rss tag and 195 of the x's, followed
    // by three dots.
    EXPECT_EQ(std::string(error.what()),
              "appcast sem <enclosure url=\"...\"> em https://feed.test/appcast.xml. Conteudo: " +
                  longFeed.substr(0, 200) + "...");
  }
  EXPECT_THROW(PrintClientRelease::parse("<rss/>", "f"), ReleaseFeedError);
  // An empty address is refused just like a missing one.
  EXPECT_THROW(PrintClientRelease::parse("<enclosure url=\"\">", "f"), ReleaseFeedError);
}

TEST(ResolveEntryPathTest, KeepsEntriesInsideTheFolder) {
  const fs::path base = "/opt/corvel/PrintClientConsole.staging";
  // Backslashes count as separators and dot segments are resolved before the check, so a/../b/./c
  // is accepted as b/c: it never climbs above the base.
  EXPECT_EQ(resolveEntryPath(base, "bin/PrintClientConsole"), base / "bin/PrintClientConsole");
  EXPECT_EQ(resolveEntryPath(base, "lib\\x.so"), base / "lib/x.so");
  EXPECT_EQ(resolveEntryPath(base, "a/../b/./c"), base / "b/c");
  EXPECT_EQ(resolveEntryPath(base, "."), base);
  EXPECT_EQ(resolveEntryPath(base, "docs/"), base / "docs");
  EXPECT_EQ(resolveEntryPath(base.string() + "/", "x"), base / "x");

  // The last name leads to a sibling folder whose name starts with the base's own, which a plain
  // text prefix comparison would let through. Drive letters are refused even without a slash, as
  // in c:evil.
  for (const char* unsafe :
       {"", "../evil", "a/../../evil", "/etc/passwd", "C:\\evil.exe", "c:evil",
        "\\\\server\\share\\x", "..\\..\\evil", "../PrintClientConsole.staging-other/x"}) {
    SCOPED_TRACE(unsafe);
    try {
      resolveEntryPath(base, unsafe);
      // Does not leave the test, unlike FAIL, so the remaining names are still tried.
      ADD_FAILURE() << "accepted";
    } catch (const UnsafeArchiveEntryException& error) {
      // The exception carries the name as the archive spelled it, with its backslashes, not the
      // resolved path.
      EXPECT_EQ(error.entry(), unsafe);
      EXPECT_EQ(std::string(error.what()),
                std::string("UnsafeArchiveEntryException: entrada fora do destino: ") + unsafe);
    }
  }
}

}  // namespace
}  // namespace companion_release_test
}  // namespace pdv
