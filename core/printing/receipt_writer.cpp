/*
 * Turns receipt texts into ESC/POS bytes, appended in order to one buffer. Texts are made Latin-1,
 * wrapped or set in columns for the width their style allows, then written by emit or rawLine,
 * which add the margin, style and encoding; tagged notes build their first line from smaller
 * pieces. Widths and printed fonts derive from the same style and compact flag, so lineWidth and
 * posStyles must stay in step. Call reset before the first text, so that the printer's code page
 * matches the one used for encoding.
 */
#include "core/printing/receipt_writer.h"

#include <algorithm>

#include "core/printing/receipt_text.h"
#include "core/utils/text_utils.h"

namespace pdv {

using escpos::PosAlign;
using escpos::PosFont;
using escpos::PosStyles;

namespace {

constexpr int kMaxLeftMargin = 4;
constexpr int kNoteGapDots = 8;
// Below this many columns after a big tag the note text goes under it.
constexpr int kMinTextBesideTag = 12;
// The QR data length plus the three bytes before it must fit in two bytes.
constexpr std::size_t kMaxQrData = 0xFFFF - 3;

// The signed result lets callers subtract a length from a width and get a negative number for a
// text that is too long, not a huge unsigned one.
int len(std::string_view text) {
  return static_cast<int>(ReceiptText::length(text));
}

std::string padRight(std::string text, int width) {
  const int missing = width - len(text);
  if (missing > 0) {
    text.append(static_cast<std::size_t>(missing), ' ');
  }
  return text;
}

std::string withoutTrailingSpaces(std::string text) {
  const std::size_t end = text.find_last_not_of(' ');
  // A text of spaces alone has no last character to keep, so it is erased from position 0.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

// A change left unset keeps the current value; tall and small always carry over.
ReceiptStyle ReceiptStyle::copyWith(Changes changes) const {
  ReceiptStyle out = *this;
  out.bold = changes.bold.value_or(bold);
  out.wide = changes.wide.value_or(wide);
  return out;
}

ReceiptWriter::ReceiptWriter(const PrinterCharset& charset, const Profile& profile)
    : generator_(charset),
      cols_(profile.cols),
      compact_(profile.compact),
      dotLeaders_(profile.dotLeaders),
      leftMargin_(std::clamp(profile.leftMargin, 0, kMaxLeftMargin)) {}

ReceiptWriter ReceiptWriter::forProfile(const PrinterCharset& charset, Profile profile) {
  return ReceiptWriter(charset, profile);
}

ReceiptStyle ReceiptWriter::sized(BlockSize size, bool bold) {
  switch (size) {
    case BlockSize::compact:
      return {.bold = bold, .small = true};
    case BlockSize::tall:
      return {.bold = bold, .tall = true};
    case BlockSize::large:
      return {.bold = bold, .tall = true, .wide = true};
    case BlockSize::normal:
      break;
  }
  return {.bold = bold};
}

// Font B fits four characters where font A fits three, rounded down: 48 columns with a margin of 2
// leave 46, which gives 61 in font B. The margin comes off before scaling because it is written in
// font A.
int ReceiptWriter::unhalvedWidth(const ReceiptStyle& style) const {
  const int w = cols_ - leftMargin_;
  return style.small || compact_ ? 4 * w / 3 : w;
}

// Halving comes last and rounds down: 32 columns without margin hold 42 small characters, or 21
// when also wide.
int ReceiptWriter::lineWidth(const ReceiptStyle& style) const {
  const int w = unhalvedWidth(style);
  return style.wide ? w / 2 : w;
}

int ReceiptWriter::ruleWidth() const {
  const int w = cols_ - leftMargin_;
  return compact_ ? 4 * w / 3 : w;
}

// The font condition is the one in unhalvedWidth; if they differed, a line would be wrapped for
// one font and printed in the other.
PosStyles ReceiptWriter::posStyles(const ReceiptStyle& style, PosAlign align, bool reverse) const {
  return PosStyles{
      .align = align,
      .bold = style.bold,
      .reverse = reverse,
      .height = style.tall ? 2 : 1,
      .width = style.wide ? 2 : 1,
      .font = style.small || compact_ ? PosFont::b : PosFont::a,
  };
}

void ReceiptWriter::toDefaultStyle() {
  generator_.setStyles(bytes_, PosStyles{});
}

void ReceiptWriter::encodedSpaces(int count) {
  if (count > 0) {
    generator_.encoded(bytes_, std::string(static_cast<std::size_t>(count), ' '));
  }
}

// Initialising puts the printer back to its default settings, so the code page has to be selected
// after it.
void ReceiptWriter::reset() {
  generator_.initialise(bytes_);
  raw(charset().select());
}

// The codec and the printer switch together, as bytes encoded for one page print as wrong
// characters under another. Bytes already written keep their old encoding.
void ReceiptWriter::selectCharset(const PrinterCharset& charset) {
  generator_.codec().setCharset(charset);
  raw(charset.select());
}

// Fixing font A at normal size keeps the left edge in the same place for small, wide and plain
// lines. Callers set the line's own style afterwards.
void ReceiptWriter::margin() {
  if (leftMargin_ <= 0) {
    return;
  }
  generator_.setStyles(bytes_, PosStyles{.font = PosFont::a});
  encodedSpaces(leftMargin_);
}

void ReceiptWriter::emit(std::string_view text, const ReceiptStyle& style, PosAlign align,
                         bool reverse) {
  // Without a margin the printer can align the line itself. With one, its alignment would move the
  // margin spaces too, so the code below pads the text and sends it left-aligned.
  if (leftMargin_ == 0) {
    generator_.text(bytes_, text, posStyles(style, align, reverse));
    return;
  }
  const int w = lineWidth(style);
  std::string placed(text);
  if (align == PosAlign::right) {
    const int missing = w - len(placed);
    if (missing > 0) {
      placed.insert(0, static_cast<std::size_t>(missing), ' ');
    }
  } else if (align == PosAlign::center) {
    // The blanks after a centred text have no visible effect once the line is left-aligned, so
    // they are not sent.
    placed = withoutTrailingSpaces(ReceiptText::center(placed, w));
  }
  margin();
  generator_.setStyles(bytes_, posStyles(style, PosAlign::left, reverse));
  generator_.encoded(bytes_, placed);
  bytes_.push_back(escpos::kLineFeed);
  toDefaultStyle();
}

void ReceiptWriter::rawLine(std::string_view text, const ReceiptStyle& style, bool reverse) {
  margin();
  generator_.setStyles(bytes_, posStyles(style));
  // Reverse is switched on after the margin and off before the line feed, so the margin stays
  // white.
  if (reverse) {
    raw(Bytes{escpos::kGs, 'B', 1});
  }
  generator_.encoded(bytes_, text);
  if (reverse) {
    raw(Bytes{escpos::kGs, 'B', 0});
  }
  bytes_.push_back(escpos::kLineFeed);
  toDefaultStyle();
}

void ReceiptWriter::line(std::string_view text, const LineOptions& options) {
  // Conversion precedes wrapping so that each counted character is one printed column.
  const std::string safe = ReceiptText::latin1Safe(text);
  for (const std::string& piece :
       ReceiptText::wrap(safe, lineWidth(options.style), options.indent)) {
    emit(piece, options.style, options.align);
  }
}

void ReceiptWriter::row(std::string_view left, std::string_view right, const RowOptions& options) {
  const bool leaders = options.money && dotLeaders_ && !options.style.wide;
  const std::vector<std::string> lines =
      ReceiptText::row(ReceiptText::latin1Safe(left), ReceiptText::latin1Safe(right),
                       lineWidth(options.style), {.indent = options.indent, .leaders = leaders});
  for (const std::string& text : lines) {
    emit(text, options.style);
  }
}

// The - 1 is the last column that ReceiptText::row leaves blank. On 32 columns a wide row has 16 /
// 1 - 1 = 15 usable characters: "TOTAL" and "R$ 50,00" need 5 + 1 + 8 = 14 and stay wide, while an
// 11-character left text needs 20 and loses double width.
ReceiptStyle ReceiptWriter::fitted(std::string_view left, std::string_view right,
                                   const ReceiptStyle& style) const {
  if (style.wide && len(left) + 1 + len(right) > unhalvedWidth(style) / 2 - 1) {
    return style.copyWith({.wide = false});
  }
  return style;
}

void ReceiptWriter::fitRow(std::string_view left, std::string_view right, const ReceiptStyle& style,
                           const FitOptions& options) {
  row(left, right,
      {.indent = options.indent, .money = options.money, .style = fitted(left, right, style)});
}

void ReceiptWriter::reverseFitRow(std::string_view left, std::string_view right,
                                  const ReceiptStyle& style) {
  const ReceiptStyle used = fitted(left, right, style);
  const int w = lineWidth(used);
  for (const std::string& text :
       ReceiptText::row(ReceiptText::latin1Safe(left), ReceiptText::latin1Safe(right), w)) {
    // The row ends one column short of the width and its last lines may be shorter still; padding
    // extends the black background to the full width.
    emit(padRight(text, w), used, PosAlign::left, true);
  }
}

void ReceiptWriter::reverseBar(std::string_view text, const ReceiptStyle& style) {
  const int w = lineWidth(style);
  for (const std::string& piece : ReceiptText::wrap(ReceiptText::latin1Safe(text), w)) {
    // An odd remainder goes to the right: a 3-character piece on 32 columns gets 14 spaces before
    // it and 15 after.
    const int free = w - len(piece);
    std::string bar(static_cast<std::size_t>(std::max(free / 2, 0)), ' ');
    bar += piece;
    emit(padRight(std::move(bar), w), style, PosAlign::left, true);
  }
}

// There is at least one line, even for a blank text: the label alone. The label also stands alone
// when the first word does not fit beside it. Only the text is made Latin-1 here, so the label
// must arrive converted.
std::vector<std::string> ReceiptWriter::hanging(std::string_view label, std::string_view text,
                                                int width, int indent) const {
  ReceiptText::Continued laid =
      ReceiptText::wrapAfter(ReceiptText::latin1Safe(text), width, indent + len(label));
  std::vector<std::string> lines;
  lines.reserve(laid.rest.size() + 1);
  std::string first(static_cast<std::size_t>(std::max(indent, 0)), ' ');
  first += label;
  first += laid.first;
  lines.push_back(std::move(first));
  for (std::string& rest : laid.rest) {
    lines.push_back(std::move(rest));
  }
  return lines;
}

void ReceiptWriter::note(std::string_view label, std::string_view text, BlockHighlight highlight,
                         const ReceiptStyle& style, int indent) {
  const std::string safeLabel = ReceiptText::latin1Safe(label);
  const ReceiptStyle boldStyle = style.copyWith({.bold = true});
  // This form returns before the gap below because taggedNote writes its own gaps; bigTag writes
  // none, so they are added around it.
  if (highlight == BlockHighlight::smallTag) {
    taggedNote(safeLabel, text, boldStyle, indent);
    return;
  }
  gap(kNoteGapDots);
  if (highlight == BlockHighlight::tag) {
    bigTag(safeLabel, text, boldStyle, indent);
    gap(kNoteGapDots);
    return;
  }
  // The other forms are the label and the hanging text as raw lines.
  const ReceiptStyle& lineStyle = highlight == BlockHighlight::none ? style : boldStyle;
  const int w = lineWidth(lineStyle);
  const bool framed = highlight == BlockHighlight::frame;
  const bool reversed = highlight == BlockHighlight::reverseBar;
  // The separator is added after the conversion, since latin1Safe would turn the guillemet into a
  // quotation mark.
  const std::string lead = safeLabel + (highlight == BlockHighlight::marker ? " \u00BB " : ": ");
  if (framed) {
    heavyRule();
  }
  for (const std::string& noteLine : hanging(lead, text, w, indent)) {
    // Padding makes the black bar equally long on every line of the note.
    rawLine(reversed ? padRight(noteLine, w) : noteLine, lineStyle, reversed);
  }
  if (framed) {
    heavyRule();
  }
  gap(kNoteGapDots);
}

void ReceiptWriter::taggedNote(std::string_view label, std::string_view text,
                               const ReceiptStyle& style, int indent) {
  const std::string tag = " " + ReceiptText::latin1Safe(label) + " ";
  const int w = lineWidth(style);
  // The used columns are the indent, the tag with its two inner spaces and one space after it:
  // "OBS" at indent 2 takes 2 + 5 + 1 = 8.
  const ReceiptText::Continued laid =
      ReceiptText::wrapAfter(ReceiptText::latin1Safe(text), w, indent + len(tag) + 1);
  gap(kNoteGapDots);
  margin();
  generator_.setStyles(bytes_, posStyles(style));
  // The indent is written in the note's own style, so it takes the columns counted above, and
  // before reverse is on, so it stays white.
  encodedSpaces(indent);
  raw(Bytes{escpos::kGs, 'B', 1});
  generator_.encoded(bytes_, tag);
  raw(Bytes{escpos::kGs, 'B', 0});
  if (!laid.first.empty()) {
    generator_.encoded(bytes_, " " + laid.first);
  }
  bytes_.push_back(escpos::kLineFeed);
  toDefaultStyle();
  for (const std::string& rest : laid.rest) {
    emit(rest, style);
  }
  gap(kNoteGapDots);
}

void ReceiptWriter::bigTag(std::string_view label, std::string_view text, const ReceiptStyle& style,
                           int indent) {
  const std::string tag = " " + std::string(label) + " ";
  // Leading spaces would survive wrapping and shift the text, so they go first and the indent
  // alone sets its position.
  const std::string body(trimUnicodeSpace(ReceiptText::latin1Safe(text)));
  const int w = lineWidth(style);
  // The tag is double width in font A (font B when compact), measured in the
  // line's own characters.
  const int tagLength = len(tag);
  // In small text a double-width font A tag takes 8/3 columns per character, rounded up so the
  // text cannot be laid out too long: a 5-character tag counts as 14, against 10 when tag and text
  // share a font.
  const int c = style.small && !compact_ ? (8 * tagLength + 2) / 3 : 2 * tagLength;
  margin();
  generator_.setStyles(bytes_, posStyles(style));
  encodedSpaces(indent);
  generator_.setStyles(bytes_, posStyles({.bold = true, .tall = true, .wide = true}));
  raw(Bytes{escpos::kGs, 'B', 1});
  generator_.encoded(bytes_, tag);
  raw(Bytes{escpos::kGs, 'B', 0});
  generator_.setStyles(bytes_, posStyles(style));
  const int used = indent + c + 1;
  // On 32 columns a 12-character tag at indent 0 uses 25, leaving 7, so the text goes below; a
  // 5-character tag uses 11, leaving 21, so it goes beside.
  if (w - used >= kMinTextBesideTag) {
    const ReceiptText::Continued laid = ReceiptText::wrapAfter(body, w, used);
    if (!laid.first.empty()) {
      generator_.encoded(bytes_, " " + laid.first);
    }
    bytes_.push_back(escpos::kLineFeed);
    toDefaultStyle();
    for (const std::string& rest : laid.rest) {
      rawLine(rest, style);
    }
    return;
  }
  bytes_.push_back(escpos::kLineFeed);
  toDefaultStyle();
  // wrap applies its indent to later lines only and keeps the leading spaces of the first, so the
  // first line's indent is put into the text.
  const std::string indented =
      std::string(static_cast<std::size_t>(std::max(indent, 0)), ' ') + body;
  for (const std::string& piece : ReceiptText::wrap(indented, w, indent)) {
    rawLine(piece, style);
  }
}

void ReceiptWriter::qr(std::string_view data) {
  const std::string safe = ReceiptText::latin1Safe(data);
  Bytes latin1;
  latin1.reserve(safe.size());
  // After latin1Safe each code point is at most 0xFF, so the cast loses nothing. The bytes bypass
  // the code page, which therefore cannot alter the QR content.
  for (const char32_t cp : toCodePoints(safe)) {
    latin1.push_back(static_cast<std::uint8_t>(cp));
  }
  // The limit is checked on the Latin-1 bytes, as accented letters take two bytes in UTF-8 but one
  // here.
  if (latin1.size() > kMaxQrData) {
    return;
  }
  generator_.setStyles(bytes_, PosStyles{.align = PosAlign::center});
  escpos::EscPosGenerator::qrCode(bytes_, latin1);
  toDefaultStyle();
}

void ReceiptWriter::heavyRule() {
  // The plain style prints in font B only when the writer is compact, the same condition ruleWidth
  // uses, so the rule fills the line.
  emit(std::string(static_cast<std::size_t>(std::max(ruleWidth(), 0)), '='), {});
}

void ReceiptWriter::lightRule() {
  emit(std::string(static_cast<std::size_t>(std::max(ruleWidth(), 0)), '-'), {});
}

void ReceiptWriter::feed(int lines) {
  // The count travels in one byte; without this check 256 would be cast to 0.
  if (lines < 0 || lines > 255) {
    return;
  }
  raw(Bytes{escpos::kEsc, 'd', static_cast<std::uint8_t>(lines)});
}

void ReceiptWriter::gap(int dots) {
  if (dots < 0 || dots > 255) {
    return;
  }
  raw(Bytes{escpos::kEsc, 'J', static_cast<std::uint8_t>(dots)});
}

}  // namespace pdv
