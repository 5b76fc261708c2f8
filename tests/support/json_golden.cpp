/*
 * Compares a test's JSON or text with a golden file and explains a mismatch as a line diff. Both
 * matchers first ask updateOrMissing, which settles the check when the file is to be rewritten or
 * does not exist; otherwise they read the file and compare, calling lineDiff only on a difference.
 * The expect functions turn a failed result into a gtest failure at the caller's location.
 * prettyJson gives the layout for both the written JSON files and their diffs.
 */
#include "tests/support/json_golden.h"

#include <algorithm>
#include <boost/json/serialize.hpp>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "tests/support/fixtures.h"

namespace pdv::test {

namespace {

namespace json = boost::json;

// `indent` is the depth of the line `value` starts on, and the caller has already written what
// precedes it there. Members go one level deeper: at indent 1 they get four spaces and the closing
// bracket two. No newline follows the value.
void writePretty(std::string& out, const json::value& value, int indent) {
  const auto newline = [&out](int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
  };
  switch (value.kind()) {
    case json::kind::object: {
      const json::object& object = value.get_object();
      if (object.empty()) {
        out += "{}";
        return;
      }
      out.push_back('{');
      bool first = true;
      for (const auto& member : object) {
        if (!first) {
          out.push_back(',');
        }
        first = false;
        newline(indent + 1);
        // Serializing the key escapes quotes and control characters in it, which appending it raw
        // would not.
        out += json::serialize(json::string_view(member.key()));
        out += ": ";
        writePretty(out, member.value(), indent + 1);
      }
      newline(indent);
      out.push_back('}');
      return;
    }
    case json::kind::array: {
      const json::array& array = value.get_array();
      if (array.empty()) {
        out += "[]";
        return;
      }
      out.push_back('[');
      bool first = true;
      for (const auto& element : array) {
        if (!first) {
          out.push_back(',');
        }
        first = false;
        newline(indent + 1);
        writePretty(out, element, indent + 1);
      }
      newline(indent);
      out.push_back(']');
      return;
    }
    default:
      out += json::serialize(value);
      return;
  }
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

// Line diff through a longest-common-subsequence table: golden files are
// small, and a minimal diff keeps the one changed field easy to spot.
std::string lineDiff(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> a = splitLines(expected);
  const std::vector<std::string> b = splitLines(actual);
  // lcs[i][j] is the length of the longest common subsequence of `a` from i on and `b` from j on.
  // The extra last row and column stay 0 for an exhausted side; filling runs backwards because a
  // cell needs its right and lower neighbours.
  std::vector<std::vector<std::size_t>> lcs(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = a.size(); i-- > 0;) {
    for (std::size_t j = b.size(); j-- > 0;) {
      lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    }
  }
  struct Line {
    char mark;
    const std::string* text;
  };
  std::vector<Line> lines;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      lines.push_back({' ', &a[i++]});
      ++j;
    } else if (i < a.size() && (j == b.size() || lcs[i + 1][j] >= lcs[i][j + 1])) {
      // A tie takes the golden line first, so a changed line reads as - and then +: for {x, 1}
      // against {x, 2}, lcs[2][1] and lcs[1][2] are both 0 after the shared x. The j == b.size()
      // test has to precede the lookup, as lcs[i][j + 1] would then lie outside the row.
      lines.push_back({'-', &a[i++]});
    } else {
      lines.push_back({'+', &b[j++]});
    }
  }
  // Show changes with three lines of context around them.
  constexpr std::size_t kContext = 3;
  std::vector<bool> shown(lines.size(), false);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].mark != ' ') {
      // `to` is exclusive, so a change at index 5 shows 2 to 8; the clamps keep the range inside
      // the diff, and overlapping ranges merge.
      const std::size_t from = k >= kContext ? k - kContext : 0;
      const std::size_t to = std::min(lines.size(), k + kContext + 1);
      for (std::size_t m = from; m < to; ++m) {
        shown[m] = true;
      }
    }
  }
  std::string out;
  bool skipping = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (!shown[k]) {
      if (!skipping) {
        out += "  ...\n";
      }
      skipping = true;
      continue;
    }
    skipping = false;
    out.push_back(lines[k].mark);
    out.push_back(' ');
    out += *lines[k].text;
    out.push_back('\n');
  }
  return out;
}

