/*
 * Runs the form validators for email, phone, zip code, document and password over tables of typed
 * texts, and checks the Portuguese message of each error. A validator returns an empty optional
 * for an accepted text and an error value otherwise. The last test covers the input objects around
 * them, which hold a text together with whether the user has edited it. Phone, zip code and
 * document accept an empty text, while email and password require one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/validation/document_input.h"
#include "core/validation/email_input.h"
#include "core/validation/password_validator.h"
#include "core/validation/phone_input.h"
#include "core/validation/zip_code_input.h"

namespace pdv {
namespace validators_test {
namespace {

// One table row for any of the validators that take a plain string; Error is that validator's own
// enum.
template <class Error>
struct Case {
  std::string text;
  // Empty means that the text is accepted.
  std::optional<Error> expected;
};

TEST(EmailInputTest, RequiredAddressWithOneAtAndADottedDomain) {
  using E = EmailValidationError;
  // Outer blanks are trimmed before the check, but a blank inside is an error, the no-break space
  // included. In the byte escapes, the character after the two hex digits must not be a hex digit
  // itself, or the compiler would read it as part of the escape.
  const Case<E> cases[] = {
      {"ana@loja.com.br", std::nullopt},
      {"  ana@loja.com  ", std::nullopt},
      {"a@b.c", std::nullopt},
      {"", E::empty},
      {" \t ", E::empty},
      {"ana silva@loja.com", E::invalid},
      {"ana@lo ja.com", E::invalid},
      {"ana@@loja.com", E::invalid},
      {"ana@x@loja.com", E::invalid},
      {"ana@loja", E::invalid},
      {"ana@loja.", E::invalid},
      {"ana@.com", E::invalid},
      {"@loja.com", E::invalid},
      {"ana\xC2\xA0silva@loja.com", E::invalid},  // no-break space
      {"ana@loja\xE3.com", std::nullopt},         // invalid UTF-8 is not a blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EmailInput::validator(c.text), c.expected);
  }
  EXPECT_EQ(validationMessage(E::empty), "Email é obrigatório");
  EXPECT_EQ(validationMessage(E::invalid), "Email inválido");
}

TEST(PhoneInputTest, BrazilianNumbersAndTheCutInternationalNumber) {
  using E = PhoneValidationError;
  // Punctuation is optional but its places are fixed: an area code in brackets, at most one blank
  // after it, one hyphen before the last four digits. Eleven digits starting with 55 need a 9
  // next, with or without brackets. Otherwise a number typed with the country code and cut to
  // eleven digits would pass as a local one.
  const Case<E> cases[] = {
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"(11) 91234-5678", std::nullopt},
      {"(11)91234-5678", std::nullopt},
      {"(11) 1234-5678", std::nullopt},
      {"(11) 912345678", std::nullopt},
      {"91234-5678", std::nullopt},
      {"1234-5678", std::nullopt},
      {"12345678", std::nullopt},
      {"1191234567", std::nullopt},
      {"11912345678", std::nullopt},
      {"55912345678", std::nullopt},  // 559…: a real area code 55 with a 9 after it
      {" (11) 91234-5678 ", std::nullopt},
      {"91234-56", E::invalid},
      {"55812345678", E::invalid},  // "55" + a digit below 9: a cut +55 number
      {"55012345678", E::invalid},
      {"(55) 81234-5678", E::invalid},
      {"(11)  91234-5678", E::invalid},  // two blanks
      {"(1) 91234-5678", E::invalid},
      {"11 91234-5678", E::invalid},
      {"+55 11 91234-5678", E::invalid},
      {"123456789012", E::invalid},
      {"1234--5678", E::invalid},
      {"１２３４-５６７８", E::invalid},  // full-width digits are not digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PhoneInput::validator(c.text), c.expected);
  }
  EXPECT_EQ(validationMessage(E::invalid), "Telefone inválido");
}

TEST(ZipCodeInputTest, FiveDigitsOptionalHyphenThreeDigits) {
  using E = ZipCodeValidationError;
  // The hyphen may be left out but not moved or replaced by a blank, and the digits must number
  // exactly eight.
  const Case<E> cases[] = {
      {"", std::nullopt},         {"01310-100", std::nullopt},
      {"01310100", std::nullopt}, {" 01310-100 ", std::nullopt},
      {"0131-0100", E::invalid},  {"01310-10", E::invalid},
      {"013101000", E::invalid},  {"01310 100", E::invalid},
      {"abcde-fgh", E::invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ZipCodeInput::validator(c.text), c.expected);
  }
  EXPECT_EQ(validationMessage(E::invalid), "CEP inválido");
}

TEST(DocumentInputTest, CpfAndCnpjCheckDigits) {
  using E = DocumentValidationError;
  // Wrong check digits are tried one at a time, so that neither can go unchecked. For 529982247
  // the weights 10 to 2 give 295, remainder 9, digit 11 - 9 = 2; then 11 to 2, with that 2
  // included, give 347, remainder 6, digit 5. Hence -25 passes, -24 breaks the second digit and
  // -15 the first. For 123456830001 the first sum is 199, remainder 1, and 11 - 1 = 10 does not
  // fit in one digit, so 0 stands there.
  const Case<E> cases[] = {
      {"", std::nullopt},
      {"529.982.247-25", std::nullopt},
      {"52998224725", std::nullopt},
      {"529982247-25", std::nullopt},
      {"529.982.247-24", E::invalid},
      {"529.982.247-15", E::invalid},
      {"111.111.111-11", E::invalid},  // check digits fit, but one repeated digit
      {"000.000.000-00", E::invalid},
      {"11.222.333/0001-81", std::nullopt},
      {"11222333000181", std::nullopt},
      {"11.222.333/0001-80", E::invalid},
      {"11.222.333/0001-71", E::invalid},
      {"11111111111111", E::invalid},
      // First CNPJ remainder 1: the thirteenth digit must be 0.
      {"12.345.683/0001-06", std::nullopt},
      {"12.345.683/0001-16", E::invalid},
      {"529982247250", E::invalid},  // 12 digits
      {"5299822472", E::invalid},    // 10 digits
      {"abc", E::invalid},
      // CNPJs with letters among their first twelve characters, each
      // counted as its code minus 48.
      {"12.ABC.345/01DE-35", std::nullopt},
      {"12ABC34501DE35", std::nullopt},
      {"12.abc.345/01de-35", std::nullopt},  // typed in lower case
      {"A1.B2C.3D4/E5F6-68", std::nullopt},
      {"AB.CDE.FGH/IJKL-80", std::nullopt},
      {"00.000.000/ZZZZ-62", std::nullopt},
      {"12.ABC.345/01DE-36", E::invalid},
      {"12.ABC.345/01DE-53", E::invalid},
      {"12.ABD.345/01DE-35", E::invalid},  // one letter changed
      {"12ABC34501DE3X", E::invalid},      // a check digit is never a letter
      {"12ABC34501DEXX", E::invalid},
      {"529.982.247-2A", E::invalid},      // a CPF has no letters
      {"12.ÁBC.345/01DE-35", E::invalid},  // nor a CNPJ other letters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DocumentInput::validator(c.text), c.expected);
  }
  EXPECT_EQ(validationMessage(E::invalid), "CPF/CNPJ inválido");
}

// The check digits worked out by hand from the rule: for 12ABC34501DE the
// first sum is 459 (remainder 8, digit 3) and the second 424 (remainder 6,
// digit 5). Numeric CNPJs come out as they always did.
TEST(DocumentInputTest, CnpjCheckDigitsOfDigitsAndLetters) {
  // The input must be exactly twelve digits or upper-case letters, without punctuation; anything
  // else gives an empty optional. Lower case is refused here although the validator accepts it, so
  // callers have to normalize first. The result is text, which keeps the leading zero of "06".
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"12ABC34501DE", "35"},
      {"A1B2C3D4E5F6", "68"},
      {"ABCDEFGHIJKL", "80"},
      {"112223330001", "81"},
      {"123456830001", "06"},
      {"123456780001", "95"},
      {"12abc34501de", std::nullopt},  // letters in upper case only
      {"12ABC34501D", std::nullopt},
      {"12ABC34501DE3", std::nullopt},
      {"12ABC-4501DE", std::nullopt},
  };
  for (const auto& [twelve, digits] : cases) {
    EXPECT_EQ(DocumentInput::cnpjCheckDigits(twelve), digits) << twelve;
  }
  // Normalizing drops punctuation and blanks and raises letters to upper case. Letters outside A
  // to Z are dropped and not converted, so a text made only of them becomes empty.
  EXPECT_EQ(DocumentInput::normalized("12.abc.345/01de-35"), "12ABC34501DE35");
  EXPECT_EQ(DocumentInput::normalized(" 529.982.247-25 "), "52998224725");
  EXPECT_EQ(DocumentInput::normalized("ç-É"), "");
}

TEST(PasswordValidatorTest, LengthsInCharactersAndBlanksCount) {
  using E = PasswordValidationError;
  using S = StrongPasswordValidationError;
  // Each text goes through both validators, which differ in their minimum: 4 characters for the
  // normal one and 8 for the strong one.
  struct PasswordCase {
    // An absent text is reported as empty, just like "".
    std::optional<std::string> text;
    std::optional<E> normal;
    std::optional<S> strong;
  };
  // Passwords are not trimmed: three blanks are too short rather than empty, and eight blanks pass
  // both checks. Counting bytes would let "çãõé" through the strong check, since its 4 characters
  // take 8 bytes.
  const PasswordCase cases[] = {
      {std::nullopt, E::empty, S::empty},
      {"", E::empty, S::empty},
      {"   ", E::tooShort, S::tooShort},
      {"abc", E::tooShort, S::tooShort},
      {"abcd", std::nullopt, S::tooShort},
      {"çãõé", std::nullopt, S::tooShort},  // 4 characters, 8 bytes
      {"abcdefg", std::nullopt, S::tooShort},
      {"abcdefgh", std::nullopt, std::nullopt},
      {"        ", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("<none>"));
    EXPECT_EQ(PasswordValidator::validate(c.text), c.normal);
    EXPECT_EQ(PasswordValidator::validateStrong(c.text), c.strong);
  }
  EXPECT_EQ(validationMessage(E::empty), "Senha é obrigatória");
  // The messages spell out the minimum lengths, so a changed limit needs its text changed too.
  EXPECT_EQ(validationMessage(E::tooShort), "Senha deve ter pelo menos 4 caracteres");
  EXPECT_EQ(validationMessage(S::empty), "Senha é obrigatória");
  EXPECT_EQ(validationMessage(S::tooShort), "A senha deve ter no mínimo 8 caracteres");
}

TEST(FormInputTest, PureFieldsHideTheirErrorUntilEdited) {
  // error() reports the problem even on an untouched field; only displayError() holds it back. A
  // form can therefore block sending without showing an error before the user types.
  const auto pure = EmailInput::pure("");
  EXPECT_TRUE(pure.isPure());
  EXPECT_EQ(pure.error(), EmailValidationError::empty);
  EXPECT_EQ(pure.displayError(), std::nullopt);
  const auto dirty = EmailInput::dirty("x@");
  EXPECT_EQ(dirty.displayError(), EmailValidationError::invalid);
  EXPECT_FALSE(dirty.isValid());
  // An empty document is valid even once edited, because the field is optional.
  EXPECT_TRUE(DocumentInput::dirty("").isValid());
  // value() returns the text as typed, with its punctuation.
  EXPECT_EQ(PhoneInput::dirty("(11) 91234-5678").value(), "(11) 91234-5678");
}

}  // namespace
}  // namespace validators_test
}  // namespace pdv
