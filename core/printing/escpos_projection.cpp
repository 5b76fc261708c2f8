/*
 * Reads ESC/POS bytes back into a list of text lines, feeds and gaps, as a printer would show
 * them. The parser walks the bytes once: each step handles one command or character and returns
 * how many bytes it used. Commands change the style or code page, characters gather into runs of
 * one style, and a line feed turns the runs into a line. Entries carry the byte offset at which
 * they were finished.
 */
#include "core/printing/escpos_projection.h"

#include <algorithm>
#include <optional>

#include "core/printing/escpos_generator.h"
#include "core/printing/printer_charset.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

struct PrintState {
  bool bold = false;
  bool tall = false;
  bool wide = false;
  bool reverse = false;
  bool fontB = false;
  int align = 0;

  // The style as one number, so characters compare styles without texts.
  std::uint32_t key() const {
    // The flags take bits 0 to 4 and the alignment the bits above. Bold, wide and centred gives 1
    // + 4 + 32 = 37.
    return static_cast<std::uint32_t>(bold) | static_cast<std::uint32_t>(tall) << 1 |
           static_cast<std::uint32_t>(wide) << 2 | static_cast<std::uint32_t>(reverse) << 3 |
           static_cast<std::uint32_t>(fontB) << 4 | static_cast<std::uint32_t>(align) << 5;
  }
};

// Undoes PrintState::key, so the letters must stay in its bit order: 37 becomes "BWC". Left
// alignment adds no letter.
std::string flagsOf(std::uint32_t key) {
  std::string out;
  constexpr std::string_view kLetters = "BHWRF";
  for (std::size_t bit = 0; bit < kLetters.size(); ++bit) {
    if ((key & (1U << bit)) != 0) {
      out += kLetters[bit];
    }
  }
  const std::uint32_t align = key >> 5;
  if (align == 1) {
    out += 'C';
  } else if (align == 2) {
    out += 'D';
  }
  return out;
}

class Parser {
 public:
  explicit Parser(ByteView bytes) : bytes_(bytes) {}

  // Every step uses at least one byte, so the loop ends. Text left without a final line feed still
  // becomes a line, with the end of the input as its offset.
  std::vector<ProjectedLine> run() {
    std::size_t i = 0;
    while (i < bytes_.size()) {
      i += step(i);
    }
    if (pending()) {
      finishLine(bytes_.size());
    }
    return std::move(lines_);
  }

 private:
  // Reading past the end gives 0, so a command cut off at the end of the input is handled with
  // zero operands.
  std::uint8_t at(std::size_t i) const { return i < bytes_.size() ? bytes_[i] : 0; }

  bool pending() const { return !runs_.empty() || !text_.empty(); }

  void closeRun() {
    if (text_.empty()) {
      return;
    }
    runs_.push_back(ProjectedRun{flagsOf(runKey_.value_or(state_.key())), std::move(text_)});
    text_.clear();
  }

  // Called for every line feed, even without text: an empty line is kept, has no runs and takes
  // the style in force.
  void finishLine(std::size_t offset) {
    closeRun();
    lines_.emplace_back(
        ProjectedText{offset, flagsOf(lineKey_.value_or(state_.key())), std::move(runs_)});
    runs_.clear();
    lineKey_.reset();
    runKey_.reset();
  }

  // Text still waiting has to be stored before a feed, gap or QR entry, or it would appear after
  // it.
  void finishPending(std::size_t offset) {
    if (pending()) {
      finishLine(offset);
    }
  }

  void character(std::uint8_t byte) {
    const std::uint32_t key = state_.key();
    // A line takes the style of its first character. After plain "ab" and bold "cd" the line has
    // no flags and two runs, the second marked "B". Style commands with no character between them
    // create no run.
    if (pending()) {
      if (key != runKey_) {
        closeRun();
        runKey_ = key;
      }
    } else {
      lineKey_ = key;
      runKey_ = key;
    }
    if (byte < 0x80) {
      text_.push_back(static_cast<char>(byte));
    } else {
      // With no known code page the byte's own value is used as the code point, so 0xE9 becomes é.
      appendUtf8(text_, charset_ != nullptr ? charset_->decodeByte(byte) : char32_t{byte});
    }
  }

