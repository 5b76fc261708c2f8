/*
 * Asks for an item's discount or for a quantity in a modal dialog and returns the answer through a
 * task. `show` builds the dialog and places it in the nearest overlay host, and the task ends with
 * the value the dialog was closed with, or with nothing. What is typed goes through a formatter
 * into a state object, which decides the text, the derived figures and whether they are valid; the
 * widgets are then refreshed from it. The formatters are attached only after the first texts are
 * set, and each constructor ends by syncing its widgets with the state.
 */
#include "pdv/pages/order_editor/widgets/cart_dialogs.h"

#include "core/theme/app_palette.h"
#include "core/utils/currency_utils.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/widgets/forms/formatted_entry.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_roles.h"

namespace pdv {

namespace {

// The dialog's leading icon: 22 px in the primary colour on a tinted square,
// named by `tooltip` for whoever points at it.
Gtk::Widget* cartDialogIcon(const std::string& iconName, const std::string& tooltip) {
  auto* box = Gtk::make_managed<Gtk::Box>();
  box->set_name("cart-dialog-icon");
  setIconTooltip(*box, tooltip);
  box->get_style_context()->add_class("pdv-cart-dialog-icon");
  box->pack_start(*makeIcon(iconName, 22, AppPalette::accent), Gtk::PACK_SHRINK);
  return box;
}

// An outlined field with a bold primary prefix or suffix.
Gtk::Box* cartDialogField(const std::string& caption, Gtk::Entry& entry, const std::string& prefix,
                          const std::string& suffix) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  Gtk::Label* name = editorLabel(caption, {"body-small", "pdv-muted"});
  column->pack_start(*name, Gtk::PACK_SHRINK);
  // Ties the caption to the entry, as GTK does not link a label to a field merely because they are
  // packed together.
  labelField(*name, entry);
  auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  frame->get_style_context()->add_class("pdv-cart-field");
  if (!prefix.empty()) {
    frame->pack_start(*editorLabel(prefix, {"bold", "pdv-cart-accent"}), Gtk::PACK_SHRINK);
  }
  // The outline is drawn by the box around the entry, so that it also encloses the prefix and
  // suffix; the entry's own frame would be a second one inside it.
  entry.set_has_frame(false);
  // Only a hint for on-screen keyboards. It does not reject letters; that is left to the formatter
  // attached to the entry.
  entry.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  entry.set_width_chars(6);
  frame->pack_start(entry, Gtk::PACK_EXPAND_WIDGET);
  if (!suffix.empty()) {
    frame->pack_start(*editorLabel(suffix, {"bold", "pdv-cart-accent"}), Gtk::PACK_SHRINK);
  }
  column->pack_start(*frame, Gtk::PACK_SHRINK);
  return column;
}

// The caret position counts characters, not bytes, hence g_utf8_strlen: "1,50" gives 4, and a text
// with an accented letter is not overshot.
TextEditingValue cartCaretAtEnd(const std::string& text) {
  return TextEditingValue::collapsed(text, g_utf8_strlen(text.c_str(), -1));
}

// Takes ownership of `dialog`, and T must be exactly the type the dialog closes with. The result
// is empty when there is no overlay host, when the dialog is dismissed and when the answer has
// another type.
template <class T>
Task<std::optional<T>> showCartDialog(Gtk::Widget& context, DialogRoot* dialog) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    // Nothing has adopted the dialog yet, so it is deleted here; on the normal path Gtk::manage
    // leaves it to its container.
    delete dialog;
    co_return std::nullopt;
  }
  DialogOptions options;
  // A tap outside the dialog closes it, which the caller sees as no answer.
  options.barrierDismissible = true;
  Task<OverlayHost::Result> shown = host->showDialog(Gtk::manage(dialog), options);
  OverlayHost::Result answer = co_await std::move(shown);
  // Comparing the types first keeps any_cast from throwing. An empty std::any reports the type
  // void, so it is caught here too.
  if (!answer || answer->type() != typeid(T)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<T>(*answer);
}

}  // namespace

