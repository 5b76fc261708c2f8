/*
 * Writes ESC/POS commands to the end of a caller's buffer while remembering the style the printer
 * should be in. The style methods send differences against that memory, so initialise has to come
 * first in a job and every style change has to go through setStyles; bytes written past it would
 * make later differences wrong.
 */
#include "core/printing/escpos_generator.h"

#include <initializer_list>

namespace pdv::escpos {

namespace {

void append(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
  out.insert(out.end(), bytes);
}

std::uint8_t flag(bool on) {
  return on ? 1 : 0;
}

// Width goes in the high four bits and height in the low four, each less one: double width alone
// is 16, double both is 17.
std::uint8_t sizeByte(const PosStyles& styles) {
  return static_cast<std::uint8_t>((styles.width - 1) * 16 + (styles.height - 1));
}

}  // namespace

void EscPosGenerator::initialise(Bytes& out) {
  append(out, {kEsc, '@'});
  // The memory is reset together with the printer. Otherwise a style equal to the old one would be
  // skipped although the printer had dropped it.
  current_ = PosStyles{};
}

void EscPosGenerator::setStyles(Bytes& out, const PosStyles& styles) {
  if (styles.align != current_.align) {
    append(out, {kEsc, 'a', static_cast<std::uint8_t>('0' + static_cast<int>(styles.align))});
    current_.align = styles.align;
  }
  if (styles.bold != current_.bold) {
    append(out, {kEsc, 'E', flag(styles.bold)});
    current_.bold = styles.bold;
  }
  if (styles.reverse != current_.reverse) {
    append(out, {kGs, 'B', flag(styles.reverse)});
    current_.reverse = styles.reverse;
  }
  // A style without a font neither sends a command nor clears the remembered font.
  if (styles.font && styles.font != current_.font) {
    append(out, {kEsc, 'M', flag(*styles.font == PosFont::b)});
    current_.font = styles.font;
  }
  if (styles.height != current_.height || styles.width != current_.width) {
    append(out, {kGs, '!', sizeByte(styles)});
    current_.height = styles.height;
    current_.width = styles.width;
  }
  append(out, {kFs, '.'});
}

void EscPosGenerator::encoded(Bytes& out, std::string_view text) const {
  const std::size_t start = out.size();
  codec_.encodeInto(text, out);
  // Only the bytes just added are blanked, since those before start may be real commands.
  for (auto it = out.begin() + static_cast<std::ptrdiff_t>(start); it != out.end(); ++it) {
    if (*it < 0x20 || *it == 0x7F) {
      *it = ' ';
    }
  }
}

void EscPosGenerator::text(Bytes& out, std::string_view text, const PosStyles& styles) {
  append(out, {kEsc, '$', 0, 0});
  setStyles(out, styles);
  encoded(out, text);
  out.push_back(kLineFeed);
}

void EscPosGenerator::qrCode(Bytes& out, ByteView data) {
  // The stored data's length counts the three bytes cn fn m before it and is
  // sent in two bytes, low first.
  const std::size_t stored = data.size() + 3;
  // For 300 data bytes stored is 303, sent as low 47 and high 1. Two bytes hold at most 65535,
  // which limits the data to 65532 bytes.
  const auto low = static_cast<std::uint8_t>(stored & 0xFF);
  const auto high = static_cast<std::uint8_t>((stored >> 8) & 0xFF);
  append(out, {kGs, '(', 'k', 3, 0, 49, 67, 5});
  append(out, {kGs, '(', 'k', 3, 0, 49, 69, 48});
  append(out, {kGs, '(', 'k', low, high, 49, 80, 48});
  out.insert(out.end(), data.begin(), data.end());
  append(out, {kGs, '(', 'k', 3, 0, 49, 81, 48});
}

}  // namespace pdv::escpos
