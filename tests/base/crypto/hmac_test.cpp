/*
 * Runs hmacSha256Hex() over a table of known keys, messages and MACs, and checks that hmacSha256()
 * returns the same MAC as raw bytes. Small helpers build the keys and messages from repeated
 * bytes, text or a counting sequence.
 */
#include "base/crypto/hmac.h"

#include <gtest/gtest.h>

#include <string>

#include "base/encoding/hex.h"

namespace pdv {
namespace hmac_test {
namespace {

struct HmacVector {
  const char* name;
  Bytes key;
  Bytes data;
  const char* mac;  // may be a prefix (truncated MAC case)
};

Bytes repeat(std::uint8_t byte, std::size_t n) {
  // Parentheses select the count-and-value constructor; braces would ask for a list of two
  // elements.
  return Bytes(n, byte);
}

Bytes text(std::string_view s) {
  return toBytes(s);
}

// Both ends are included: counting(0x01, 0x19) gives 25 bytes.
Bytes counting(std::uint8_t from, std::uint8_t to) {
  Bytes b;
  // The counter is wider than a byte so that the loop also ends for to == 0xff, where an 8-bit
  // counter would wrap to 0.
  for (unsigned v = from; v <= to; ++v) {
    b.push_back(static_cast<std::uint8_t>(v));
  }
  return b;
}

// RFC 4231 test cases 1-7.
const HmacVector kHmacVectors[] = {
    {"1", repeat(0x0b, 20), text("Hi There"),
     "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {"2", text("Jefe"), text("what do ya want for nothing?"),
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {"3", repeat(0xaa, 20), repeat(0xdd, 50),
     "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
    {"4", counting(0x01, 0x19), repeat(0xcd, 50),
     "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
    {"5 (truncated)", repeat(0x0c, 20), text("Test With Truncation"),
     "a3b6167473100ee06e0c796c2955552b"},
    {"6", repeat(0xaa, 131), text("Test Using Larger Than Block-Size Key - Hash Key First"),
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    {"7", repeat(0xaa, 131),
     text("This is a test using a larger than block-size key and a larger than block-size "
          "data. The key needs to be hashed before being used by the HMAC algorithm."),
     "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    // An empty key and message are legal and must not be refused.
    {"empty", {}, {}, "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
};

TEST(HmacSha256Test, KnownAnswers) {
  for (const auto& v : kHmacVectors) {
    SCOPED_TRACE(std::string("case ") + v.name);
    const std::string mac = hmacSha256Hex(v.key, v.data);
    EXPECT_EQ(mac.size(), 64u);
    // Only as many characters as the vector lists are compared: 32 in the truncated case, all 64
    // in the others. The size check above still demands a full MAC each time.
    EXPECT_EQ(mac.substr(0, std::string_view(v.mac).size()), v.mac);
    EXPECT_EQ(toHex(hmacSha256(v.key, v.data)), mac);
  }
}

}  // namespace
}  // namespace hmac_test
}  // namespace pdv