Task<std::optional<ItemDiscountResult>> ItemDiscountDialog::show(Gtk::Widget& context,
                                                                 ProviderContainer& container,
                                                                 const OrderItem& line) {
  return showCartDialog<ItemDiscountResult>(context, new ItemDiscountDialog(container, line));
}

ItemDiscountDialog::ItemDiscountDialog(ProviderContainer& container, const OrderItem& line)
    : DialogRoot(container), state_(line) {
  ensureEditorStyle(container);
  set_name("item-discount-dialog");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  content->set_border_width(16);
  auto* name = editorLabel(line.product.displayName(), {"body-small"});
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  // Kept on one line and cut with an ellipsis, so a long product name cannot make the dialog
  // taller.
  name->set_line_wrap(false);
  content->pack_start(*name, Gtk::PACK_SHRINK);

  auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  tile->set_name("discount-line-tile");
  tile->get_style_context()->add_class("pdv-cart-line-tile");
  auto* tileTexts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  tileTexts->pack_start(*editorLabel("Valor do item", {"body-medium"}), Gtk::PACK_SHRINK);
  if (std::optional<std::string> breakdown = state_.breakdown()) {
    tileTexts->pack_start(*editorLabel(*breakdown, {"body-small", "pdv-muted"}), Gtk::PACK_SHRINK);
  }
  tile->pack_start(*tileTexts, Gtk::PACK_EXPAND_WIDGET);
  auto* lineValue = editorLabel(CurrencyUtils::format(state_.lineValueCents()), {"bold"});
  lineValue->set_valign(Gtk::ALIGN_CENTER);
  tile->pack_end(*lineValue, Gtk::PACK_SHRINK);
  content->pack_start(*tile, Gtk::PACK_SHRINK);

  auto* inputs = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  inputs->set_homogeneous(true);
  percent_.set_name("discount-percent");
  value_.set_name("discount-value");
  // Both texts are set before the formatters are attached, so the starting values are not fed back
  // into the state as if they had been typed.
  percent_.set_text(state_.percentText());
  value_.set_text(state_.valueText());
  inputs->pack_start(*cartDialogField("Porcentagem", percent_, "", "%"), Gtk::PACK_EXPAND_WIDGET);
  inputs->pack_start(*cartDialogField("Valor", value_, "R$ ", ""), Gtk::PACK_EXPAND_WIDGET);
  content->pack_start(*inputs, Gtk::PACK_SHRINK);
  // The state formats what was typed; a field the dialog rewrites itself
  // keeps the text it is given.
  attachFormatter(
      percent_,
      [this](const TextEditingValue&, const TextEditingValue& typed) {
        // set_text runs the formatter just as typing does. Without this test, a text the dialog
        // writes itself would enter the state as a new edit.
        if (rewritingPercent_) {
          return typed;
        }
        state_.editPercent(typed.text);
        // The field shows the state's version of the text, which may differ from what was typed,
        // so the old caret position could be wrong and the end is used.
        return cartCaretAtEnd(state_.percentText());
      },
      [this] { onPercentChanged(); });
  attachFormatter(
      value_,
      [this](const TextEditingValue&, const TextEditingValue& typed) {
        if (rewritingValue_) {
          return typed;
        }
        state_.editValue(typed.text);
        return cartCaretAtEnd(state_.valueText());
      },
      [this] { onValueChanged(); });

  preview_.set_name("discount-preview");
  preview_.get_style_context()->add_class("pdv-cart-preview");
  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  first->pack_start(*editorLabel("Desconto", {"body-small"}), Gtk::PACK_EXPAND_WIDGET);
  discount_.get_style_context()->add_class("body-small");
  discount_.get_style_context()->add_class("semibold");
  discount_.get_style_context()->add_class("pdv-cart-danger");
  first->pack_end(discount_, Gtk::PACK_SHRINK);
  preview_.pack_start(*first, Gtk::PACK_SHRINK);
  preview_.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  check_.set_from_icon_name("emblem-ok-symbolic", Gtk::ICON_SIZE_BUTTON);
  check_.get_style_context()->add_class("pdv-cart-success");
  // Keeps a later show_all on the dialog from revealing the check mark; only refresh decides when
  // it is visible.
  check_.set_no_show_all(true);
  second->pack_start(check_, Gtk::PACK_SHRINK);
  second->pack_start(*editorLabel("Pre\u00E7o final", {"bold"}), Gtk::PACK_EXPAND_WIDGET);
  finalPrice_.get_style_context()->add_class("bold");
  second->pack_end(finalPrice_, Gtk::PACK_SHRINK);
  preview_.pack_start(*second, Gtk::PACK_SHRINK);
  content->pack_start(preview_, Gtk::PACK_SHRINK);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  if (state_.offersRemove()) {
    remove_ = makeButton("Remover", "pdv-text", "user-trash-symbolic");
    remove_->set_name("discount-remove");
    remove_->get_style_context()->add_class("pdv-cart-danger");
    // Removing answers with a result of two zeros. That differs from closing without an answer,
    // which gives the caller no result at all.
    remove_->signal_clicked().connect([this] { closeWith(std::any(ItemDiscountResult{0, 0})); });
    actions->pack_start(*remove_, Gtk::PACK_SHRINK);
  }
  apply_ = makeButton("Aplicar", "pdv-filled", "object-select-symbolic");
  apply_->set_name("discount-apply");
  apply_->signal_clicked().connect([this] {
    // The state gives a result only when the discount can be applied; otherwise the dialog stays
    // open.
    if (std::optional<ItemDiscountResult> result = state_.apply()) {
      closeWith(std::any(*result));
    }
  });
  actions->pack_start(*apply_, Gtk::PACK_SHRINK);
  // Enter in either field applies, when the values allow it.
  OverlayHost::markMainAction(*apply_);

  AppDialogOptions frame;
  frame.title = "Desconto no item";
  // Uses the title as the tooltip, so the title has to be set before this, and both before the
  // options are moved into the frame.
  frame.icon = cartDialogIcon("view-sort-descending-symbolic", frame.title);
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 400;
  frame.maxHeight = 600;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
  // Must come after `apply_` is created, since refresh sets its sensitivity. It brings the preview
  // in line with the starting values before anything is typed.
  refresh();
  percent_.grab_focus();
}

