#include "pdv/update/release_notes.h"

#include <optional>

namespace pdv {

namespace {

constexpr std::string_view kBulletDot = "\xE2\x80\xA2";  // "•"

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The text after a marker that must be followed by at least one space, or
// nothing when `line` does not start that way.
std::optional<std::string_view> afterMarker(std::string_view line, std::size_t markerLength) {
  if (line.size() <= markerLength || !isSpace(line[markerLength])) {
    return std::nullopt;
  }
  return trim(line.substr(markerLength));
}

std::optional<std::string_view> bulletText(std::string_view line) {
  if (line.starts_with('-') || line.starts_with('*')) {
    return afterMarker(line, 1);
  }
  if (line.starts_with(kBulletDot)) {
    return afterMarker(line, kBulletDot.size());
  }
  return std::nullopt;
}

std::optional<std::string_view> headingText(std::string_view line) {
  std::size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == '#') {
    ++hashes;
  }
  if (hashes < 1 || hashes > 6) {
    return std::nullopt;
  }
  return afterMarker(line, hashes);
}

std::string cleaned(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      continue;
    }
    if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '*') {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

std::vector<ReleaseNoteBlock> parseReleaseNotes(std::string_view text) {
  const std::string source = cleaned(text);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = source.find('\n', start);
    lines.push_back(
        std::string_view(source).substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }

  std::vector<ReleaseNoteBlock> blocks;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view raw = lines[i];
    const std::string_view line = trim(raw);
    if (line.empty()) {
      continue;
    }
    const auto bullet = bulletText(line);
    if (isSpace(raw.front()) && !bullet && !blocks.empty() &&
        blocks.back().kind == ReleaseNoteKind::bullet) {
      blocks.back().text += " ";
      blocks.back().text += line;
      continue;
    }
    if (bullet) {
      blocks.push_back({ReleaseNoteKind::bullet, std::string(*bullet)});
      continue;
    }
    if (const auto heading = headingText(line)) {
      blocks.push_back({ReleaseNoteKind::heading, std::string(*heading)});
      continue;
    }
    bool bulletFollows = false;
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const std::string_view next = trim(lines[j]);
      if (!next.empty()) {
        bulletFollows = bulletText(next).has_value();
        break;
      }
    }
    blocks.push_back(
        {bulletFollows ? ReleaseNoteKind::heading : ReleaseNoteKind::paragraph, std::string(line)});
  }
  return blocks;
}

std::vector<ReleaseNoteBlock> releaseNotesForDisplay(std::vector<ReleaseNoteBlock> blocks) {
  if (!blocks.empty() && blocks.front().kind != ReleaseNoteKind::heading) {
    blocks.insert(blocks.begin(), {ReleaseNoteKind::heading, "Novidades"});
  }
  return blocks;
}

std::string_view releaseNoteKindName(ReleaseNoteKind kind) {
  switch (kind) {
    case ReleaseNoteKind::heading:
      return "heading";
    case ReleaseNoteKind::bullet:
      return "bullet";
    case ReleaseNoteKind::paragraph:
      return "paragraph";
  }
  return "paragraph";
}

}  // namespace pdv
