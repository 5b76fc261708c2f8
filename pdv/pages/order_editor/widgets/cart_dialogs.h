#pragma once
// The two modal dialogs of a cart line: "Desconto no item" (a percentage
// and a value, each following the other, with a preview) and "Quantidade"
// (a typed quantity in the line's unit). Neither touches the order: the
// cart writes what they give back.

#include <gtkmm.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_item.h"
#include "pdv/editor/cart_dialog_rules.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class ItemDiscountDialog : public DialogRoot {
 public:
  // The result, or nothing when closed without "Aplicar" or "Remover".
  static Task<std::optional<ItemDiscountResult>> show(Gtk::Widget& context,
                                                      ProviderContainer& container,
                                                      const OrderItem& line);

  ItemDiscountDialog(ProviderContainer& container, const OrderItem& line);

  Gtk::Entry& percentEntry() { return percent_; }
  Gtk::Entry& valueEntry() { return value_; }
  Gtk::Button& applyButton() { return *apply_; }
  Gtk::Button* removeButton() { return remove_; }
  const ItemDiscountState& state() const { return state_; }
  std::string discountText() const { return discount_.get_text(); }
  std::string finalPriceText() const { return finalPrice_.get_text(); }

 private:
  void onPercentChanged();
  void onValueChanged();
  void refresh();

  ItemDiscountState state_;
  Gtk::Entry percent_;
  Gtk::Entry value_;
  Gtk::Box preview_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Label discount_;
  Gtk::Label finalPrice_;
  Gtk::Image check_;
  Gtk::Button* apply_ = nullptr;
  Gtk::Button* remove_ = nullptr;
  // Set while the dialog itself rewrites a field, so the rewrite does not
  // start the opposite one.
  bool rewritingPercent_ = false;
  bool rewritingValue_ = false;
};

class QuantityEditDialog : public DialogRoot {
 public:
  // The stored quantity typed (1,250 kg gives 1250), or nothing when
  // cancelled or closed.
  static Task<std::optional<std::int64_t>> show(Gtk::Widget& context, ProviderContainer& container,
                                                const std::string& label, UnitType unit,
                                                std::int64_t initialQuantity);

  QuantityEditDialog(ProviderContainer& container, const std::string& label, UnitType unit,
                     std::int64_t initialQuantity);

  Gtk::Entry& entry() { return entry_; }
  Gtk::Button& confirmButton() { return buttons_->confirmButton(); }
  Gtk::Label& messageLabel() { return message_; }
  void confirm();

 private:
  void onChanged();

  QuantityEntryState state_;
  Gtk::Entry entry_;
  Gtk::Label message_;
  DialogActionButtons* buttons_ = nullptr;
};

}  // namespace pdv
