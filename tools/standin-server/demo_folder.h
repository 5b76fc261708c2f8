#pragma once

namespace pdv::standin {

// The demo store's files in this checkout. Compiled alone from a generated
// source, so the rest of the server's code carries no absolute path and a
// clone in another folder reuses it from the compiler cache.
const char* demoFolder();

}  // namespace pdv::standin
