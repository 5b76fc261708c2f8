#include "core/printing/printer_charset.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "core/printing/printer_model_profile.h"

namespace pdv {
namespace printer_charset_test {
namespace {

// The code point glibc's iconv reads for one byte of a code page, or none
// when it has no character for that byte.
std::optional<char32_t> iconvDecode(const char* codePage, std::uint8_t byte) {
  iconv_t cd = iconv_open("UTF-32LE", codePage);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv has no " << codePage;
    return std::nullopt;
  }
  char in[1] = {static_cast<char>(byte)};
  std::array<unsigned char, 8> out{};
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out.data());
  std::size_t inLeft = 1;
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || out.size() - outLeft != 4) {
    return std::nullopt;
  }
  return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

TEST(PrinterCharset, UpperHalvesAgreeWithIconv) {
  struct Page {
    const PrinterCharset& charset;
    const char* iconvName;
  };
  const Page pages[] = {{PrinterCharset::cp1252(), "CP1252"},
                        {PrinterCharset::cp850(), "IBM850"},
                        {PrinterCharset::cp860(), "IBM860"}};
  for (const Page& page : pages) {
    SCOPED_TRACE(page.iconvName);
    ASSERT_NE(page.charset.high(), nullptr);
    int mapped = 0;
    for (int byte = 128; byte < 256; ++byte) {
      const auto b = static_cast<std::uint8_t>(byte);
      const std::optional<char32_t> expected = iconvDecode(page.iconvName, b);
      const std::int32_t ours = (*page.charset.high())[byte - 128];
      if (!expected) {
        EXPECT_EQ(ours, -1) << "byte " << byte;
        continue;
      }
      ++mapped;
      EXPECT_EQ(ours, static_cast<std::int32_t>(*expected)) << "byte " << byte;
      // Every mapped character goes out as its own byte again.
      EXPECT_EQ(page.charset.encodeCodePoint(*expected), b) << "byte " << byte;
      EXPECT_EQ(page.charset.decodeByte(b), *expected) << "byte " << byte;
    }
    EXPECT_GE(mapped, 123);
  }
}

std::vector<int> ints(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(PrinterCharset, EncodesWithTransliterationAndQuestionMarks) {
  const PrinterCharset& cp1252 = PrinterCharset::cp1252();
  const PrinterCharset& cp850 = PrinterCharset::cp850();
  const PrinterCharset& cp860 = PrinterCharset::cp860();
  const PrinterCharset& ascii = PrinterCharset::ascii();
  struct Case {
    const PrinterCharset& charset;
    std::string text;
    std::vector<int> bytes;
  };
  const Case cases[] = {
      {cp1252, "Salmão", {83, 97, 108, 109, 227, 111}},
      {cp850, "Salmão", {83, 97, 108, 109, 198, 111}},
      {cp860, "Salmão", {83, 97, 108, 109, 132, 111}},
      {ascii, "Salmão", {83, 97, 108, 109, 97, 111}},
      {cp1252, "€", {128}},
      {cp850, "€", {63}},
      {cp860, "€", {63}},
      {ascii, "€", {63}},
      {cp850, "½", {171}},
      {cp860, "½", {171}},
      {cp1252, "½", {189}},
      {ascii, "½", {63}},
      {cp1252, "\u00A0", {160}},
      {cp850, "\u00A0", {255}},
      {ascii, "\u00A0", {32}},
      // Missing from cp860, so transliterated; × and Ç on ASCII.
      {cp860, "Ä×", {65, 120}},
      {ascii, "Ç×", {67, 120}},
      // Outside the basic plane: one character, one byte.
      {cp1252, "a😀b", {97, 63, 98}},
      // Control characters pass; a C1 control has no byte.
      {cp850, "\t\x7F\u0085", {9, 127, 63}},
      // A stray byte of broken UTF-8 is one unknown character.
      {cp850, std::string("a\xC3") + "b", {97, 63, 98}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.charset.id()) + " " + c.text);
    EXPECT_EQ(ints(c.charset.encode(c.text)), c.bytes);
  }
}

TEST(PrinterCharset, DecodesBytes) {
  EXPECT_EQ(PrinterCharset::cp1252().decodeByte(0x81), U'?');
  EXPECT_EQ(PrinterCharset::cp1252().decode(Bytes{0x80, 0x41}), "€A");
  EXPECT_EQ(PrinterCharset::cp850().decodeByte(0xC6), U'ã');
  EXPECT_EQ(PrinterCharset::ascii().decodeByte(0xE3), U'ã');
  EXPECT_EQ(PrinterCharset::cp860().decode(Bytes{83, 97, 108, 109, 132, 111}), "Salmão");
}

TEST(PrinterCharset, ResolvesIdsAndTables) {
  EXPECT_EQ(PrinterCharset::fromId("cp1252"), PrinterCharset::cp1252());
  EXPECT_EQ(PrinterCharset::fromId("cp860"), PrinterCharset::cp860());
  EXPECT_EQ(PrinterCharset::fromId("ascii"), PrinterCharset::ascii());
  for (const std::optional<std::string_view> other :
       {std::optional<std::string_view>("cp850"), std::optional<std::string_view>("latin1"),
        std::optional<std::string_view>("CP1252"), std::optional<std::string_view>()}) {
    EXPECT_EQ(PrinterCharset::fromId(other), PrinterCharset::cp850()) << other.value_or("none");
  }
  EXPECT_EQ(PrinterCharset::forTable(16), &PrinterCharset::cp1252());
  EXPECT_EQ(PrinterCharset::forTable(2), &PrinterCharset::cp850());
  EXPECT_EQ(PrinterCharset::forTable(3), &PrinterCharset::cp860());
  EXPECT_EQ(PrinterCharset::forTable(0), nullptr);
  EXPECT_TRUE(PrinterCharset::ascii().select().empty());
  EXPECT_EQ(ints(PrinterCharset::cp860().select()), (std::vector<int>{27, 116, 3}));
}

TEST(PrinterModelProfiles, ListAndLookUp) {
  const auto profiles = printerModelProfiles();
  ASSERT_EQ(profiles.size(), 10U);
  EXPECT_EQ(profiles.front().id, "generic-80");
  EXPECT_EQ(profiles.back().id, "cis-pr1800");
  const PrinterModelProfile* generic58 = printerModelById("generic-58");
  ASSERT_NE(generic58, nullptr);
  EXPECT_EQ(generic58->paperWidthMm, 58);
  EXPECT_EQ(generic58->columns, 32);
  ASSERT_NE(printerModelById(kDefaultBluetoothPrinterModel), nullptr);
  EXPECT_EQ(printerModelById("epson-tm-t20")->columns, 48);
  EXPECT_EQ(printerModelById("nope"), nullptr);
}

}  // namespace
}  // namespace printer_charset_test
}  // namespace pdv
