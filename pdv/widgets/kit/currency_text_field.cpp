#include "pdv/widgets/kit/currency_text_field.h"

#include "core/theme/app_palette.h"
#include "pdv/input/currency_field_rules.h"
#include "pdv/input/mask_edit.h"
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
  }

  const std::string style = options_.style.value_or("headline-small");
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
  error_.set_no_show_all(true);
  pack_start(error_, false, false);

  entry_.signal_changed().connect([this] { onEdited(); });
  // GTK moves the caret to where the typed text went in once the insertion
  // returns, before any idle runs; keys that arrive together (fast typing,
  // a paste of several events) would otherwise land in the middle of the
  // reformatted amount. Digits always join at the right.
  entry_.signal_insert_text().connect(
      [this](const Glib::ustring&, int* position) {
        if (position != nullptr) {
          *position = entry_.get_text_length();
        }
      },
      true);
  if (options_.autofocus) {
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
  if (!options_.asFormField || !options_.validator) {
    return true;
  }
  const auto message = options_.validator(text());
  if (message) {
    error_.set_text(*message);
    error_.show();
  } else {
    error_.hide();
  }
  return !message;
}

void CurrencyTextField::onEdited() {
  if (applying_) {
    return;
  }
  const std::string now = entry_.get_text();
  const auto oldValue =
      TextEditingValue::collapsed(lastText_, mask_edit::codePointCount(lastText_));
  const auto newValue = TextEditingValue::collapsed(now, entry_.get_position());
  const TextEditingValue shown = CurrencyFieldRules::apply(oldValue, newValue);
  if (shown.text != now) {
    applying_ = true;
    entry_.set_text(shown.text);
    applying_ = false;
  }
  lastText_ = shown.text;
  // GTK places the caret after the inserted characters once this handler
  // returns; move it to the end afterwards so digits always join at the right.
  entry_.set_position(-1);
  if (!caretIdle_.connected()) {
    caretIdle_ = Glib::signal_idle().connect([this] {
      entry_.set_position(-1);
      return false;
    });
  }
  if (options_.onChanged) {
    options_.onChanged(lastText_);
  }
}

}  // namespace pdv
