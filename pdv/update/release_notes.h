#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdv {

enum class ReleaseNoteKind { heading, bullet, paragraph };

// One block of release notes as the update screen draws it.
struct ReleaseNoteBlock {
  ReleaseNoteKind kind = ReleaseNoteKind::paragraph;
  std::string text;

  bool operator==(const ReleaseNoteBlock&) const = default;
};

// The small markdown subset of the release notes: "#".."######" headings,
// "-", "*" and "•" bullets (indented lines continue a bullet), plain lines
// (a heading when a bullet follows, else a paragraph); "**" is dropped.
std::vector<ReleaseNoteBlock> parseReleaseNotes(std::string_view text);

// The blocks as drawn: a "Novidades" heading first unless the notes start
// with a heading; nothing for no blocks.
std::vector<ReleaseNoteBlock> releaseNotesForDisplay(std::vector<ReleaseNoteBlock> blocks);

std::string_view releaseNoteKindName(ReleaseNoteKind kind);

}  // namespace pdv
