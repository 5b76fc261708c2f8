/*
 * Derives keys with pbkdf2HmacSha256() and compares them with known answers, then checks that
 * unusable parameters throw. The table varies the password, salt, iteration count and key length,
 * including inputs that are empty or contain a zero byte.
 */
#include "base/crypto/pbkdf2.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/encoding/hex.h"

namespace pdv {
namespace pbkdf2_test {
namespace {

struct Pbkdf2Vector {
  // Password and salt are std::string rather than C strings so that a row can carry an embedded
  // zero byte, as in the 9-byte password "pass\0word".
  std::string password;
  std::string salt;
  std::uint32_t iterations;
  // Counted in bytes, so the expected hex text is twice as long: a 40-byte key has 80 characters.
  // SHA-256 yields 32 bytes per block, so 40 takes one whole block and 8 bytes of a second.
  std::size_t keyLength;
  const char* key;
};

// Published PBKDF2-HMAC-SHA-256 vectors (RFC 7914 section 11 and the
// RFC 6070 inputs run with SHA-256), plus empty inputs and a key longer than
// one hash block.
const Pbkdf2Vector kPbkdf2Vectors[] = {
    {"password", "salt", 1, 32, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
    {"password", "salt", 2, 32, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
    {"password", "salt", 4096, 32,
     "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
     "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
    {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
     "89b69d0516f829893c696226650a8687"},
    {"passwd", "salt", 1, 64,
     "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
     "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    {"Password", "NaCl", 80000, 64,
     "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
     "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    {"", "salt", 1, 32, "f135c27993baf98773c5cdb40a5706ce6a345cde61b000a67858650cd6a324d7"},
    {"password", "", 1, 32, "c1256baca7814f092120090c85fee71c8c5e4551a4dc2b2e670b8fa41364b5cb"},
};

TEST(Pbkdf2HmacSha256Test, KnownAnswers) {
  for (const auto& v : kPbkdf2Vectors) {
    SCOPED_TRACE(v.password + " / " + v.salt + " / " + std::to_string(v.iterations));
    const Bytes key = pbkdf2HmacSha256(v.password, v.salt, v.iterations, v.keyLength);
    EXPECT_EQ(key.size(), v.keyLength);
    EXPECT_EQ(toHex(key), v.key);
  }
}

TEST(Pbkdf2HmacSha256Test, DegenerateParametersAreRefused) {
  // Empty text is accepted as password or salt, but zero iterations or a zero key length must
  // throw instead of returning some key.
  EXPECT_THROW(pbkdf2HmacSha256("password", "salt", 0, 32), std::invalid_argument);
  EXPECT_THROW(pbkdf2HmacSha256("password", "salt", 1, 0), std::invalid_argument);
}

}  // namespace
}  // namespace pbkdf2_test
}  // namespace pdv
