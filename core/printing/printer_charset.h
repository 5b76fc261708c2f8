#pragma once
// The code pages a thermal printer prints with. Cheap printers disagree on
// which page carries the Portuguese accents, so every printer record names
// one by id and all printed text goes through it: characters the page has
// become its bytes, Latin-1 letters it lacks fall back to a plain ASCII
// letter, anything else prints as "?".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace pdv {

class PrinterCharset {
 public:
  // For byte 0x80 + i the code point the printer prints, -1 where the byte
  // prints nothing usable.
  using HighTable = std::array<std::int32_t, 128>;

  static const PrinterCharset& cp1252();
  static const PrinterCharset& cp860();
  static const PrinterCharset& cp850();
  // 7-bit text only: no code page is selected and no byte above 127 is sent.
  static const PrinterCharset& ascii();

  // How every stored charset id is read: "cp1252", "cp860" and "ascii" are
  // those pages; anything else, nothing included, is cp850.
  static const PrinterCharset& fromId(std::optional<std::string_view> id);
  // The first of cp850, cp1252, cp860 selected by ESC t n, or none.
  static const PrinterCharset* forTable(int n);

  std::string_view id() const { return id_; }
  // The number sent with ESC t; none for ASCII.
  std::optional<int> table() const { return table_; }
  const HighTable* high() const { return high_; }

  // ESC t n, or nothing for ASCII.
  Bytes select() const;

  // One byte per code point of the UTF-8 text (invalid UTF-8 bytes count as
  // one unknown character each).
  Bytes encode(std::string_view text) const;
  void encodeInto(std::string_view text, Bytes& out) const;
  std::uint8_t encodeCodePoint(char32_t cp) const;

  // One character per byte, as UTF-8.
  std::string decode(ByteView bytes) const;
  char32_t decodeByte(std::uint8_t byte) const;

  friend bool operator==(const PrinterCharset& a, const PrinterCharset& b) { return &a == &b; }

  PrinterCharset(const PrinterCharset&) = delete;
  PrinterCharset& operator=(const PrinterCharset&) = delete;

 private:
  PrinterCharset(std::string_view id, std::optional<int> table, const HighTable* high);

  std::string_view id_;
  std::optional<int> table_;
  const HighTable* high_;
  // Reverse index of the upper half for code points below 256 (-1: none);
  // the few above U+00FF a page carries are looked up in `wide_`.
  std::array<std::int16_t, 256> latin_{};
  std::array<std::pair<char32_t, std::uint8_t>, 128> wide_{};
  std::size_t wideCount_ = 0;
};

// The ASCII letter printed for U+00A0 + i when a page lacks that character.
std::string_view latin1Transliteration();

// A text codec bound to one code page, which its owner may switch while
// writing (the code-page test sheet does).
class CharsetCodec {
 public:
  explicit CharsetCodec(const PrinterCharset& charset) : charset_(&charset) {}

  const PrinterCharset& charset() const { return *charset_; }
  void setCharset(const PrinterCharset& charset) { charset_ = &charset; }

  void encodeInto(std::string_view text, Bytes& out) const { charset_->encodeInto(text, out); }
  std::string decode(ByteView bytes) const { return charset_->decode(bytes); }

 private:
  const PrinterCharset* charset_;
};

}  // namespace pdv
