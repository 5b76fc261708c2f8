#pragma once

#include <string>

#include "base/bytes.h"

namespace pdv {

// One-shot digests. For data that arrives in pieces (large files) use
// Sha256Hasher instead of concatenating.
Bytes sha1(ByteView data);
std::string sha1Hex(ByteView data);
Bytes sha256(ByteView data);
std::string sha256Hex(ByteView data);

}  // namespace pdv
