/*
 * Checks the masks for documents, phones, postal codes and dates, both as plain text functions and
 * as formatters that run on each edit of a field. The text tests compare whole strings. The
 * formatter tests share expectEdits, which feeds one edited value per row and compares text and
 * caret, because inserted separators and dropped characters shift the caret.
 */
#include "pdv/input/input_masks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pdv {
namespace input_masks_test {
namespace {

TEST(InputMasks, FormatsDocumentsPhonesAndDigits) {
  // The mask is chosen by content: up to 11 digits take the CPF form, while a twelfth character or
  // a letter selects the CNPJ form. Input is cut at 14 characters, so the final 5 of the 15-digit
  // row is lost.
  const std::pair<const char*, const char*> documents[] = {
      {"12345678901", "123.456.789-01"},
      {"12345678000195", "12.345.678/0001-95"},
      {"1234", "123.4"},
      {"123", "123"},
      {"", ""},
      {"123456789012", "12.345.678/9012"},  // 12 characters switch to the CNPJ mask
      {"123456789012345", "12.345.678/9012-34"},
      // A CNPJ of the new form: letters among its first twelve.
      {"12ABC34501DE35", "12.ABC.345/01DE-35"},
      {"12abc34501de35", "12.ABC.345/01DE-35"},
      {"12A", "12.A"},  // a letter makes it a CNPJ at once
  };
  for (const auto& [digits, shown] : documents) {
    EXPECT_EQ(InputMasks::formatDocument(digits), shown) << digits;
  }

  // A leading 55 is dropped only when the length shows it is a country code: 551187654321 has 12
  // digits and loses it, while 55119876 has 8 and reads 55 as the area code.
  const std::pair<const char*, const char*> phones[] = {
      {"5511987654321", "(11) 98765-4321"},  // 13 digits: the country code goes
      {"551187654321", "(11) 87654-321"},    // 12 digits too
      {"+55 (11) 98765-4321", "(11) 98765-4321"},
      {"1187654321", "(11) 87654-321"},     // ten digits fill from the left
      {"119876543210", "(11) 98765-4321"},  // more than 11 national digits are cut
      {"55119876", "(55) 11987-6"},         // a short number keeps its 55
      {"119", "(11) 9"},
      {"1", "(1"},
      {"abc", ""},
  };
  for (const auto& [text, shown] : phones) {
    EXPECT_EQ(InputMasks::formatPhone(text), shown) << text;
  }

  EXPECT_EQ(InputMasks::digitsOnly("CEP 01310-100"), std::optional<std::string>("01310100"));
  EXPECT_EQ(InputMasks::digitsOnly("sem números"), std::nullopt);
  EXPECT_EQ(InputMasks::digitsOnly(""), std::nullopt);
  EXPECT_EQ(InputMasks::digitsOnly("١٢٣"), std::nullopt);  // only ASCII digits count
}

TEST(InputMasks, PatternFillingStopsAtTheShorterOfValueAndPattern) {
  // Each # takes one character of the value, and a literal is written only while a character is
  // still waiting. So 12 gets no dot, 1 gets the opening bracket but not the closing one, and the
  // 5 of 12345 has no place left.
  EXPECT_EQ(InputMasks::applyPattern("12345", "##.##"), "12.34");
  EXPECT_EQ(InputMasks::applyPattern("12", "##.##"), "12");
  EXPECT_EQ(InputMasks::applyPattern("", "(##)"), "");
  EXPECT_EQ(InputMasks::applyPattern("1", "(##)"), "(1");
  EXPECT_EQ(InputMasks::applyPattern("ção", "#-#-#"), "ç-ã-o");  // whole characters
}

// One edit and its expected result; the three numbers in a row's braces are text, selection base
// and selection extent.
struct EditCase {
  const char* what;
  TextEditingValue edited;
  TextEditingValue shown;
};

void expectEdits(const TextInputFormatter& formatter, const std::vector<EditCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The old value is empty in each row, so the result is expected to follow from the edited
    // value alone.
    const TextEditingValue out = formatter.formatEditUpdate(TextEditingValue{}, c.edited);
    EXPECT_EQ(out.text, c.shown.text);
    EXPECT_EQ(out.selectionBase, c.shown.selectionBase);
    // Compared with the expected base on purpose: the result must be a collapsed caret, so the
    // extent written in a row's expected value is not checked.
    EXPECT_EQ(out.selectionExtent, c.shown.selectionBase);
  }
}

TEST(InputMasks, PhoneFormatterKeepsTheCaretBehindTheSameDigit) {
  // The caret is placed by counting the digits before it. In (11) 598765-432 with the caret at 6,
  // three digits precede it, and the third digit of (11) 59876-5432 also ends at 6. Digits of a
  // dropped country code do not count, so a caret at 1 in 5511987654321 goes to 0 and one at 3
  // goes behind the first 1, at 2.
  expectEdits(
      InputMasks::phone(),
      {
          {"typing at the end", {"(11) 9876", 9, 9}, {"(11) 9876", 9, 9}},
          {"typing the digit that opens the dash",
           {"(11) 987654", 11, 11},
           {"(11) 98765-4", 12, 12}},
          {"a digit typed in the middle", {"(11) 98765-4321", 15, 15}, {"(11) 98765-4321", 15, 15}},
          {"a digit inserted after the area code",
           {"(11) 598765-432", 6, 6},
           {"(11) 59876-5432", 6, 6}},
          {"a digit inserted inside the area code", {"(151) 9876", 3, 3}, {"(15) 19876", 3, 3}},
          {"deleting a separator's neighbour", {"(11) 9876-432", 9, 9}, {"(11) 98764-32", 9, 9}},
          {"a pasted number with country code",
           {"+55 11 98765 4321", 17, 17},
           {"(11) 98765-4321", 15, 15}},
          {"caret inside the dropped country code",
           {"5511987654321", 1, 1},
           {"(11) 98765-4321", 0, 0}},
          {"caret behind the first national digit",
           {"5511987654321", 3, 3},
           {"(11) 98765-4321", 2, 2}},
          {"no valid selection puts the caret at the end", {"11987", -1, -1}, {"(11) 987", 8, 8}},
          {"caret beyond the text counts as the end", {"11987", 40, 40}, {"(11) 987", 8, 8}},
          {"everything deleted", {"", 0, 0}, {"", 0, 0}},
      });
}

TEST(InputMasks, DocumentFormatterCutsTo14DigitsWithTheCaretAtTheEnd) {
  // Unlike the phone mask, this one ignores where the caret was: 1234567890 with the caret at 3
  // ends with it at 13. Positions 13 and 14 of a CNPJ accept digits only, so the X of 3X
  // disappears while letters among the first twelve stay.
  expectEdits(InputMasks::document(),
              {
                  {"a CPF", {"1234567890", 3, 3}, {"123.456.789-0", 13, 13}},
                  {"the twelfth digit switches to CNPJ",
                   {"123.456.789-012", 15, 15},
                   {"12.345.678/9012", 15, 15}},
                  {"digits beyond 14", {"1234567800019599", 2, 2}, {"12.345.678/0001-95", 18, 18}},
                  {"a letter typed", {"12A", 3, 3}, {"12.A", 4, 4}},
                  {"a lower-case letter is shown in upper case",
                   {"12.ABc", 6, 6},
                   {"12.ABC", 6, 6}},
                  {"a whole CNPJ with letters",
                   {"12.ABC.345/01DE-35", 18, 18},
                   {"12.ABC.345/01DE-35", 18, 18}},
                  {"a letter where a check digit goes is dropped",
                   {"12.ABC.345/01DE-3X", 18, 18},
                   {"12.ABC.345/01DE-3", 17, 17}},
                  {"other characters are dropped", {"12-ç*é", 6, 6}, {"12", 2, 2}},
              });
}

TEST(InputMasks, ZipCodeAndDateMasksTakeDigitsOnly) {
  const auto zip = InputMasks::zipCode();
  const auto date = InputMasks::date();
  // The first formatter is still held by zip while the second exists, so equal addresses could
  // only mean a shared object.
  EXPECT_NE(zip.get(), InputMasks::zipCode().get()) << "a new formatter on every call";
  // In the caret row nine digits compete for eight places: the last 0 falls off, and the caret
  // stays behind the sixth digit, the 7, at position 7.
  expectEdits(
      *zip, {
                {"five digits write no dash yet", {"01310", 5, 5}, {"01310", 5, 5}},
                {"the sixth digit brings the dash", {"013101", 6, 6}, {"01310-1", 7, 7}},
                {"letters are ignored", {"01a310-10x0", 11, 11}, {"01310-100", 9, 9}},
                {"digits beyond the mask are dropped", {"0131010099", 10, 10}, {"01310-100", 9, 9}},
                {"caret in the middle", {"01310-7100", 7, 7}, {"01310-710", 7, 7}},
            });
  expectEdits(*date, {
                         {"day and month", {"3112", 4, 4}, {"31/12", 5, 5}},
                         {"full date", {"31/12/2024", 10, 10}, {"31/12/2024", 10, 10}},
                     });
}

}  // namespace
}  // namespace input_masks_test
}  // namespace pdv