  std::size_t esc(std::size_t i) {
    const std::uint8_t c = at(i + 1);
    const std::uint8_t n = at(i + 2);
    // Each case returns the full command length including ESC. A wrong length would make operands
    // print as text. Unlisted commands are taken to have one operand.
    switch (c) {
      case '!':
        state_.fontB = (n & 1) != 0;
        state_.bold = (n & 8) != 0;
        state_.tall = (n & 16) != 0;
        state_.wide = (n & 32) != 0;
        return 3;
      case '$':
        return 4;
      case '2':
        return 2;
      case '@':
        // Reset also restores the code page, but does not end the line: text already gathered
        // stays in it.
        state_ = PrintState{};
        charset_ = &PrinterCharset::cp850();
        return 2;
      case 'E':
        state_.bold = (n & 1) != 0;
        return 3;
      case 'J':
        finishPending(i);
        lines_.emplace_back(ProjectedGap{i, n});
        return 3;
      case 'M':
        state_.fontB = n == 1 || n == 49;
        return 3;
      case 'a':
        // Both forms of the operand are accepted, so 1 and the digit '1' (49) centre the text.
        state_.align = n >= 48 ? n - 48 : n;
        return 3;
      case 'd':
        finishPending(i);
        lines_.emplace_back(ProjectedFeed{i, n});
        return 3;
      case 't':
        charset_ = PrinterCharset::forTable(n);
        return 3;
      default:
        return 3;
    }
  }

  std::size_t gs(std::size_t i) {
    const std::uint8_t c = at(i + 1);
    const std::uint8_t n = at(i + 2);
    if (c == '(' && n == 'k' && i + 4 < bytes_.size()) {
      // The length counts the bytes after the five-byte header, low byte first, and is cut to the
      // input's end.
      const std::size_t length = at(i + 3) + 256U * at(i + 4);
      const std::size_t end = std::min(i + 5 + length, bytes_.size());
      // Only the command that stores the symbol's data makes an entry; the other QR commands are
      // skipped whole. For "ABC" the length is 6 and the data starts at i + 8, after three
      // parameter bytes.
      if (length > 3 && at(i + 5) == 49 && at(i + 6) == 80) {
        finishPending(i);
        std::u32string text = U"[QR] ";
        for (std::size_t k = i + 8; k < end; ++k) {
          text.push_back(bytes_[k]);
        }
        std::vector<ProjectedRun> runs{ProjectedRun{"C", fromCodePoints(text)}};
        lines_.emplace_back(ProjectedText{i, "C", std::move(runs)});
      }
      return end - i;
    }
    switch (c) {
      case '!':
        // Reads the size byte that EscPosGenerator writes: 16 is wide, 1 is tall, 17 is both.
        state_.wide = n >= 16;
        state_.tall = (n & 15) != 0;
        return 3;
      case 'B':
        state_.reverse = (n & 1) != 0;
        return 3;
      case 'V':
        // These four cut modes carry an extra operand. Cuts leave no entry in the result.
        return n == 65 || n == 66 || n == 97 || n == 98 ? 4 : 3;
      default:
        return 3;
    }
  }

  std::size_t step(std::size_t i) {
    const std::uint8_t d = bytes_[i];
    if (d == escpos::kEsc) {
      return esc(i);
    }
    if (d == escpos::kGs) {
      return gs(i);
    }
    // FS commands are skipped as two bytes, which fits the FS . that setStyles sends after every
    // style.
    if (d == escpos::kFs) {
      return 2;
    }
    if (d == escpos::kLineFeed) {
      finishLine(i);
      return 1;
    }
    if (d >= 32) {
      character(d);
    }
    return 1;
  }

  ByteView bytes_;
  PrintState state_;
  const PrinterCharset* charset_ = &PrinterCharset::cp850();
  std::vector<ProjectedLine> lines_;
  std::vector<ProjectedRun> runs_;
  std::string text_;  // the run being built, UTF-8
  std::optional<std::uint32_t> lineKey_;
  std::optional<std::uint32_t> runKey_;
};

}  // namespace

std::vector<ProjectedLine> EscPosProjection::parse(ByteView bytes) {
  return Parser(bytes).run();
}

std::string projectedText(const ProjectedText& line) {
  std::string out;
  for (const ProjectedRun& run : line.runs) {
    out += run.text;
  }
  return out;
}

}  // namespace pdv
