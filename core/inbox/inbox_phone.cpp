/*
 * Formats Brazilian phone numbers for display, judging by the digits alone.
 */
#include "core/inbox/inbox_phone.h"

namespace pdv {

std::string inboxFormatPhone(std::string_view text) {
  std::string digits;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
    }
  }
  // 5511900000000 has 13 digits, so head is 5 and the result is "+55 (11) 90000-0000"; with 12
  // digits head is 4.
  if ((digits.size() == 12 || digits.size() == 13) && digits.starts_with("55")) {
    // The subscriber number splits 4-4 (landline) or 5-4 (mobile).
    const std::size_t head = digits.size() - 8;
    return "+55 (" + digits.substr(2, 2) + ") " + digits.substr(4, head) + "-" +
           digits.substr(4 + head);
  }
  return std::string(text);
}

}  // namespace pdv
