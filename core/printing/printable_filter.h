#pragma once
// The input filter of the closing-message field: what the operator types is
// kept to what the printer can print (ReceiptText::printable), and the
// cursor stays after the characters that were kept.

#include <string>

namespace pdv {

// A field's text and selection. Offsets count characters (code points), as
// GTK entries count them.
struct TextEditValue {
  std::string text;
  int selectionStart = 0;
  int selectionEnd = 0;

  friend bool operator==(const TextEditValue&, const TextEditValue&) = default;
};

class PrintableFilter {
 public:
  PrintableFilter() = delete;

  // The new value unchanged when it is all printable; otherwise its
  // printable text with the cursor collapsed to the printable length of the
  // text before the new selection's end (the end of the text when that end
  // lies outside it). The old value is not consulted: a paste is filtered
  // as a whole.
  static TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                        const TextEditValue& newValue);
};

}  // namespace pdv
