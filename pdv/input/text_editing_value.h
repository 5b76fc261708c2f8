#pragma once

#include <cstdint>
#include <string>

namespace pdv {

// The text of an entry with its selection, as a text-input formatter sees it
// before and after an edit. Offsets count characters (Unicode code points),
// the unit GTK entries use; a negative offset means no valid selection.
struct TextEditingValue {
  std::string text;
  std::int64_t selectionBase = -1;
  std::int64_t selectionExtent = -1;

  // A caret without a range at `offset`.
  static TextEditingValue collapsed(std::string text, std::int64_t offset) {
    return TextEditingValue{std::move(text), offset, offset};
  }
  bool selectionValid() const { return selectionBase >= 0 && selectionExtent >= 0; }
};

// Rewrites an edit of an entry into the value to show. Formatters hold no
// state between edits.
class TextInputFormatter {
 public:
  virtual ~TextInputFormatter() = default;
  virtual TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                            const TextEditingValue& newValue) const = 0;
};

}  // namespace pdv
