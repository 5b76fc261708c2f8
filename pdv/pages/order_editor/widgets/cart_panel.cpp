#include "pdv/pages/order_editor/widgets/cart_panel.h"

#include <set>

#include "core/utils/currency_utils.h"
#include "core/utils/quantity_utils.h"
#include "pdv/order/cart_line.h"
#include "pdv/order/draft_order_notifier.h"
#include "pdv/pages/order_editor/combo/combo_screen.h"
#include "pdv/pages/order_editor/divider/divider_screen.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

struct CartRow {
  std::string label;
  std::int64_t quantity = 0;
  UnitType unit = UnitType::un;
  std::int64_t totalCents = 0;
  std::optional<std::size_t> singleIndex;  // a plain line: its index
  std::string dividerCode;                 // a divided item: its group code
  std::string comboCode;                   // a combo: its group code
};

// The rows of the list: new lines first, a combo and a divided item once,
// at the place of their first line.
std::vector<CartRow> rowsOf(const std::vector<OrderItem>& items) {
  std::vector<CartRow> rows;
  std::set<std::string> combos;
  std::set<std::string> dividers;
  const std::vector<CartLine> labels = cartLines(items);
  std::size_t label = 0;
  for (std::size_t index : newFirstIndexes(items)) {
    const OrderItem& line = items[index];
    CartRow row;
    if (line.combo && !line.combo->code.empty()) {
      if (!combos.insert(line.combo->code).second) {
        continue;
      }
      row.comboCode = line.combo->code;
      for (const OrderItem& member : items) {
        if (member.combo && member.combo->code == line.combo->code) {
          row.totalCents += member.totalPriceCents;
        }
      }
    } else if (line.divider && !line.divider->code.empty()) {
      if (!dividers.insert(line.divider->code).second) {
        continue;
      }
      row.dividerCode = line.divider->code;
      for (const OrderItem& member : items) {
        if (member.divider && member.divider->code == line.divider->code &&
            !(member.combo && !member.combo->code.empty())) {
          row.totalCents += member.totalPriceCents;
        }
      }
    } else {
      row.totalCents = line.totalPriceCents;
      row.singleIndex = index;
    }
    if (label < labels.size()) {
      row.label = labels[label].label;
      row.quantity = labels[label].quantity;
      row.unit = labels[label].unit;
    }
    ++label;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string quantityText(std::int64_t quantity, UnitType unit) {
  return unit == UnitType::un ? QuantityUtils::formatAmount(quantity) + "x"
                              : QuantityUtils::format(quantity, unit);
}

}  // namespace

CartPanel::CartPanel(ProviderContainer& container, std::string tabId,
                     std::function<void()> onContinue, bool embedded, bool readOnly)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      tabId_(std::move(tabId)),
      readOnly_(readOnly),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_name("cart-panel");
  set_border_width(16);
  if (!embedded) {
    get_style_context()->add_class("pdv-cart-column");
  }
  pack_start(*editorLabel("Pedido Atual", {"title-medium", "bold"}), Gtk::PACK_SHRINK);
  subtitle_.set_xalign(0);
  subtitle_.get_style_context()->add_class("body-small");
  subtitle_.set_no_show_all(true);
  pack_start(subtitle_, Gtk::PACK_SHRINK);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_vexpand(true);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  empty_ = Gtk::make_managed<EmptyState>("view-list-bullet-symbolic", "Adicione itens ao pedido",
                                         std::nullopt, 48);
  empty_->set_vexpand(true);
  empty_->set_no_show_all(true);
  pack_start(*empty_, Gtk::PACK_EXPAND_WIDGET);

  auto* divider = Gtk::make_managed<Gtk::Separator>();
  divider->get_style_context()->add_class("pdv-divider");
  pack_start(*divider, Gtk::PACK_SHRINK);
  auto* totalRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  totalRow->pack_start(*editorLabel("Total", {"title-medium", "bold"}), Gtk::PACK_EXPAND_WIDGET);
  total_.get_style_context()->add_class("pdv-price");
  totalRow->pack_end(total_, Gtk::PACK_SHRINK);
  pack_start(*totalRow, Gtk::PACK_SHRINK);
  if (!readOnly && onContinue) {
    continue_ = Gtk::make_managed<Gtk::Button>("Continuar");
    continue_->set_name("cart-continue");
    continue_->get_style_context()->add_class("pdv-filled");
    continue_->set_margin_top(8);
    continue_->signal_clicked().connect(std::move(onContinue));
    pack_start(*continue_, Gtk::PACK_SHRINK);
  }
  show_all();
  update();
}

