#pragma once
// The ESC/POS commands of thermal receipt printers, and the printer style the
// printer is in. Setting a style sends only the attributes that changed since
// the last one, so a run of lines in one style costs a single command each.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/bytes.h"
#include "core/printing/printer_charset.h"

namespace pdv::escpos {

inline constexpr std::uint8_t kEsc = 27;
inline constexpr std::uint8_t kGs = 29;
inline constexpr std::uint8_t kFs = 28;
inline constexpr std::uint8_t kLineFeed = 10;

enum class PosAlign : std::uint8_t { left = 0, center = 1, right = 2 };
enum class PosFont : std::uint8_t { a = 0, b = 1 };

// A printer style. Without a font the printer keeps the font it is in.
struct PosStyles {
  PosAlign align = PosAlign::left;
  bool bold = false;
  bool reverse = false;
  int height = 1;  // 1 or 2
  int width = 1;   // 1 or 2
  std::optional<PosFont> font = std::nullopt;

  friend bool operator==(const PosStyles&, const PosStyles&) = default;
};

class EscPosGenerator {
 public:
  explicit EscPosGenerator(const PrinterCharset& charset) : codec_(charset) {}

  CharsetCodec& codec() { return codec_; }
  const CharsetCodec& codec() const { return codec_; }
  // What the printer is taken to be in.
  const PosStyles& current() const { return current_; }

  // ESC @: the printer is back in its default style, font unknown.
  void initialise(Bytes& out);
  // The commands of the attributes that differ from the current style, in
  // the order alignment, bold, reverse, font (when `styles` names one),
  // size; then always FS . (cancel Kanji mode).
  void setStyles(Bytes& out, const PosStyles& styles);
  // One line through the text command: absolute position 0, the style, the
  // text in the bound code page, a line feed.
  void text(Bytes& out, std::string_view text, const PosStyles& styles);
  // The text in the bound code page, nothing else. Control characters print
  // as blanks: texts come from customers and marketplaces, and an ESC or GS
  // in a note must not reach the printer as a command (a cut, a reset, the
  // cash drawer's kick).
  void encoded(Bytes& out, std::string_view text) const;

  // The QR-code commands: module size 5, error correction L, the data
  // stored and the symbol printed.
  static void qrCode(Bytes& out, ByteView data);

 private:
  CharsetCodec codec_;
  PosStyles current_;
};

}  // namespace pdv::escpos
