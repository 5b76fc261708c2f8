/*
 * Checks that isNewerVersion says yes only when the candidate is strictly above the current
 * version, and that parseSemver splits a version into its parts. Equal or malformed versions give
 * false, so callers need no separate validity check.
 */
#include "pdv/update/version_compare.h"

#include <gtest/gtest.h>

namespace pdv {
namespace version_compare_test {
namespace {

TEST(VersionCompare, OrdersReleasesAndPreReleases) {
  struct Case {
    const char* candidate;
    const char* current;
    bool newer;
  };
  // "3.3.0" against "3.21.0" compares the minors 3 and 21 and is older, though as text it would
  // sort higher. Pre-release texts do go byte by byte: in "rc9" and "rc10" the '9' is above the
  // '1', so rc9 is newer.
  const Case cases[] = {
      {"3.22.0", "3.21.0", true},
      {"v3.21.1", "3.21.0", true},
      {"3.21.0", "3.21.0", false},
      {"3.3.0", "3.21.0", false},  // numbers, not text
      {"3.21.0", "3.22.0", false},
      {"4.0.0", "3.99.99", true},
      {"3.21.0", "3.21.0-beta", true},
      {"3.21.0-beta", "3.21.0", false},
      {"3.21.0-rc9", "3.21.0-rc10", true},  // byte order of the pre-release texts
      {"3.21.0-rc10", "3.21.0-rc9", false},
      {"3.21.0-rc.2", "3.21.0-rc.2", false},
      {"3.21.0", "3.21.0-", true},  // an empty pre-release text is still one
      {"3.21.0-", "3.21.0", false},
      {"3.22.0-alpha", "3.21.0", true},  // numbers decide before pre-releases
      // Malformed on either side: never newer.
      {"3.22", "3.21.0", false},
      {"3.22.0.1", "3.21.0", false},
      {"V3.22.0", "3.21.0", false},
      {"3.22.0+5", "3.21.0", false},
      {"", "3.21.0", false},
      {"3..0", "3.21.0", false},
      {"3.22.x", "3.21.0", false},
      {"99999999999999999999.0.0", "3.21.0", false},  // beyond 64 bits
      {"3.22.0", "garbage", false},
      {"vv3.22.0", "3.21.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isNewerVersion(c.candidate, c.current), c.newer)
        << c.candidate << " against " << c.current;
  }
}

TEST(VersionCompare, ParsesTheParts) {
  const auto version = parseSemver("v3.21.0-rc.1-x");
  // Stops here on a failed parse, since the lines below read through the optional.
  ASSERT_TRUE(version);
  EXPECT_EQ(version->major, 3u);
  EXPECT_EQ(version->minor, 21u);
  EXPECT_EQ(version->patch, 0u);
  EXPECT_EQ(version->preRelease, "rc.1-x") << "split at the first hyphen only";
  // No hyphen leaves the pre-release unset, which ranks above any pre-release text, even an empty
  // one.
  EXPECT_EQ(parseSemver("3.21.0")->preRelease, std::nullopt);
}

}  // namespace
}  // namespace version_compare_test
}  // namespace pdv
