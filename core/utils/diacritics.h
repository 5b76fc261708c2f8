#pragma once

#include <string>
#include <string_view>

namespace pdv {

// The text with its accents and other combining marks taken off ("Flôres" →
// "Flores", "Ç" → "C"): each character is replaced by the base of its
// canonical decomposition and lone combining marks are dropped. Characters
// without a decomposition ("ß", "æ") stay as they are; a byte that is not
// valid UTF-8 becomes U+FFFD. Case is kept.
std::string removeDiacritics(std::string_view text);

}  // namespace pdv
