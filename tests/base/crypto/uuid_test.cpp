/*
 * Checks name-based (version 5) and random (version 4) UUIDs, together with formatting and
 * parsing. Version 5 is compared with fixed answers. Version 4 has no fixed answer, so its layout,
 * uniqueness and bit variation are tested instead. Parsing is tied back to the generators by round
 * trips.
 */
#include "base/crypto/uuid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pdv {
namespace uuid_test {
namespace {

// Lower-case 8-4-4-4-12, version digit 4, variant digit 8-b.
bool isCanonicalV4(const std::string& id) {
  // Checked first because the code below reads fixed positions up to index 23.
  if (id.size() != 36) {
    return false;
  }
  for (std::size_t i = 0; i < id.size(); ++i) {
    const char c = id[i];
    // The dash positions follow from the group lengths: 8, then 8+1+4 = 13, then 18 and 23.
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  // Index 14 opens the third group and holds the version. Index 19 opens the fourth, where the top
  // variant bits 10 leave only the digits 8, 9, a and b.
  return id[14] == '4' && std::string_view("89ab").find(id[19]) != std::string_view::npos;
}

TEST(UuidTest, V5KnownAnswers) {
  struct Case {
    const UuidBytes& nameSpace;
    std::string_view name;
    const char* uuid;
  };
  const Case cases[] = {
      {kUuidNamespaceDns, "www.example.com", "2ed6657d-e927-568b-95e1-2665a8aea6a2"},
      {kUuidNamespaceUrl, "https://example.com/", "dd2c1780-811a-5296-81c5-178a0ef488bc"},
      {kUuidNamespaceDns, "", "4ebd0208-8328-5d69-8c44-ec50939c0967"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(uuidV5(c.nameSpace, c.name), c.uuid);
    EXPECT_EQ(formatUuid(uuidV5Bytes(c.nameSpace, c.name)), c.uuid);
  }
}

TEST(UuidTest, NamespaceConstantsAreTheStandardOnes) {
  EXPECT_EQ(formatUuid(kUuidNamespaceDns), "6ba7b810-9dad-11d1-80b4-00c04fd430c8");
  EXPECT_EQ(formatUuid(kUuidNamespaceUrl), "6ba7b811-9dad-11d1-80b4-00c04fd430c8");
}

TEST(UuidTest, V4IsCanonicalVersion4Rfc4122VariantAndUnique) {
  std::set<std::string> seen;
  constexpr int kCount = 2000;
  for (int i = 0; i < kCount; ++i) {
    const std::string id = uuidV4();
    ASSERT_TRUE(isCanonicalV4(id)) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so its size equals the count only if no two identifiers were the
  // same.
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kCount));

  // Every non-fixed bit must vary, or part of the identifier is not random.
  UuidBytes ored{};
  // ored collects the bits that were 1 at least once, and anded keeps the bits that were 1 every
  // time. They therefore start from all zeros and all ones.
  UuidBytes anded;
  anded.fill(0xff);
  for (int i = 0; i < 200; ++i) {
    const UuidBytes id = uuidV4Bytes();
    for (std::size_t b = 0; b < id.size(); ++b) {
      ored[b] |= id[b];
      anded[b] &= id[b];
    }
  }
  UuidBytes expectedOr;
  expectedOr.fill(0xff);
  // In byte 6 the high half is fixed to 4 and the low half varies, so OR gives 0x4f and AND gives
  // 0x40. In byte 8 only the top bits 10 are fixed, giving 0xbf and 0x80.
  expectedOr[6] = 0x4f;
  expectedOr[8] = 0xbf;
  UuidBytes expectedAnd{};
  expectedAnd[6] = 0x40;
  expectedAnd[8] = 0x80;
  EXPECT_EQ(ored, expectedOr);
  EXPECT_EQ(anded, expectedAnd);
}

TEST(UuidTest, ParseAcceptsCanonicalTextInEitherCase) {
  const auto lower = parseUuid("2ed6657d-e927-568b-95e1-2665a8aea6a2");
  ASSERT_TRUE(lower.has_value());
  EXPECT_EQ(*lower, uuidV5Bytes(kUuidNamespaceDns, "www.example.com"));
  const auto upper = parseUuid("2ED6657D-E927-568B-95E1-2665A8AEA6A2");
  ASSERT_TRUE(upper.has_value());
  EXPECT_EQ(formatUuid(*upper), "2ed6657d-e927-568b-95e1-2665a8aea6a2");

  const UuidBytes random = uuidV4Bytes();
  EXPECT_EQ(parseUuid(formatUuid(random)), random);
}

TEST(UuidTest, ParseRefusesAnythingButTheCanonicalForm) {
  const char* invalid[] = {
      "",
      "2ed6657d-e927-568b-95e1-2665a8aea6a",     // short
      "2ed6657d-e927-568b-95e1-2665a8aea6a20",   // long
      "2ed6657de927568b95e12665a8aea6a2",        // no dashes
      "2ed6657d-e927-568b-95e12-665a8aea6a2",    // dash misplaced
      "2ed6657d-e927-568b-95e1-2665a8aea6g2",    // non-hex
      "{2ed6657d-e927-568b-95e1-2665a8aea6a2}",  // braces
      "urn:uuid:2ed6657d-e927-568b-95e1-2665a8aea6a2",
      " 2ed6657d-e927-568b-95e1-2665a8aea6a2",
      "2ed6657d-e927-568b-95e1-2665a8aea6a2 ",
      "2ed6657d+e927-568b-95e1-2665a8aea6a2",
      "2ed6657d-e927-568b-95e1--665a8aea6a2",  // dash in a hex position
  };
  for (const char* text : invalid) {
    EXPECT_FALSE(parseUuid(text).has_value()) << '"' << text << '"';
  }
  // The text is exactly 36 characters long, so the length check cannot reject it; the zero byte in
  // a hex position must.
  EXPECT_FALSE(parseUuid(std::string_view("2ed6657d-e927-568b-95e1-2665a8aea6\0a", 36)));
}

}  // namespace
}  // namespace uuid_test
}  // namespace pdv
