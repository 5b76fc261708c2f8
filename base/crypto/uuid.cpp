#include "base/crypto/uuid.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/crypto/digest.h"
#include "base/crypto/secure_random.h"
#include "base/encoding/hex.h"

namespace pdv {

namespace {

constexpr std::size_t kTextLength = 36;

bool isDashPosition(std::size_t i) {
  return i == 8 || i == 13 || i == 18 || i == 23;
}

void stampVersion(UuidBytes& uuid, std::uint8_t version) {
  uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0f) | (version << 4));
  uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3f) | 0x80);  // RFC 4122 variant
}

}  // namespace

UuidBytes uuidV4Bytes() {
  UuidBytes uuid{};
  fillSecureRandom(uuid);
  stampVersion(uuid, 4);
  return uuid;
}

std::string uuidV4() {
  return formatUuid(uuidV4Bytes());
}

UuidBytes uuidV5Bytes(const UuidBytes& nameSpace, std::string_view name) {
  Bytes input(nameSpace.begin(), nameSpace.end());
  input.insert(input.end(), name.begin(), name.end());
  const Bytes hash = sha1(input);
  UuidBytes uuid{};
  std::copy_n(hash.begin(), uuid.size(), uuid.begin());
  stampVersion(uuid, 5);
  return uuid;
}

std::string uuidV5(const UuidBytes& nameSpace, std::string_view name) {
  return formatUuid(uuidV5Bytes(nameSpace, name));
}

std::string formatUuid(const UuidBytes& uuid) {
  const std::string hex = toHex(uuid);
  std::string text;
  text.reserve(kTextLength);
  for (std::size_t i = 0; i < hex.size(); ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) {
      text.push_back('-');
    }
    text.push_back(hex[i]);
  }
  return text;
}

std::optional<UuidBytes> parseUuid(std::string_view text) {
  if (text.size() != kTextLength) {
    return std::nullopt;
  }
  std::string hex;
  hex.reserve(32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isDashPosition(i)) {
      if (text[i] != '-') {
        return std::nullopt;
      }
    } else {
      hex.push_back(text[i]);
    }
  }
  const std::optional<Bytes> bytes = fromHex(hex);
  if (!bytes) {
    return std::nullopt;
  }
  UuidBytes uuid{};
  std::copy(bytes->begin(), bytes->end(), uuid.begin());
  return uuid;
}

}  // namespace pdv
