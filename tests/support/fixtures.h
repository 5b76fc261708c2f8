#pragma once

#include <boost/json/value.hpp>
#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/build_paths.h"

namespace pdv::test {

// Contents of tests/fixtures/<relPath>, byte for byte. Throws
// std::runtime_error naming the file when it cannot be read.
std::string readFixture(std::string_view relPath);

// Whole-text JSON parse. Throws std::runtime_error with the parser's reason
// (tests want a loud failure, not an empty value).
boost::json::value parseJson(std::string_view text);

// Reads a whole file; throws std::runtime_error naming it on failure.
std::string readFile(const std::filesystem::path& path);

}  // namespace pdv::test