void CartPanel::update() {
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  std::vector<std::string> parts;
  if (!order.control.empty()) {
    parts.push_back("Pedido #" + order.control);
  }
  if (order.table) {
    parts.push_back("Mesa " + std::to_string(order.table->number));
  }
  if (parts.empty()) {
    subtitle_.hide();
  } else {
    subtitle_.set_text(parts.size() == 2 ? parts[0] + " \u00B7 " + parts[1] : parts[0]);
    subtitle_.show();
  }
  total_.set_text(CurrencyUtils::format(order.totalPriceCents));

  discardWidget(scroller_.get_child());  // the viewport and the old rows with it
  rowTexts_.clear();
  rows_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  for (const CartRow& row : rowsOf(order.items)) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    const std::string text = quantityText(row.quantity, row.unit) + " " + row.label;
    rowTexts_.push_back(text);
    if (!readOnly_ && row.singleIndex && row.unit == UnitType::un) {
      const auto index = static_cast<std::ptrdiff_t>(*row.singleIndex);
      auto* minus = editorIconButton("list-remove-symbolic", "Menos", 16);
      minus->signal_clicked().connect([this, index] {
        container_.read(orderTabProvider(tabId_).notifier()).decrementQuantity(index);
      });
      auto* plus = editorIconButton("list-add-symbolic", "Mais", 16);
      plus->signal_clicked().connect([this, index] {
        container_.read(orderTabProvider(tabId_).notifier()).incrementQuantity(index);
      });
      line->pack_start(*minus, Gtk::PACK_SHRINK);
      line->pack_start(*plus, Gtk::PACK_SHRINK);
    }
    if (!readOnly_ && !row.dividerCode.empty()) {
      auto* edit = editorIconButton("document-edit-symbolic", "Editar", 16);
      edit->set_name("cart-edit-divider-" + row.dividerCode);
      const std::string code = row.dividerCode;
      edit->signal_clicked().connect([this, code] { editDividedItem(code); });
      line->pack_start(*edit, Gtk::PACK_SHRINK);
    }
    if (!readOnly_ && !row.comboCode.empty()) {
      auto* edit = editorIconButton("document-edit-symbolic", "Editar", 16);
      edit->set_name("cart-edit-combo-" + row.comboCode);
      const std::string code = row.comboCode;
      edit->signal_clicked().connect(
          [this, code] { editGroup(this, alive_.guard(), code, true).detach(); });
      line->pack_start(*edit, Gtk::PACK_SHRINK);
    }
    auto* label = editorLabel(text, {"body-medium"});
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_hexpand(true);
    line->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    line->pack_end(*editorLabel(CurrencyUtils::format(row.totalCents), {"body-medium", "bold"}),
                   Gtk::PACK_SHRINK);
    rows_->pack_start(*line, Gtk::PACK_SHRINK);
  }
  scroller_.add(*rows_);
  const bool hasLines = !order.items.empty();
  scroller_.set_visible(hasLines);
  empty_->set_visible(!hasLines);
  if (hasLines) {
    scroller_.show_all();
  } else {
    empty_->show_all();
  }
}

void CartPanel::editDividedItem(const std::string& code) {
  editGroup(this, alive_.guard(), code, false).detach();
}

Task<void> CartPanel::editGroup(CartPanel* self, AliveToken::Guard guard, std::string code,
                                bool combo) {
  std::vector<OrderItem> group;
  for (const OrderItem& item : self->container_.read(orderTabProvider(self->tabId_)).items) {
    if (combo ? (item.combo && item.combo->code == code)
              : (item.divider && item.divider->code == code)) {
      group.push_back(item);
    }
  }
  if (group.empty()) {
    co_return;
  }
  Task<std::optional<std::vector<OrderItem>>> editing =
      combo ? ComboScreen::editGroup(*self, self->container_, std::move(group))
            : DividerScreen::editGroup(*self, self->container_, std::move(group));
  std::optional<std::vector<OrderItem>> lines = co_await editing;
  if (!guard.alive() || !lines || lines->empty()) {
    co_return;
  }
  DraftOrderNotifier& draft = self->container_.read(orderTabProvider(self->tabId_).notifier());
  if (combo) {
    draft.replaceComboGroup(code, std::move(*lines));
  } else {
    draft.replaceDividerGroup(code, std::move(*lines));
  }
}

std::vector<std::string> CartPanel::rowTexts() const {
  return rowTexts_;
}

}  // namespace pdv
