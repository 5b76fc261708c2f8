// Every delivered file the program's code names is in the build's assets
// folder beside the program. The code names them in two ways: a whole
// literal ("assets/logo.png") or a path built from the assets folder
// (assetDirectoryProvider or "assets", then "/ "images" / "x.png""). A
// screen whose picture is missing only shows an empty space, so nothing
// else would notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/build_paths.h"

namespace pdv {
namespace named_assets_test {
namespace {

namespace fs = std::filesystem;

bool isAssetPathChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == '/';
}

bool isAssetPath(std::string_view text) {
  return !text.empty() && text.front() != '/' && text.back() != '/' &&
         text.find("..") == std::string_view::npos &&
         std::all_of(text.begin(), text.end(), isAssetPathChar);
}

// The file's text with whole-line comments blanked (they hold examples
// such as "assets/…", not names the program opens).
std::string codeOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string out;
  std::string line;
  while (std::getline(in, line)) {
    const auto first = line.find_first_not_of(" \t");
    const std::string_view rest =
        first == std::string::npos ? std::string_view() : std::string_view(line).substr(first);
    if (!rest.starts_with("//") && !rest.starts_with("*") && !rest.starts_with("/*")) {
      out += line;
    }
    out += '\n';
  }
  return out;
}

// "/ "a" / "b.png"" from `pos` on, joined ("a/b.png"); empty when the text
// there is not such a chain.
std::string pathChainAt(std::string_view code, std::size_t pos) {
  std::string joined;
  const auto skipBlanks = [&] {
    while (pos < code.size() && (code[pos] == ' ' || code[pos] == '\n' || code[pos] == '\t')) {
      ++pos;
    }
  };
  while (true) {
    skipBlanks();
    if (pos >= code.size() || code[pos] != '/') {
      break;
    }
    ++pos;
    skipBlanks();
    if (pos >= code.size() || code[pos] != '"') {
      break;
    }
    const auto end = code.find('"', pos + 1);
    if (end == std::string_view::npos) {
      break;
    }
    const std::string_view segment = code.substr(pos + 1, end - pos - 1);
    if (!isAssetPath(segment) || segment.find('/') != std::string_view::npos) {
      break;
    }
    joined += (joined.empty() ? "" : "/") + std::string(segment);
    pos = end + 1;
  }
  return joined;
}

// The asset-relative paths named in one file's code.
void collectNamedAssets(const std::string& code, std::set<std::string>& out) {
  constexpr std::string_view kLiteral = "\"assets/";
  for (auto pos = code.find(kLiteral); pos != std::string::npos;
       pos = code.find(kLiteral, pos + 1)) {
    const auto end = code.find('"', pos + 1);
    const std::string_view inside =
        std::string_view(code).substr(pos + kLiteral.size(), end - pos - kLiteral.size());
    // A folder prefix ("assets/sounds/") is completed elsewhere.
    if (end != std::string::npos && isAssetPath(inside)) {
      out.insert(std::string(inside));
    }
  }
  for (const std::string_view start : {"assetDirectoryProvider)", "\"assets\""}) {
    for (auto pos = code.find(start); pos != std::string::npos; pos = code.find(start, pos + 1)) {
      if (std::string chain = pathChainAt(code, pos + start.size()); !chain.empty()) {
        out.insert(std::move(chain));
      }
    }
  }
}

TEST(NamedAssetsTest, EveryAssetTheCodeNamesIsDeliveredBesideTheProgram) {
  const fs::path assets = test::binaryDir() / "bin" / "assets";
  std::set<std::string> named;
  for (const char* folder : {"base", "core", "ui", "pdv", "launcher"}) {
    for (const auto& entry : fs::recursive_directory_iterator(test::sourceDir() / folder)) {
      const auto extension = entry.path().extension();
      if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h")) {
        collectNamedAssets(codeOf(entry.path()), named);
      }
    }
  }
  // The scan itself still sees the names it was written for.
  ASSERT_TRUE(named.contains("logo.png")) << "the literal form";
  ASSERT_TRUE(named.contains("ca/cacert.pem")) << "the built-path form";

  // The alert sounds are named by the sound list, an asset itself.
  std::ifstream list(assets / "sounds" / "notifications.json");
  std::stringstream text;
  text << list.rdbuf();
  const boost::json::value sounds = boost::json::parse(text.str());
  for (const auto& sound : sounds.as_array()) {
    named.insert("sounds/" + std::string(sound.at("file").as_string()));
  }

  std::string missing;
  for (const std::string& name : named) {
    if (!fs::exists(assets / name)) {
      missing += "  " + name + "\n";
    }
  }
  EXPECT_TRUE(missing.empty()) << "named by the code, missing from " << assets << ":\n" << missing;
}

}  // namespace
}  // namespace named_assets_test
}  // namespace pdv
