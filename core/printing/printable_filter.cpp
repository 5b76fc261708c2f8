/*
 * Reduces an edited field value to its printable text and places the cursor by filtering the text
 * before it separately.
 */
#include "core/printing/printable_filter.h"

#include "core/printing/receipt_text.h"
#include "core/utils/text_utils.h"

namespace pdv {

TextEditValue PrintableFilter::formatEditUpdate(const TextEditValue& /*oldValue*/,
                                                const TextEditValue& newValue) {
  std::string filtered = ReceiptText::printable(newValue.text);
  if (filtered == newValue.text) {
    return newValue;
  }
  const std::u32string codePoints = toCodePoints(newValue.text);
  const int end = newValue.selectionEnd;
  // A replacement can change the length, so the prefix is measured after filtering: "a…b" with the
  // end at 2 has the prefix "a…", which becomes "a..." and puts the cursor at 4.
  const std::size_t cursor = end < 0 || static_cast<std::size_t>(end) > codePoints.size()
                                 ? ReceiptText::length(filtered)
                                 : ReceiptText::length(ReceiptText::printable(fromCodePoints(
                                       std::u32string_view(codePoints).substr(0, end))));
  const int at = static_cast<int>(cursor);
  return TextEditValue{std::move(filtered), at, at};
}

}  // namespace pdv
