#pragma once

#include <gtest/gtest.h>

#include <boost/json/value.hpp>
#include <filesystem>
#include <source_location>
#include <string>
#include <string_view>

namespace pdv::test {

// Where golden files live: tests/golden/ in the source tree.
std::filesystem::path goldenDir();

// Two-space indented JSON, keys in their stored order; for diffs and for the
// golden files themselves, which people review.
std::string prettyJson(const boost::json::value& value);

// Compares `actual` with the JSON in goldenRoot/relPath. The comparison is on
// the compact serialization of both, so key order and integer-vs-real matter,
// layout does not. With PDV_UPDATE_GOLDEN=1 in the environment the file is
// (re)written from `actual` instead and the check passes. On a mismatch the
// message holds a line diff of both pretty-printed.
::testing::AssertionResult jsonMatchesGolden(const boost::json::value& actual,
                                             std::string_view relPath,
                                             const std::filesystem::path& goldenRoot = goldenDir());

// Non-fatal gtest expectation over jsonMatchesGolden with tests/golden/,
// reported at the caller's line.
void expectJsonEqualsGolden(const boost::json::value& actual, std::string_view goldenRelPath,
                            std::source_location where = std::source_location::current());

// The same for a text golden file (a readable dump of binary output and the
// like), compared line by line as it stands.
::testing::AssertionResult textMatchesGolden(std::string_view actual, std::string_view relPath,
                                             const std::filesystem::path& goldenRoot = goldenDir());
void expectTextEqualsGolden(std::string_view actual, std::string_view goldenRelPath,
                            std::source_location where = std::source_location::current());

}  // namespace pdv::test
