// GCC 12 destroys the captures of a lambda written inside a co_await
// expression twice (a double free or a broken reference count that only a
// sanitizer run notices, and only on the path that runs it). This test keeps
// the whole source tree free of that pattern: bind such a lambda to a local
// first, or pass a function and its arguments instead.
// The same compiler also mishandles a co_await in the condition of a while,
// do-while or for loop (the awaited temporaries are released at the wrong
// point of the loop); await in the body and break instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/build_paths.h"

namespace pdv {
namespace co_await_temporaries_test {
namespace {

// Blanks out comments and string/character literals, keeping newlines so
// line numbers stay right.
std::string stripCommentsAndLiterals(const std::string& src) {
  // The result has the same length as the input, so an offset found in it is also valid in the
  // source.
  std::string out = src;
  std::size_t i = 0;
  // The end may lie past the text, as after an unterminated literal, hence the second bound in the
  // loop.
  auto blank = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to && k < out.size(); ++k) {
      if (out[k] != '\n') {
        out[k] = ' ';
      }
    }
  };
  while (i < src.size()) {
    // Markers count only at the scan position. Comments and literals are skipped whole, so //
    // inside a string starts no comment and a quote inside a comment opens no literal.
    if (src.compare(i, 2, "//") == 0) {
      std::size_t end = src.find('\n', i);
      end = end == std::string::npos ? src.size() : end;
      blank(i, end);
      i = end;
    } else if (src.compare(i, 2, "/*") == 0) {
      std::size_t end = src.find("*/", i + 2);
      // An unterminated block comment blanks everything up to the end of the text.
      end = end == std::string::npos ? src.size() : end + 2;
      blank(i, end);
      i = end;
    } else if (src[i] == 'R' && i + 1 < src.size() && src[i + 1] == '"') {
      // In a raw string, the text between the quote and the parenthesis is part of the terminator:
      // R"x(a)x" ends at )x", so quotes and backslashes inside it don't matter.
      std::size_t open = src.find('(', i);
      std::string delim = ")" + src.substr(i + 2, open - i - 2) + "\"";
      std::size_t end = src.find(delim, open);
      end = end == std::string::npos ? src.size() : end + delim.size();
      blank(i, end);
      i = end;
    } else if (src[i] == '"' || (src[i] == '\'' && !(i > 0 && std::isxdigit(src[i - 1])))) {
      // A single quote right after a hex digit is taken as a digit separator and doesn't get here,
      // so 1'000 and 0xff'ff stay in place as code.
      const char quote = src[i];
      std::size_t k = i + 1;
      while (k < src.size() && src[k] != quote && src[k] != '\n') {
        // A backslash takes the next character with it, so an escaped quote doesn't end the
        // literal. Stopping at a newline keeps a stray quote from swallowing the lines below.
        k += src[k] == '\\' ? 2 : 1;
      }
      blank(i, k + 1);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// True when no item of the list holds a copy: an empty list, [&] and [this, &x] pass. [=], [data]
// and [x = std::move(y)] give false, and so does [*this], because it copies the object.
bool capturesOnlyReferences(const std::string& captureList) {
  std::stringstream items(captureList);
  std::string item;
  while (std::getline(items, item, ',')) {
    const auto first = item.find_first_not_of(" \t\n");
    if (first == std::string::npos) {
      continue;
    }
    item = item.substr(first);
    // rfind with position 0 is a prefix test: it can match at the start of the item and nowhere
    // else.
    if (item[0] != '&' && item.rfind("this", 0) != 0) {
      return false;
    }
  }
  return true;
}

bool isIdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Matches whole words, so co_awaiter or my_co_await is passed over and the search goes on behind
// it. Returns npos when nothing matches.
std::size_t findCoAwait(const std::string& text) {
  for (std::size_t at = text.find("co_await"); at != std::string::npos;
       at = text.find("co_await", at + 1)) {
    // co_await is 8 characters long, so this is the position right behind it.
    const std::size_t after = at + 8;
    if ((at == 0 || !isIdentifierChar(text[at - 1])) &&
        (after >= text.size() || !isIdentifierChar(text[after]))) {
      return at;
    }
  }
  return std::string::npos;
}

// Position of the first lambda introducer in `text` that captures by value.
std::size_t findValueCapturingLambda(const std::string& text) {
  for (std::size_t open = text.find('['); open != std::string::npos;
       open = text.find('[', open + 1)) {
    // If another [ comes before a ], the loop moves on to that inner one: a[b[0]] is examined at
    // [0].
    const std::size_t close = text.find_first_of("[]", open + 1);
    if (close == std::string::npos || text[close] != ']') {
      continue;
    }
    std::size_t next = text.find_first_not_of(" \t\n", close + 1);
    if (next == std::string::npos) {
      continue;
    }
    // What follows the closing bracket separates a lambda from an array. In int a[2] = {1, 2} the
    // next character is =, so the bracket is no introducer.
    const bool introducer = text[next] == '(' || text[next] == '{' ||
                            text.compare(next, 7, "mutable") == 0 ||
                            text.compare(next, 2, "->") == 0;
    if (introducer && !capturesOnlyReferences(text.substr(open + 1, close - open - 1))) {
      return open;
    }
  }
  return std::string::npos;
}

// Line numbers (1-based) of statements whose co_await expression contains a
// lambda that captures something by value.
std::vector<int> findCapturingLambdasInCoAwait(const std::string& source) {
  const std::string code = stripCommentsAndLiterals(source);
  std::vector<int> lines;
  std::size_t start = 0;
  while (start < code.size()) {
    // The cut also falls inside lambda bodies, which does no harm to the check: for co_await
    // run([data] { return f(data); }); the first piece ends after f(data) and still holds both the
    // co_await and [data].
    std::size_t end = code.find(';', start);
    end = end == std::string::npos ? code.size() : end;
    const std::string statement = code.substr(start, end - start);
    const std::size_t await = findCoAwait(statement);
    if (await != std::string::npos) {
      // Searching from the co_await onward leaves out a lambda that merely contains the await, as
      // in auto l = [x]() -> Task<void> { co_await f(); }.
      const std::size_t lambda = findValueCapturingLambda(statement.substr(await));
      if (lambda != std::string::npos) {
        // lambda counts from the co_await, await from the statement and start from the text, so
        // the sum is an offset into code. The newlines before it plus 1 give the line number.
        const std::size_t at = start + await + lambda;
        lines.push_back(1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n')));
      }
    }
    start = end + 1;
  }
  return lines;
}

// Line numbers (1-based) of while/for heads whose parentheses hold a
// co_await.
std::vector<int> findCoAwaitInLoopHeads(const std::string& source) {
  const std::string code = stripCommentsAndLiterals(source);
  std::vector<int> lines;
  for (const char* keyword : {"while", "for"}) {
    const std::size_t length = std::char_traits<char>::length(keyword);
    for (std::size_t at = code.find(keyword); at != std::string::npos;
         at = code.find(keyword, at + 1)) {
      const std::size_t after = at + length;
      // Skips longer identifiers that contain the keyword, such as awhile or format.
      if ((at > 0 && isIdentifierChar(code[at - 1])) ||
          (after < code.size() && isIdentifierChar(code[after]))) {
        continue;
      }
      const std::size_t open = code.find_first_not_of(" \t\n", after);
      if (open == std::string::npos || code[open] != '(') {
        continue;
      }
      // The opening parenthesis is counted first, so depth returns to 0 at its partner. In while
      // (!(co_await done())) it climbs to 3 and the last parenthesis closes the head. Without a
      // partner, close ends at code.size() and the rest of the text is searched.
      int depth = 0;
      std::size_t close = open;
      for (; close < code.size(); ++close) {
        depth += code[close] == '(' ? 1 : code[close] == ')' ? -1 : 0;
        if (depth == 0) {
          break;
        }
      }
      if (findCoAwait(code.substr(open, close - open)) != std::string::npos) {
        lines.push_back(1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n')));
      }
    }
  }
  // All while hits are collected before the for hits, so sorting restores the order of the lines.
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(CoAwaitTemporariesTest, DetectorFindsCoAwaitInLoopHeads) {
  struct Case {
    const char* code;
    bool flagged;
  };
  // The last four must stay unflagged: two awaits in a loop body, a keyword inside a longer name
  // and a loop in a comment. The do-while case is found through its trailing while.
  const Case cases[] = {
      {"while (co_await stream.next()) { use(); }", true},
      {"while (auto chunk = co_await read(limit)) {}", true},
      {"do { step(); } while (!(co_await done()));", true},
      {"for (auto x = co_await first(); x; x = next()) {}", true},
      {"for (;;) { auto chunk = co_await read(); if (!chunk) break; }", false},
      {"while (running) { co_await tick(); }", false},
      {"bool awhile = (co_await f());", false},
      {"while (ok) {} // while (co_await f())", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(!findCoAwaitInLoopHeads(c.code).empty(), c.flagged);
  }
}

TEST(CoAwaitTemporariesTest, DetectorFindsCapturingLambdasInsideCoAwait) {
  struct Case {
    const char* code;
    bool flagged;
  };
  // The unflagged cases cover captures by reference or this, an empty list, a lambda bound before
  // the await, a lambda around the await, and brackets in a comment or string.
  const Case cases[] = {
      {"auto v = co_await runInBackground([data] { return f(data); });", true},
      {"co_await chain.run([=]() -> Task<void> { return g(); });", true},
      {"co_await chain.run([x = std::move(y)] mutable { return g(x); });", true},
      {"co_await chain.run([&] { return g(); });", false},
      {"co_await chain.run([this, &x]() { return g(x); });", false},
      {"co_await runInBackground([]() { return 1; });", false},
      {"auto work = [data] { return f(data); };\nauto v = co_await runInBackground(work);", false},
      {"auto l = [x]() -> Task<void> { co_await f(); };", false},
      {"co_await f(); // [data] { }\nint a[2] = {1, 2};", false},
      {"co_await f(\"[data] { }\");", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(!findCapturingLambdasInCoAwait(c.code).empty(), c.flagged);
  }
}

TEST(CoAwaitTemporariesTest, SourceTreeHasNoMiscompiledCoAwaitForms) {
  namespace fs = std::filesystem;
  const fs::path root = pdv::test::sourceDir();
  std::vector<std::string> offenders;
  // The tests are scanned too, this one included. Its sample snippets are string literals, which
  // stripCommentsAndLiterals blanks before either search sees them.
  for (const char* dir : {"base", "core", "pdv", "ui", "launcher", "tools", "tests", "bench"}) {
    // recursive_directory_iterator throws for a directory that doesn't exist, so absent ones are
    // skipped first.
    if (!fs::exists(root / dir)) {
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp")) {
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string source((std::istreambuf_iterator<char>(in)), {});
      for (int line : findCapturingLambdasInCoAwait(source)) {
        offenders.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(line));
      }
      for (int line : findCoAwaitInLoopHeads(source)) {
        offenders.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(line) +
                            " (loop head)");
      }
    }
  }
  // Offenders are gathered across the whole scan, so one failing run lists them all.
  EXPECT_TRUE(offenders.empty())
      << "a capturing lambda inside a co_await expression (GCC 12 destroys its captures "
         "twice; bind it to a local before the co_await) or a co_await in a loop head (await "
         "in the body instead):\n"
      << ::testing::PrintToString(offenders);
}

}  // namespace
}  // namespace co_await_temporaries_test
}  // namespace pdv
