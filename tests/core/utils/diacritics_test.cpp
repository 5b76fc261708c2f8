#include "core/utils/diacritics.h"

#include <gtest/gtest.h>

#include <string>

namespace pdv {
namespace diacritics_test {
namespace {

TEST(Diacritics, TakesOffAccentsAndKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"Flôres", "Flores"},
      {"São João", "Sao Joao"},
      {"AÇÚCAR", "ACUCAR"},
      {"àáâãäåèéêëìíîïòóôõöùúûüýÿñ", "aaaaaaeeeeiiiiooooouuuuyyn"},
      {"e\xCC\x81", "e"},            // a decomposed accent: the mark goes
      {"\xCC\x81", ""},              // a lone mark too
      {"Straße æ ø", "Straße æ ø"},  // no decomposition, kept
      {"Łódź", "Łodz"},              // Ł has no canonical decomposition
      {"R$ 10,00 — ok", "R$ 10,00 — ok"},
      {"", ""},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                     // an invalid byte becomes U+FFFD
      {"\xC3", "\xEF\xBF\xBD"},  // so does a cut sequence
  };
  for (const auto& [text, plain] : cases) {
    EXPECT_EQ(removeDiacritics(text), plain) << text;
  }
}

}  // namespace
}  // namespace diacritics_test
}  // namespace pdv
