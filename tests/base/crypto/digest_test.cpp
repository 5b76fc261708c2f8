/*
 * Compares the one-shot SHA-1 and SHA-256 functions with known answers, then holds the incremental
 * Sha256Hasher to the same results. One vector table feeds both parts, so chunked hashing is
 * checked on the same messages as one-shot hashing. The hasher tests also cover reuse after
 * finishing and the transfer of a half-fed state by a move.
 */
#include "base/crypto/digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/crypto/sha256_hasher.h"
#include "base/encoding/hex.h"

namespace pdv {
namespace digest_test {
namespace {

struct DigestVector {
  std::string input;
  // Expected digests are lower-case hex, since they are compared as text with the output of the
  // Hex functions.
  const char* sha1;
  const char* sha256;
};

// FIPS 180 examples plus the empty message.
const DigestVector kDigestVectors[] = {
    {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(DigestTest, KnownAnswers) {
  for (const auto& v : kDigestVectors) {
    SCOPED_TRACE("input length " + std::to_string(v.input.size()));
    EXPECT_EQ(sha1Hex(v.input), v.sha1);
    EXPECT_EQ(sha256Hex(v.input), v.sha256);
    // The raw digest must hold the same bytes as the hex form, so the expected text is decoded
    // before comparing.
    EXPECT_EQ(sha1(v.input), fromHex(v.sha1).value());
    EXPECT_EQ(sha256(v.input), fromHex(v.sha256).value());
  }
}

TEST(DigestTest, BinaryInputWithEmbeddedZeroBytesIsHashedWhole) {
  // Without the explicit length the literal would end at the zero byte and leave just "a", which
  // is the input it must differ from.
  const std::string withZero("a\0b", 3);
  EXPECT_NE(sha256Hex(withZero), sha256Hex("a"));
  const Bytes bytes{'a', 0, 'b'};
  EXPECT_EQ(sha256Hex(bytes), sha256Hex(withZero));
}

TEST(Sha256HasherTest, ChunkedInputMatchesOneShot) {
  for (const auto& v : kDigestVectors) {
    SCOPED_TRACE("input length " + std::to_string(v.input.size()));
    Sha256Hasher hasher;
    // Uneven chunks straddle the 64-byte block boundary in every way.
    std::size_t offset = 0;
    // Chunk sizes run 1, 4, 13, 40, 121 and so on, with the last cut to what remains. The 56-byte
    // message is fed as 1, 4, 13 and 38 bytes.
    for (std::size_t chunk = 1; offset < v.input.size(); chunk = chunk * 3 + 1) {
      const std::size_t n = std::min(chunk, v.input.size() - offset);
      hasher.update(std::string_view(v.input).substr(offset, n));
      offset += n;
    }
    // An empty update must leave the digest unchanged. For the empty message the loop never runs,
    // so this is the sole update.
    hasher.update("");
    EXPECT_EQ(hasher.finishHex(), v.sha256);
  }
}

TEST(Sha256HasherTest, FinishStartsAFreshMessage) {
  Sha256Hasher hasher;
  hasher.update("ab");
  hasher.update("c");
  EXPECT_EQ(hasher.finish(), sha256("abc"));
  // finish() has already reset the hasher, so finishing again without input gives the digest of
  // the empty message, not that of "abc".
  EXPECT_EQ(hasher.finishHex(), sha256Hex(""));
  hasher.update("abc");
  EXPECT_EQ(hasher.finishHex(), sha256Hex("abc"));
}

TEST(Sha256HasherTest, MovedHasherKeepsItsStateAndTheSourceRefusesUse) {
  Sha256Hasher source;
  source.update("ab");
  Sha256Hasher moved(std::move(source));
  moved.update("c");
  // Only "c" was fed after the move, so the digest of "abc" shows that "ab" travelled along.
  EXPECT_EQ(moved.finishHex(), sha256Hex("abc"));
  // NOLINTNEXTLINE(bugprone-use-after-move): the guard is what is tested.
  EXPECT_THROW(source.update("x"), std::logic_error);
  EXPECT_THROW(source.finish(), std::logic_error);
}

}  // namespace
}  // namespace digest_test
}  // namespace pdv
