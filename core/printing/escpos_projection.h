#pragma once
// Reads an ESC/POS byte stream back into the lines a printer would print,
// with their styles, feeds and gaps: what the paper preview draws. It is the
// stream that is read, not the layout, so the preview shows exactly what the
// printer gets (wrapping, sizes, reverse bars, the code page).
//
// Style flags are a short text of the letters B (bold), H (double height),
// W (double width), R (reverse), F (font B) in that order, each present when
// on, then C for centred or D for right-aligned lines.

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "base/bytes.h"

namespace pdv {

// A stretch of one line printed in one style.
struct ProjectedRun {
  std::string flags;
  std::string text;  // UTF-8

  bool bold() const { return flags.find('B') != std::string::npos; }
  bool tall() const { return flags.find('H') != std::string::npos; }
  bool wide() const { return flags.find('W') != std::string::npos; }
  bool reverse() const { return flags.find('R') != std::string::npos; }
  bool fontB() const { return flags.find('F') != std::string::npos; }

  friend bool operator==(const ProjectedRun&, const ProjectedRun&) = default;
};

// A printed line. `offset` is where it ended: its line feed, the feed or QR
// command before which it was finished, the QR command it stands for, or
// the stream's length for an unterminated last line.
struct ProjectedText {
  std::size_t offset = 0;
  std::string flags;               // in force at its first character (at its end when it has none)
  std::vector<ProjectedRun> runs;  // none for a blank line

  friend bool operator==(const ProjectedText&, const ProjectedText&) = default;
};

// ESC d: whole lines fed.
struct ProjectedFeed {
  std::size_t offset = 0;
  int lines = 0;

  friend bool operator==(const ProjectedFeed&, const ProjectedFeed&) = default;
};

// ESC J: dots fed.
struct ProjectedGap {
  std::size_t offset = 0;
  int dots = 0;

  friend bool operator==(const ProjectedGap&, const ProjectedGap&) = default;
};

using ProjectedLine = std::variant<ProjectedText, ProjectedFeed, ProjectedGap>;

class EscPosProjection {
 public:
  EscPosProjection() = delete;

  // The lines in stream order. Never fails: missing parameter bytes read as
  // 0, a QR command longer than the stream is cut at its end, unknown
  // commands are skipped by a fixed length.
  static std::vector<ProjectedLine> parse(ByteView bytes);
};

// The text of a projected line, its runs joined.
std::string projectedText(const ProjectedText& line);

}  // namespace pdv
