#include "pdv/widgets/dialogs/currency_text_field.h"

#include "pdv/input/currency_input_formatter.h"

namespace pdv {

CurrencyTextField::CurrencyTextField() {
  set_placeholder_text("0,00");
  set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  signal_changed().connect([this] { reformat(); });
}

void CurrencyTextField::reformat() {
  if (formatting_) {
    return;
  }
  const std::string typed = get_text();
  const CurrencyInputFormatter formatter(std::nullopt, 2);
  const TextEditingValue next = formatter.formatEditUpdate(
      TextEditingValue::collapsed(previous_, static_cast<std::int64_t>(previous_.size())),
      TextEditingValue::collapsed(typed, get_position()));
  previous_ = next.text;
  if (next.text != typed) {
    formatting_ = true;
    set_text(next.text);
    formatting_ = false;
  }
  // Digits always go in at the right end.
  // (From an idle: GTK puts the caret after the typed text once this handler
  // returns; a trackable slot is dropped with the field.)
  set_position(-1);
  Glib::signal_idle().connect_once(sigc::mem_fun(*this, &CurrencyTextField::caretToEnd));
  changed_.emit(next.text);
}

}  // namespace pdv
