#include "base/encoding/base64.h"

#include <array>
#include <cstdint>

namespace pdv {

namespace {

constexpr std::string_view kStandard =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlSafe =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr std::int8_t kInvalid = -1;

using DecodeTable = std::array<std::int8_t, 256>;

constexpr DecodeTable makeDecodeTable(std::string_view alphabet) {
  DecodeTable table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
  }
  return table;
}

constexpr DecodeTable kStandardTable = makeDecodeTable(kStandard);
constexpr DecodeTable kUrlSafeTable = makeDecodeTable(kUrlSafe);

std::string encode(ByteView data, std::string_view alphabet, bool pad) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{data[i]} << 16) | (std::uint32_t{data[i + 1]} << 8) |
                            std::uint32_t{data[i + 2]};
    out.push_back(alphabet[(n >> 18) & 0x3f]);
    out.push_back(alphabet[(n >> 12) & 0x3f]);
    out.push_back(alphabet[(n >> 6) & 0x3f]);
    out.push_back(alphabet[n & 0x3f]);
  }
  const std::size_t rest = data.size() - i;
  if (rest == 0) {
    return out;
  }
  std::uint32_t n = std::uint32_t{data[i]} << 16;
  if (rest == 2) {
    n |= std::uint32_t{data[i + 1]} << 8;
  }
  out.push_back(alphabet[(n >> 18) & 0x3f]);
  out.push_back(alphabet[(n >> 12) & 0x3f]);
  if (rest == 2) {
    out.push_back(alphabet[(n >> 6) & 0x3f]);
  }
  if (pad) {
    out.append(3 - rest, '=');
  }
  return out;
}

std::optional<Bytes> decode(std::string_view text, const DecodeTable& table) {
  // Padding, if present, must complete the last group of four.
  std::size_t padding = 0;
  while (padding < text.size() && padding < 2 && text[text.size() - 1 - padding] == '=') {
    ++padding;
  }
  if (padding > 0 && text.size() % 4 != 0) {
    return std::nullopt;
  }
  const std::string_view body = text.substr(0, text.size() - padding);
  const std::size_t tail = body.size() % 4;
  if (tail == 1 || (padding > 0 && padding != 4 - tail)) {
    return std::nullopt;
  }

  Bytes out;
  out.reserve(body.size() / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (const char c : body) {
    const std::int8_t value = table[static_cast<unsigned char>(c)];
    if (value == kInvalid) {
      return std::nullopt;
    }
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> bitCount) & 0xff));
      bits &= (1u << bitCount) - 1;
    }
  }
  // The final character's unused low bits must be zero.
  if (bits != 0) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::string base64Encode(ByteView data) {
  return encode(data, kStandard, true);
}

std::optional<Bytes> base64Decode(std::string_view text) {
  return decode(text, kStandardTable);
}

std::string base64UrlEncode(ByteView data) {
  return encode(data, kUrlSafe, false);
}

std::optional<Bytes> base64UrlDecode(std::string_view text) {
  return decode(text, kUrlSafeTable);
}

}  // namespace pdv
