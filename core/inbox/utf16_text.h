#pragma once
// UTF-16 views of message texts. The inbox's text rules count positions and
// lengths in UTF-16 code units, as the server and the other terminals do.

#include <string>
#include <string_view>

namespace pdv {

// Invalid UTF-8 sequences become U+FFFD.
std::u16string toUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view utf16);

}  // namespace pdv
