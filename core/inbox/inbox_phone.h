#pragma once

#include <string>
#include <string_view>

namespace pdv {

// The display form of a phone number in the inbox: Brazilian numbers with
// the country code (12 or 13 digits beginning with 55, whatever the
// punctuation) as "+55 (AA) NNNN-NNNN" or "+55 (AA) NNNNN-NNNN"; anything
// else unchanged.
std::string inboxFormatPhone(std::string_view text);

}  // namespace pdv
