/*
 * Supplies the JSON objects that the catalog tests feed to the models, from a golden file or from
 * inline text. Both routes parse with parseJsonText and need an object at the top level, as
 * as_object throws on any other value.
 */
#pragma once
// Golden files of the catalog records live in tests/golden/catalog.

#include <boost/json.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/models/json/json_text.h"
#include "tests/support/build_paths.h"

namespace pdv::testing {

inline boost::json::object catalogFixture(const std::string& name) {
  const std::string path = pdv::test::sourceDir().string() + "/tests/golden/catalog/" + name;
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("missing fixture " + path);
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseJsonText(text.str()).as_object();
}

inline boost::json::object parseObject(std::string_view text) {
  return parseJsonText(text).as_object();
}

}  // namespace pdv::testing
