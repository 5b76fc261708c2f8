#pragma once
// A readable, lossless dump of ESC/POS bytes for golden files: one line per
// printed line (ending with LF), commands by name with their parameters,
// printable text quoted with other bytes as \xNN. Any change of a byte
// changes the dump.

#include <cstdint>
#include <string>

#include "base/bytes.h"

namespace pdv::test {

inline std::string escposDump(ByteView bytes) {
  std::string out;
  const auto hex = [](std::uint8_t b) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[b >> 4], kDigits[b & 15]};
  };
  const auto token = [&out](const std::string& text) {
    if (!out.empty() && out.back() != '\n') {
      out += ' ';
    }
    out += text;
  };
  const auto quoted = [&](std::size_t from, std::size_t to) {
    std::string text = "\"";
    for (std::size_t k = from; k < to; ++k) {
      const std::uint8_t b = bytes[k];
      if (b == '"' || b == '\\') {
        text += '\\';
        text += static_cast<char>(b);
      } else if (b >= 0x20 && b < 0x7F) {
        text += static_cast<char>(b);
      } else {
        text += "\\x" + hex(b);
      }
    }
    token(text + "\"");
  };
  // Name and the number of parameter bytes after the two command bytes.
  const auto command = [&](std::size_t i, const char* name, std::size_t params) {
    if (i + 2 + params > bytes.size()) {
      return std::size_t{0};
    }
    std::string text = name;
    for (std::size_t k = 0; k < params; ++k) {
      text += " " + std::to_string(bytes[i + 2 + k]);
    }
    token(text);
    return 2 + params;
  };
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    const std::uint8_t c = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    std::size_t used = 0;
    if (b == 27) {
      switch (c) {
        case '@':
          used = command(i, "ESC @", 0);
          break;
        case 't':
          used = command(i, "ESC t", 1);
          break;
        case '$':
          used = command(i, "ESC $", 2);
          break;
        case 'a':
          used = command(i, "ESC a", 1);
          break;
        case 'E':
          used = command(i, "ESC E", 1);
          break;
        case 'M':
          used = command(i, "ESC M", 1);
          break;
        case 'J':
          used = command(i, "ESC J", 1);
          break;
        case 'd':
          used = command(i, "ESC d", 1);
          break;
        default:
          break;
      }
    } else if (b == 29) {
      if (c == '(' && i + 7 < bytes.size() && bytes[i + 2] == 'k') {
        const std::size_t length = bytes[i + 3] + 256U * bytes[i + 4];
        if (length >= 3 && i + 5 + length <= bytes.size()) {
          used = command(i, "GS ( k", 6);
          if (length > 3) {
            quoted(i + 8, i + 5 + length);
          }
          used = 5 + length;
        }
      } else if (c == '!') {
        used = command(i, "GS !", 1);
      } else if (c == 'B') {
        used = command(i, "GS B", 1);
      }
    } else if (b == 28 && c == '.') {
      used = command(i, "FS .", 0);
    } else if (b == 10) {
      token("LF");
      out += '\n';
      used = 1;
    } else if (b >= 0x20) {
      std::size_t end = i;
      while (end < bytes.size() && bytes[end] >= 0x20) {
        ++end;
      }
      quoted(i, end);
      used = end - i;
    }
    if (used == 0) {
      token("0x" + hex(b));
      used = 1;
    }
    i += used;
  }
  if (!out.empty() && out.back() != '\n') {
    out += '\n';
  }
  return out;
}

}  // namespace pdv::test
