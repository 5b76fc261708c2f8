#include "pdv/install/companion_release.h"

#include <algorithm>
#include <cctype>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

char lowerAscii(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isFeedSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool isFeedWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowerAscii(x) == lowerAscii(y);
         });
}

// The text of the first enclosure tag, after "<enclosure" up to ">".
std::optional<std::string_view> firstEnclosure(std::string_view text) {
  constexpr std::string_view kOpen = "<enclosure";
  for (std::size_t at = 0; at + kOpen.size() <= text.size(); ++at) {
    if (!equalsNoCase(text.substr(at, kOpen.size()), kOpen)) {
      continue;
    }
    const std::size_t after = at + kOpen.size();
    if (after < text.size() && isFeedWordChar(text[after])) {
      continue;  // "<enclosures" is another element
    }
    const std::size_t close = text.find('>', after);
    if (close == std::string_view::npos) {
      return std::nullopt;
    }
    return text.substr(after, close - after);
  }
  return std::nullopt;
}

// name="value" at the start of the tag or after white space; the name may
// carry "sparkle:"; the first match counts.
std::optional<std::string> feedAttribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = 0; at < tag.size(); ++at) {
    if (at > 0 && !isFeedSpace(tag[at - 1])) {
      continue;
    }
    std::string_view rest = tag.substr(at);
    if (rest.size() >= 8 && equalsNoCase(rest.substr(0, 8), "sparkle:")) {
      rest.remove_prefix(8);
    }
    if (rest.size() < name.size() || !equalsNoCase(rest.substr(0, name.size()), name)) {
      continue;
    }
    rest.remove_prefix(name.size());
    if (rest.size() < 2 || rest[0] != '=' || rest[1] != '"') {
      continue;
    }
    rest.remove_prefix(2);
    const std::size_t end = rest.find('"');
    if (end == std::string_view::npos) {
      continue;
    }
    return std::string(rest.substr(0, end));
  }
  return std::nullopt;
}

std::optional<std::string> nonEmptyTrimmed(std::optional<std::string> value) {
  if (!value) {
    return std::nullopt;
  }
  std::string trimmed(trimUnicodeSpace(*value));
  return trimmed.empty() ? std::nullopt : std::optional<std::string>(std::move(trimmed));
}

}  // namespace

PrintClientRelease PrintClientRelease::parse(std::string_view text, std::string_view feedAddress) {
  const std::optional<std::string_view> tag = firstEnclosure(text);
  std::optional<std::string> url = tag ? feedAttribute(*tag, "url") : std::nullopt;
  if (!url || url->empty()) {
    const std::string quoted =
        text.size() > 200 ? std::string(text.substr(0, 200)) + "..." : std::string(text);
    throw ReleaseFeedError("appcast sem <enclosure url=\"...\"> em " + std::string(feedAddress) +
                           ". Conteudo: " + quoted);
  }
  PrintClientRelease release{.url = *url, .sha256 = std::nullopt, .version = std::nullopt};
  if (auto digest = nonEmptyTrimmed(feedAttribute(*tag, "sha256"))) {
    std::transform(digest->begin(), digest->end(), digest->begin(), lowerAscii);
    release.sha256 = std::move(digest);
  }
  release.version = nonEmptyTrimmed(feedAttribute(*tag, "version"));
  return release;
}

}  // namespace pdv
