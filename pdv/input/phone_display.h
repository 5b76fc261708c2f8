#pragma once

#include <string>
#include <string_view>

namespace pdv {

// A stored phone as lists, cards and headers show it: the national digits
// (a 12- or 13-digit number loses its country code 55) masked as
// "(##) #####-####" when there are 11 of them and "(##) ####-####" when there
// are 10; any other number, or one whose area code starts with 0 (a toll-free
// or carrier-prefixed number), as it was written, trimmed, since a mask would
// misplace its digits. Blank gives the empty text.
std::string displayPhone(std::string_view text);

}  // namespace pdv
