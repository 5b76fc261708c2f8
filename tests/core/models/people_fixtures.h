#pragma once
// Fixtures of the store, people and courier records: JSON files under
// tests/golden/people/, compared through their compact text so that key order
// and integer-versus-real matter and layout does not.

#include <gtest/gtest.h>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "core/models/json/json_text.h"
#include "tests/support/build_paths.h"

namespace pdv::test::people {

inline std::string fixtureText(std::string_view relPath) {
  const std::string path =
      pdv::test::sourceDir().string() + "/tests/golden/people/" + std::string(relPath);
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << "missing fixture " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline boost::json::object fixture(std::string_view relPath) {
  return parseJsonText(fixtureText(relPath)).as_object();
}

inline boost::json::object json(std::string_view text) {
  return parseJsonText(text).as_object();
}

inline std::string compact(const boost::json::value& value) {
  return toJsonText(value);
}

// read → write gives the fixture back, and reading the written JSON again
// writes the same bytes.
template <typename T>
void expectStableRoundTrip(std::string_view relPath) {
  const boost::json::object source = fixture(relPath);
  const boost::json::object written = T::fromJson(source).toJson();
  EXPECT_EQ(compact(written), compact(source)) << relPath;
  EXPECT_EQ(compact(T::fromJson(written).toJson()), compact(written)) << relPath;
}

}  // namespace pdv::test::people
