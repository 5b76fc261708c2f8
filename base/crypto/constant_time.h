#pragma once

#include "base/bytes.h"

namespace pdv {

// Equality whose running time depends only on the lengths, never on where the
// contents differ: for comparing MACs, tokens and password hashes. Different
// lengths compare unequal straight away (lengths are not secret here).
bool constantTimeEquals(ByteView a, ByteView b);

}  // namespace pdv
