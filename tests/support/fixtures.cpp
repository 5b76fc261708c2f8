/*
 * Reads test files whole and parses JSON text, turning open, read and parse failures into
 * std::runtime_error that carries the reason.
 */
#include "tests/support/fixtures.h"

#include <boost/json/parse.hpp>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pdv::test {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot open " + path.string());
  }
  std::ostringstream contents;
  contents << in.rdbuf();
  // Only a read error on the file counts: an empty file sets failbit on `contents`, not badbit on
  // `in`, and gives an empty string.
  if (in.bad()) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return std::move(contents).str();
}

std::string readFixture(std::string_view relPath) {
  return readFile(sourceDir() / "tests" / "fixtures" / relPath);
}

boost::json::value parseJson(std::string_view text) {
  boost::system::error_code ec;
  boost::json::value value = boost::json::parse(text, ec);
  if (ec) {
    throw std::runtime_error("invalid JSON: " + ec.message());
  }
  return value;
}

}  // namespace pdv::test
