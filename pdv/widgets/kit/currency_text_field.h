#pragma once
// The one field in which operators type money: digits fill in from the
// right ("1", "12", "123" show 0,01, 0,12, 1,23) behind the prefix "R$ ".

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace pdv {

struct CurrencyTextFieldOptions {
  std::optional<std::string> label;
  std::optional<std::string> helperText;
  // Form variant only: the message for a text, or none when it is valid.
  std::function<std::optional<std::string>(const std::string&)> validator;
  std::function<void(const std::string&)> onChanged;
  bool autofocus = false;
  bool readOnly = false;
  // 0 start, 0.5 centre, 1 end.
  float textAlign = 0.0F;
  bool asFormField = false;
  // A type-scale class for the amount; "headline-small" when none.
  std::optional<std::string> style;
  bool dense = false;
};

class CurrencyTextField : public Gtk::Box {
 public:
  explicit CurrencyTextField(CurrencyTextFieldOptions options = {});

  std::string text() const { return entry_.get_text(); }
  // Fills the field as a caller does: the text the formatter would show
  // (e.g. CurrencyUtils::formatNumber of the cents).
  void setText(const std::string& text);
  // The amount the text stands for; empty text is 0.
  std::int64_t cents() const;
  // Form variant: runs the validator and shows its message under the
  // field; true when valid (always true in the plain variant).
  bool validate();

  Gtk::Entry& entry() { return entry_; }
  Gtk::Label& prefix() { return prefix_; }
  Gtk::Label& errorLabel() { return error_; }
  Gtk::Label* captionLabel() { return label_ ? &*label_ : nullptr; }

 private:
  CurrencyTextFieldOptions options_;
  std::optional<Gtk::Label> label_;
  Gtk::Box frame_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Label prefix_{"R$ "};
  Gtk::Entry entry_;
  std::optional<Gtk::Label> helper_;
  Gtk::Label error_;
};

}  // namespace pdv