// The formatter has already stored the typed percentage in the state, so only the other field
// needs rewriting. The percentage field itself is left alone.
void ItemDiscountDialog::onPercentChanged() {
  if (rewritingPercent_) {
    return;
  }
  // Raised around set_text, which calls the other field's formatter and change handler before
  // returning. The formatter then passes the text through and the handler returns at once, so the
  // two fields do not keep rewriting each other.
  rewritingPercent_ = rewritingValue_ = true;
  value_.set_text(state_.valueText());
  rewritingPercent_ = rewritingValue_ = false;
  refresh();
}

// The mirror of onPercentChanged: the typed amount is already in the state, and the percentage
// field is rewritten from it under the same flags.
void ItemDiscountDialog::onValueChanged() {
  if (rewritingValue_) {
    return;
  }
  rewritingPercent_ = rewritingValue_ = true;
  percent_.set_text(state_.percentText());
  rewritingPercent_ = rewritingValue_ = false;
  refresh();
}

// The discount and final price are written even for invalid input; only the highlight, the check
// mark and the Apply button depend on validity.
void ItemDiscountDialog::refresh() {
  const bool valid = state_.valid();
  discount_.set_text("- " + CurrencyUtils::format(state_.appliedDiscountCents()));
  finalPrice_.set_text(CurrencyUtils::format(state_.finalPriceCents()));
  auto style = preview_.get_style_context();
  auto priceStyle = finalPrice_.get_style_context();
  if (valid) {
    style->add_class("valid");
    priceStyle->add_class("pdv-cart-success");
    check_.show();
  } else {
    style->remove_class("valid");
    priceStyle->remove_class("pdv-cart-success");
    check_.hide();
  }
  apply_->set_sensitive(valid);
}

