#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// A UUID in network byte order, as RFC 4122 lays it out.
using UuidBytes = std::array<std::uint8_t, 16>;

// Name spaces of RFC 4122 appendix C.
inline constexpr UuidBytes kUuidNamespaceDns = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                                0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
inline constexpr UuidBytes kUuidNamespaceUrl = {0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                                                0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
inline constexpr UuidBytes kUuidNamespaceOid = {0x6b, 0xa7, 0xb8, 0x12, 0x9d, 0xad, 0x11, 0xd1,
                                                0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};

// Random (version 4) UUID from the secure generator; throws CryptoError if it
// fails. Text form is lower-case 8-4-4-4-12.
UuidBytes uuidV4Bytes();
std::string uuidV4();

// Name-based (version 5, SHA-1) UUID: the same name space and name always give
// the same identifier.
UuidBytes uuidV5Bytes(const UuidBytes& nameSpace, std::string_view name);
std::string uuidV5(const UuidBytes& nameSpace, std::string_view name);

// Lower-case canonical 8-4-4-4-12 text.
std::string formatUuid(const UuidBytes& uuid);

// Only the canonical 36-character form, hex digits in either case; no braces,
// no "urn:uuid:" prefix, no surrounding spaces.
std::optional<UuidBytes> parseUuid(std::string_view text);

}  // namespace pdv
