#pragma once

#include <filesystem>
#include <string>

#include "base/async/task.h"
#include "base/bytes.h"

namespace pdv {

// Lower-case hexadecimal SHA-256 of a file's contents, read in chunks on a
// worker thread. A file that cannot be opened or read fails the task with
// std::filesystem::filesystem_error.
Task<std::string> sha256OfFile(std::filesystem::path file);

// The same for bytes in memory.
std::string sha256OfBytes(ByteView bytes);

}  // namespace pdv
