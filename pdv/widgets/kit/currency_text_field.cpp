/*
 * Builds a money entry from its options: an optional caption, a frame holding the prefix and the
 * entry, an optional helper line and a hidden error line. CurrencyFieldRules both formats what is
 * typed and turns the text back into cents, so display and amount follow the same rules. The
 * prefix is a separate label and never part of the text that callbacks and the validator receive.
 */
#include "pdv/widgets/kit/currency_text_field.h"

#include "core/theme/app_palette.h"
#include "pdv/input/currency_field_rules.h"
#include "pdv/widgets/forms/formatted_entry.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

CurrencyTextField::CurrencyTextField(CurrencyTextFieldOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4), options_(std::move(options)) {
  get_style_context()->add_class("pdv-currency-field");
  if (options_.label) {
    label_.emplace(*options_.label);
    label_->set_xalign(0);
    label_->get_style_context()->add_class("label-medium");
    pack_start(*label_, false, false);
    labelField(*label_, entry_);
  }

  const std::string style = options_.style.value_or("headline-small");
  // The frame takes this as its side padding and the entry as its top and bottom padding, so dense
  // shrinks both from 12 to 8.
  const int padding = options_.dense ? 8 : 12;
  setWidgetStyle(frame_, "box { border: 1px solid " + argbToCss(AppPalette::mutedText, 60) +
                             "; border-radius: 4px; padding: 0 " + std::to_string(padding) +
                             "px; }");
  prefix_.get_style_context()->add_class(style);
  entry_.get_style_context()->add_class(style);
  setWidgetStyle(entry_, "entry { background: none; border: none; box-shadow: none; padding: " +
                             std::to_string(padding) + "px 0; min-height: 0; }");
  entry_.set_placeholder_text("0,00");
  entry_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  entry_.set_alignment(options_.textAlign);
  entry_.set_hexpand(true);
  entry_.set_editable(!options_.readOnly);
  // A read-only field also leaves the keyboard's focus order.
  entry_.set_can_focus(!options_.readOnly);
  frame_.pack_start(prefix_, false, false);
  frame_.pack_start(entry_, true, true);
  pack_start(frame_, false, false);

  if (options_.helperText) {
    helper_.emplace(*options_.helperText);
    helper_->set_xalign(0);
    helper_->get_style_context()->add_class("body-small");
    pack_start(*helper_, false, false);
  }
  error_.set_xalign(0);
  error_.get_style_context()->add_class("body-small");
  setWidgetStyle(error_, "label { color: " + argbToCss(AppPalette::error) + "; }");
  // Without this a show_all() on the form would reveal the error line before validate() has found
  // anything.
  error_.set_no_show_all(true);
  pack_start(error_, false, false);

  // Digits only, filled in from the right, the caret always at the end.
  attachFormatter(entry_, &CurrencyFieldRules::apply, [this] {
    if (options_.onChanged) {
      options_.onChanged(entry_.get_text());
    }
  });
  if (options_.autofocus) {
    // Focus is taken on each map, as the entry is not yet on screen during construction. Nothing
    // is selected, so typing does not replace an amount already there.
    entry_.signal_map().connect([this] { entry_.grab_focus_without_selecting(); });
  }
}

void CurrencyTextField::setText(const std::string& text) {
  entry_.set_text(text);
}

std::int64_t CurrencyTextField::cents() const {
  return CurrencyFieldRules::cents(entry_.get_text().raw());
}

bool CurrencyTextField::validate() {
  // Both the form flag and a validator are needed; with either missing, the field counts as valid.
  if (!options_.asFormField || !options_.validator) {
    return true;
  }
  const auto message = options_.validator(text());
  if (message) {
    error_.set_text(*message);
    error_.show();
  } else {
    // Hiding is enough: the old message stays in the label but is replaced before it shows again.
    error_.hide();
  }
  return !message;
}

}  // namespace pdv