bool updateRequested() {
  const char* flag = std::getenv("PDV_UPDATE_GOLDEN");
  // Only the exact value 1 counts; unset or "true" leaves the golden files untouched.
  return flag != nullptr && std::string_view(flag) == "1";
}

}  // namespace

std::filesystem::path goldenDir() {
  return sourceDir() / "tests" / "golden";
}

std::string prettyJson(const json::value& value) {
  std::string out;
  writePretty(out, value, 0);
  return out;
}

namespace {

// With PDV_UPDATE_GOLDEN=1 writes the file and gives success; without the
// file gives failure; otherwise nothing, and the caller compares.
std::optional<::testing::AssertionResult> updateOrMissing(const std::filesystem::path& path,
                                                          const std::string& text) {
  if (updateRequested()) {
    std::error_code ec;
    // `ec` is not checked because a folder that could not be made lets the open below fail, which
    // the test after close() reports.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes buffered bytes, so a late write error such as a full disk shows in the
    // stream state tested next.
    out.close();
    if (!out) {
      return ::testing::AssertionFailure() << "cannot write golden file " << path;
    }
    return ::testing::AssertionSuccess() << "golden file " << path << " updated";
  }
  if (!std::filesystem::exists(path)) {
    return ::testing::AssertionFailure()
           << "golden file " << path
           << " does not exist; run with PDV_UPDATE_GOLDEN=1 to create it from:\n"
           << text;
  }
  return std::nullopt;
}

}  // namespace

::testing::AssertionResult jsonMatchesGolden(const json::value& actual, std::string_view relPath,
                                             const std::filesystem::path& goldenRoot) {
  const std::filesystem::path path = goldenRoot / relPath;
  // This tests whether the optional holds a result, not whether that result is a success: a
  // missing file returns its failure here too. The added newline only ends the file's last line;
  // parsing ignores it.
  if (auto settled = updateOrMissing(path, prettyJson(actual) + "\n")) {
    return *settled;
  }
  json::value golden;
  try {
    // An unreadable or malformed golden file becomes a failed result instead of an exception
    // leaving the matcher.
    golden = parseJson(readFile(path));
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "golden file " << path << ": " << e.what();
  }
  if (json::serialize(golden) == json::serialize(actual)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "JSON differs from golden file " << path
         << " (- golden, + actual; PDV_UPDATE_GOLDEN=1 accepts the actual):\n"
         << lineDiff(prettyJson(golden), prettyJson(actual));
}

void expectJsonEqualsGolden(const json::value& actual, std::string_view goldenRelPath,
                            std::source_location where) {
  const ::testing::AssertionResult result = jsonMatchesGolden(actual, goldenRelPath);
  if (!result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << result.message();
  }
}

::testing::AssertionResult textMatchesGolden(std::string_view actual, std::string_view relPath,
                                             const std::filesystem::path& goldenRoot) {
  const std::filesystem::path path = goldenRoot / relPath;
  const std::string text(actual);
  // Written without an added newline, since the text is compared byte for byte below.
  if (auto settled = updateOrMissing(path, text)) {
    return *settled;
  }
  std::string golden;
  try {
    golden = readFile(path);
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "golden file " << path << ": " << e.what();
  }
  if (golden == text) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "text differs from golden file " << path
         << " (- golden, + actual; PDV_UPDATE_GOLDEN=1 accepts the actual):\n"
         << lineDiff(golden, text);
}

void expectTextEqualsGolden(std::string_view actual, std::string_view goldenRelPath,
                            std::source_location where) {
  const ::testing::AssertionResult result = textMatchesGolden(actual, goldenRelPath);
  if (!result) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << result.message();
  }
}

}  // namespace pdv::test