Task<std::optional<std::int64_t>> QuantityEditDialog::show(Gtk::Widget& context,
                                                           ProviderContainer& container,
                                                           const std::string& label, UnitType unit,
                                                           std::int64_t initialQuantity) {
  // The type named here must match what confirm puts into its answer.
  return showCartDialog<std::int64_t>(
      context, new QuantityEditDialog(container, label, unit, initialQuantity));
}

QuantityEditDialog::QuantityEditDialog(ProviderContainer& container, const std::string& label,
                                       UnitType unit, std::int64_t initialQuantity)
    : DialogRoot(container), state_(unit, initialQuantity) {
  ensureEditorStyle(container);
  set_name("quantity-edit-dialog");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  content->set_border_width(16);
  auto* name = editorLabel(label, {"body-small"});
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_line_wrap(false);
  content->pack_start(*name, Gtk::PACK_SHRINK);
  auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  frame->get_style_context()->add_class("pdv-cart-field");
  entry_.set_name("quantity-entry");
  entry_.set_has_frame(false);
  entry_.set_alignment(0.5);
  entry_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  entry_.get_style_context()->add_class("pdv-cart-qty-entry");
  // Set before the formatter is attached, so the initial quantity does not count as an edit.
  entry_.set_text(state_.text());
  frame->pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  frame->pack_start(*editorLabel(std::string(unit.label()), {"bold", "pdv-cart-accent"}),
                    Gtk::PACK_SHRINK);
  content->pack_start(*frame, Gtk::PACK_SHRINK);
  message_.set_name("quantity-message");
  message_.set_xalign(0);
  message_.get_style_context()->add_class("body-small");
  message_.get_style_context()->add_class("fg-error");
  // The message must stay hidden while there is none, even if show_all runs on the dialog;
  // onChanged shows and hides it.
  message_.set_no_show_all(true);
  content->pack_start(message_, Gtk::PACK_SHRINK);
  // Plain digits keep the caret where it was typed; an amount with
  // decimals fills in from the right, the caret at its end.
  attachFormatter(
      entry_,
      [this](const TextEditingValue&, const TextEditingValue& typed) {
        state_.edit(typed.text);
        return state_.text() == typed.text ? typed : cartCaretAtEnd(state_.text());
      },
      [this] { onChanged(); });
  // Enter goes straight to confirm and not through the button, so a disabled button does not stop
  // it; confirm tests validity itself.
  entry_.signal_activate().connect([this] { confirm(); });

  DialogActionButtons::Options buttons;
  buttons.confirmLabel = "Confirmar";
  buttons.cancelLabel = "Cancelar";
  // Closes without a value, so the caller receives an empty result and keeps its quantity.
  buttons.onCancel = [this] { closeWith(); };
  buttons.onConfirm = [this] { confirm(); };
  buttons_ = Gtk::manage(new DialogActionButtons(buttons));

  AppDialogOptions options;
  options.title = "Quantidade";
  options.icon = cartDialogIcon("zoom-fit-best-symbolic", options.title);
  options.content = content;
  options.actions = buttons_;
  options.maxWidth = 360;
  options.maxHeight = 600;
  setFrame(Gtk::manage(new AppDialog(std::move(options))));
  // Called once by hand to set the message and the confirm button for the initial quantity. It
  // uses `buttons_`, so it cannot move above their creation.
  onChanged();
  entry_.grab_focus();
}

void QuantityEditDialog::onChanged() {
  if (std::optional<std::string> message = state_.message()) {
    message_.set_text(*message);
    message_.show();
  } else {
    message_.hide();
  }
  // Set apart from the message: the button follows validity alone, whether or not the state has
  // something to say.
  buttons_->confirmButton().set_sensitive(state_.valid());
}

void QuantityEditDialog::confirm() {
  if (!state_.valid()) {
    return;
  }
  // Validity was tested above, so the quantity is dereferenced directly. The std::any has to hold
  // exactly a std::int64_t; any other integer type would reach the caller as if the dialog had
  // been cancelled.
  closeWith(std::any(*state_.quantity()));
}

}  // namespace pdv
