// Request addresses built from outside values (message, store and stop ids,
// query values): each value travels whole, escaped, in the one segment or
// query value it was given for.
#include "core/net/uri_parts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pdv {
namespace uri_parts_test {
namespace {

using namespace std::string_literals;

TEST(UriPartsTest, APathSegmentHoldsTheWholeValue) {
  struct Case {
    std::string value;
    std::optional<std::string> segment;
  };
  const Case cases[] = {
      {"MSG-0001.a_b~c", "MSG-0001.a_b~c"},
      {"a/b?c#d e", "a%2Fb%3Fc%23d%20e"},
      {"ção", "%C3%A7%C3%A3o"},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      // A NUL is a byte of the value like any other: cut there, "..\0x"
      // would travel as "..", which climbs out of the path.
      {"..\0x"s, "..%00x"},
      {".\0"s, ".%00"},
      {"a\0/../b"s, "a%00%2F..%2Fb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeUriPathSegment(c.value), c.segment) << c.value;
  }
}

TEST(UriPartsTest, AQueryValueHoldsTheWholeValue) {
  EXPECT_EQ(withUriQuery("https://api.corvel.test/p", {{"q", "a\0&b=c"s}, {"n\0m"s, "1"}}),
            "https://api.corvel.test/p?q=a%00%26b%3Dc&n%00m=1");
}

}  // namespace
}  // namespace uri_parts_test
}  // namespace pdv
