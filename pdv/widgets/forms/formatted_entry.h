#pragma once
// The one way a text formatter's result reaches an entry. Every masked or
// money field of the program goes through it, so the text and the caret
// the formatter asks for are what the operator sees, one key after another.

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "pdv/input/text_editing_value.h"

namespace pdv {

// A formatter written in place: the value before the edit and the edited
// one in, the value to show out.
using FormatEdit = std::function<TextEditingValue(const TextEditingValue& oldValue,
                                                  const TextEditingValue& newValue)>;

// Runs every edit of `entry` (typed, pasted, deleted or set by code) through
// the formatter, shows its text with the caret where it says, and then calls
// `onChanged` with the formatted text in place.
//
// GTK emits "changed" from inside an insertion, before it moves the caret
// past the inserted characters; it then puts the caret at the insertion
// point plus what was inserted, counted in the text as it was before the
// formatter rewrote it. The formatter therefore sees the caret as it will be
// after the insertion, and the caret it returns is handed back to GTK as the
// insertion's final position, so a typed key is never placed one character
// early.
void attachFormatter(Gtk::Entry& entry, std::shared_ptr<const TextInputFormatter> formatter,
                     std::function<void()> onChanged);
void attachFormatter(Gtk::Entry& entry, FormatEdit format, std::function<void()> onChanged);

}  // namespace pdv
