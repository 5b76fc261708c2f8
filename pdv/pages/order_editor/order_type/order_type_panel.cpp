/*
 * OrderTypePanel::update() is the hub: it watches the draft and the active store, refreshes the
 * type chips, swaps the field set when the kind of order changes and passes the draft to that set.
 * Operator input goes the other way, from a field or selection panel to the draft notifier, and
 * returns to the widgets as a new draft. To keep focus and typed text through that loop, the parts
 * compare a text key of what they show and rebuild only when it differs. Selection panels run as
 * coroutines that check, once the panel returns, that widget and draft still exist.
 */
#include "pdv/pages/order_editor/order_type/order_type_panel.h"

#include <algorithm>

#include "core/config/app_config.h"
#include "core/logging/logger.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/models/table/table_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "core/repositories/freight_repository.h"
#include "pdv/couriers/courier_map_link.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/editor/freight_price.h"
#include "pdv/location/freight_quote_service.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/pages/order_editor/order_type/schedule_field.h"
#include "pdv/pages/order_editor/order_type/table_selector.h"
#include "pdv/pages/order_editor/selection/courier_selection_panel.h"
#include "pdv/pages/order_editor/selection/customer_selection_panel.h"
#include "pdv/pages/order_editor/selection/freight_selection_panel.h"
#include "pdv/pages/order_editor/selection/selection_cards.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/keyboard_focus.h"

namespace pdv {

namespace {

constexpr const char* kOrderTypeLogger = "OrderTypePanel";

// Between a type chip's icon and its label, side by side.
constexpr int kChipIconGap = 6;

void clearBox(Gtk::Box& box) {
  // get_children() returns a list of its own, so removing while looping is fine. The children are
  // deleted for good: a caller that keeps pointers to them has to reset those right after.
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
    delete child;
  }
}

std::optional<CustomerModel> storedCustomer(ProviderContainer& container, const OrderModel& order) {
  // A customer without an id was typed or came with the order and has no stored record to look up.
  // One with an id that the repository does not know also gives nullopt.
  if (!order.customer || order.customer->id.empty()) {
    return std::nullopt;
  }
  std::shared_ptr<CustomerModel> stored =
      container.read(customerRepositoryProvider)->getById(order.customer->id);
  return stored ? std::optional<CustomerModel>(*stored) : std::nullopt;
}

std::optional<CustomerAddress> draftAddress(const OrderModel& order) {
  return order.shippingAddress ? std::optional<CustomerAddress>(order.shippingAddress->toCustomerAddress())
                               : std::nullopt;
}

// The freight block and the shipping address as stored: two equal texts are
// the same block.
std::string freightBlockKey(const OrderModel& order) {
  // No freight gives an empty text, which serialized JSON never is, so "none" and "some" cannot
  // compare equal.
  return order.freight ? boost::json::serialize(order.freight->toJson()) : std::string();
}

std::string addressBlockKey(const OrderModel& order) {
  return order.shippingAddress ? boost::json::serialize(order.shippingAddress->toJson())
                               : std::string();
}

std::optional<GeoPoint> storePoint(ProviderContainer& container) {
  // A missing store and a store without a position both end as nullopt, and freight is then
  // calculated without an origin.
  const std::optional<StoreModel> store = container.read(orderActiveStoreProvider);
  return store ? store->point() : std::nullopt;
}

std::optional<StoreConfig> storeConfig(ProviderContainer& container) {
  const std::optional<StoreModel> store = container.read(orderActiveStoreProvider);
  return store ? std::optional<StoreConfig>(store->config) : std::nullopt;
}

// The "Nome" customer card of the counter and table fields: name and phone,
// no address; tap and remove only while editable.
CustomerCard* plainCustomerCard(const OrderModel& order, bool canEdit, std::function<void()> onTap,
                                std::function<void()> onRemove) {
  // The order must have a customer: it is dereferenced without a test, and both callers check
  // first. On a locked order the two callbacks stay empty.
  CustomerCardOptions options;
  options.name = order.customer->name;
  options.phone = order.customer->phone;
  if (canEdit) {
    options.onTap = std::move(onTap);
    options.onRemove = std::move(onRemove);
  }
  return Gtk::make_managed<CustomerCard>(std::move(options));
}

// Opens the customer panel for the counter and table fields and puts the
// chosen customer (without address) on the draft.
Task<void> pickPlainCustomer(Gtk::Widget* anchor, ProviderContainer* container, std::string tabId,
                             AliveToken::Guard alive) {
  // The draft is copied, because it can change while the panel is open and a reference would not
  // survive that.
  const OrderModel order = container->read(orderTabProvider(tabId)).copy();
  CustomerSelectionPanel::Options options;
  options.initialCustomer = storedCustomer(*container, order);
  options.requiresAddress = false;
  // The anchor is a bare pointer, so it is dereferenced only after the guard says its field set
  // still exists.
  if (!alive) {
    co_return;
  }
  std::optional<CustomerSelectionResult> result =
      co_await CustomerSelectionPanel::show(*anchor, *container, std::move(options));
  // Three things can end this without a change: the panel was dismissed, the field set was
  // replaced, or the tab and its draft were closed meanwhile.
  if (!result || !alive || !container->exists(orderTabProvider(tabId))) {
    co_return;
  }
  container->read(orderTabProvider(tabId).notifier()).setCustomer(result->customer);
}

}  // namespace

// --- Chips ------------------------------------------------------------------------

OrderTypeChip::OrderTypeChip(OrderType type, bool selected, bool enabled,
                             std::function<void()> onTap)
    : type_(type), selected_(selected) {
  set_name(std::string("order-type-") + std::string(type.wire()));
  get_style_context()->add_class("pdv-type-chip");
  if (selected) {
    get_style_context()->add_class("selected");
  }
  set_relief(Gtk::RELIEF_NONE);
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, kChipIconGap);
  content_->set_halign(Gtk::ALIGN_CENTER);
  icon_ = Gtk::make_managed<Gtk::Image>();
  icon_->set_from_icon_name(std::string(orderTypeIconName(type)), Gtk::ICON_SIZE_BUTTON);
  icon_->set_pixel_size(18);
  content_->pack_start(*icon_, Gtk::PACK_SHRINK);
  // Never cut: sharing the row, the chips are as wide as the widest needs.
  label_ = editorLabel(std::string(orderTypeLabel(type)));
  content_->pack_start(*label_, Gtk::PACK_SHRINK);
  add(*content_);
  // A disabled chip keeps its look (it is the order's type), it only stops
  // answering.
  signal_clicked().connect([enabled, onTap = std::move(onTap)] {
    if (enabled && onTap) {
      onTap();
    }
  });
  if (!enabled) {
    get_style_context()->add_class("locked");
  }
  // One type per order: read as the options of one choice.
  setAccessibleRole(*this, ATK_ROLE_RADIO_BUTTON);
  setAccessibleChecked(*this, selected);
  setAccessibleName(*this, std::string(orderTypeLabel(type)));
  show_all();
}

void OrderTypeChip::setStacked(bool stacked) {
  content_->set_orientation(stacked ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL);
  content_->set_spacing(stacked ? 2 : kChipIconGap);
}

int OrderTypeChip::lineNaturalWidth() const {
  // The width the chip would need in one line, whatever its arrangement is now. Measuring the
  // stacked chip as it stands would report too little, and the selector would switch back and
  // forth between the two layouts.
  int minimum = 0;
  int natural = 0;
  get_preferred_width(minimum, natural);
  if (!stacked()) {
    return natural;
  }
  // Stacked, the content is as wide as the wider of icon and label; in a
  // line it is both side by side.
  int iconNatural = 0;
  int labelNatural = 0;
  icon_->get_preferred_width(minimum, iconNatural);
  label_->get_preferred_width(minimum, labelNatural);
  // What is left after taking off the wider part is the chip's padding. With an icon of 18, a
  // label of 60 and 20 of padding, a stacked chip measures 80; 80 - 60 + 18 + 6 + 60 gives 104,
  // the same as side by side.
  return natural - std::max(iconNatural, labelNatural) + iconNatural + kChipIconGap + labelNatural;
}

OrderTypeSelector::OrderTypeSelector() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("order-type-selector");
  get_style_context()->add_class("pdv-type-row");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_NEVER);
  scroller_.set_propagate_natural_height(true);
  scroller_.add(row_);
  pack_start(scroller_, Gtk::PACK_SHRINK);
  // The row scrolls sideways whenever its chips need more than it has, so
  // it never asks its column for more width than the column can give.
  scroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  scroller_.set_propagate_natural_width(true);
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // Only a change of width matters; a new height or position leaves the arrangement as it is.
    if (allocation.get_width() != width_) {
      width_ = allocation.get_width();
      if (arrangementAt(width_) != std::make_pair(fills_, equal_)) {
        // Changing the chips here would ask for a new layout in the middle of this one, so it
        // waits for idle time. track_obj drops the call if the selector is destroyed first.
        Glib::signal_idle().connect_once(sigc::track_obj([this] { layoutChips(false); }, *this));
      }
    }
  });
}

// The first value says whether the chips fill the row, the second whether they share it equally.
// The answer depends on the width and the chips alone, not on the present layout, so asking it
// again gives the same result.
std::pair<bool, bool> OrderTypeSelector::arrangementAt(int width) const {
  // Before the first allocation the width is not known; equal shares are assumed until it is.
  if (width == 0) {
    return {true, true};
  }
  if (!orderTypeChipsFillRow(width, chips_.size())) {
    return {false, false};
  }
  // The chips' labels are never cut: equal widths while the widest chip's
  // natural width fits each share, else each chip its own natural width
  // and the room left shared out; below that, natural widths in a
  // scrolling row.
  const int spacing = row_.get_spacing() * static_cast<int>(chips_.size() - 1);
  int widest = 0;
  int sum = 0;
  for (const OrderTypeChip* chip : chips_) {
    const int natural = chip->lineNaturalWidth();
    widest = std::max(widest, natural);
    sum += natural;
  }
  const Glib::RefPtr<const Gtk::StyleContext> style = get_style_context();
  const Gtk::Border padding = style->get_padding(get_state_flags());
  const Gtk::Border border = style->get_border(get_state_flags());
  // The allocation includes the selector's own padding and border, which the chips cannot use, and
  // the gaps between the chips.
  const int room = width - padding.get_left() - padding.get_right() - border.get_left() -
                   border.get_right() - spacing;
  // With room for 300, chips of 90, 70 and 60 share equally, as 3 * 90 = 270 fits. Chips of 120,
  // 70 and 60 do not (360), but their sum of 250 does, so they fill the row at their own widths.
  // Chips of 150, 90 and 80 need 320 and are stacked.
  if (widest * static_cast<int>(chips_.size()) <= room) {
    return {true, true};
  }
  return {sum <= room, false};
}

void OrderTypeSelector::update(const std::vector<OrderType>& offered, OrderType current,
                               bool canEdit, std::function<void(OrderType)> onPick) {
  // The key holds the current type, the right to edit and the offered types in order: everything a
  // chip's look or answer depends on.
  std::string key = std::string(current.wire()) + (canEdit ? "+" : "-");
  for (OrderType type : offered) {
    key += " " + std::string(type.wire());
  }
  // With an equal key the new onPick is dropped and the chips keep the earlier one. A caller's
  // callback must therefore not capture anything that differs between calls without changing the
  // key.
  if (key == key_) {
    return;
  }
  key_ = key;
  // The chips are made again: the keyboard stays on the chip of its type.
  std::optional<OrderType> focused;
  for (OrderTypeChip* chip : chips_) {
    // The focus is looked up before the chip is deleted, and remembered by type because the new
    // chips are other objects.
    if (holdsFocus(*chip)) {
      focused = chip->type();
    }
    row_.remove(*chip);
    delete chip;
  }
  chips_.clear();
  for (OrderType type : offered) {
    auto* chip = Gtk::make_managed<OrderTypeChip>(type, type == current, canEdit,
                                                  [onPick, type] { onPick(type); });
    chips_.push_back(chip);
    row_.pack_start(*chip, Gtk::PACK_SHRINK);
  }
  // Forced, because new chips have none of the row's settings yet, even when the arrangement
  // itself is the same as before.
  layoutChips(true);
  show_all();
  for (OrderTypeChip* chip : chips_) {
    // If the type is no longer offered no chip matches, and the focus is left where GTK put it.
    if (focused && chip->type() == *focused) {
      chip->grab_focus();
    }
  }
}

void OrderTypeSelector::layoutChips(bool force) {
  const auto [fills, equal] = arrangementAt(width_);
  // The idle call can come after the width has changed back; then there is nothing to do.
  if (fills == fills_ && equal == equal_ && !force) {
    return;
  }
  fills_ = fills;
  equal_ = equal;
  row_.set_homogeneous(equal);
  for (OrderTypeChip* chip : chips_) {
    row_.child_property_expand(*chip) = fills;
    row_.child_property_fill(*chip) = fills;
    // Too narrow for icon and label side by side (a narrow middle column),
    // the chips put the label under the icon: all of them stay on screen,
    // where side by side the last one went past the column's edge.
    chip->setStacked(!fills);
  }
}

// --- Field sets -------------------------------------------------------------------

DraftOrderNotifier& OrderTypeFields::draft() const {
  // Looked up on each use rather than kept, so the field sets hold no reference to a notifier.
  return context_.container.read(orderTabProvider(context_.tabId).notifier());
}

BalconyFields::BalconyFields(OrderTypeFieldsContext context) : OrderTypeFields(std::move(context)) {
  set_name("balcony-fields");
  pack_start(top_, Gtk::PACK_SHRINK);
  schedule_ = Gtk::make_managed<ScheduleField>(context_.container, context_.tabId);
  pack_start(*schedule_, Gtk::PACK_SHRINK);
}

void BalconyFields::update(const OrderModel& order, const OrderTypeEditability& editable) {
  canEdit_ = editable.canEdit;
  const bool hasCustomer = order.customer.has_value();
  // The first letter tells a chosen customer ("c") from none ("n"); id, name, phone and the right
  // to edit follow. The typed name is left out on purpose: otherwise each letter would rebuild the
  // entry under the operator's cursor.
  const std::string key = hasCustomer ? "c" + order.customer->id + "\n" + order.customer->name +
                                            "\n" + order.customer->phone.value_or("") +
                                            (canEdit_ ? "\ne" : "")
                                      : std::string(canEdit_ ? "n\ne" : "n");
  if (key != cardKey_) {
    cardKey_ = key;
    clearBox(top_);
    // clearBox() has deleted both widgets, and one of the two stays null below. The branch for an
    // unchanged key relies on that to know whether there is an entry.
    name_ = nullptr;
    card_ = nullptr;
    ProviderContainer* container = &context_.container;
    const std::string tabId = context_.tabId;
    auto openPanel = [this, container, tabId] {
      if (canEdit_) {
        pickPlainCustomer(this, container, tabId, alive_.guard()).detach();
      }
    };
    if (hasCustomer) {
      card_ = plainCustomerCard(order, canEdit_, openPanel, [this] {
        if (name_ != nullptr) {
          name_->entry().set_text("");
        }
        draft().setCustomer(std::nullopt);
      });
      top_.pack_start(*card_, Gtk::PACK_SHRINK);
    } else {
      name_ = Gtk::make_managed<FormField>("Nome", "avatar-default-symbolic");
      name_->set_name("balcony-name");
      Gtk::Entry& entry = name_->entry();
      entry.set_max_length(200);
      // The text is set before the changed signal is connected, so filling the entry does not
      // write the name back to the draft.
      entry.set_text(order.customerName.value_or(""));
      entry.set_sensitive(canEdit_);
      entry.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_SECONDARY);
      entry.set_icon_tooltip_text("Buscar cliente", Gtk::ENTRY_ICON_SECONDARY);
      entry.set_icon_sensitive(Gtk::ENTRY_ICON_SECONDARY, canEdit_);
      entry.signal_icon_release().connect(
          [openPanel](Gtk::EntryIconPosition position, const GdkEventButton*) {
            if (position == Gtk::ENTRY_ICON_SECONDARY) {
              openPanel();
            }
          });
      entry.signal_changed().connect([this] {
        // applying_ is true while update() copies the draft's name into the entry; without it that
        // copy would count as typing.
        if (!applying_) {
          draft().setTypedCustomerName(name_->entry().get_text());
        }
      });
      top_.pack_start(*name_, Gtk::PACK_SHRINK);
    }
    top_.show_all();
  } else if (name_ != nullptr) {
    // The typed name follows the draft when the draft changed it.
    const std::string typed = order.customerName.value_or("");
    // While the operator types, the draft usually holds the same text already. Setting it again
    // would move the cursor, so equal texts are left alone.
    if (name_->entry().get_text() != typed) {
      applying_ = true;
      name_->entry().set_text(typed);
      applying_ = false;
    }
  }
  // The schedule stands outside the keyed part and is refreshed on each update.
  schedule_->update(order, editable.canEdit);
}

CommandFields::CommandFields(OrderTypeFieldsContext context) : OrderTypeFields(std::move(context)) {
  set_name("command-fields");
  code_.entry().set_placeholder_text("Ex: 001");
  code_.entry().signal_changed().connect([this] {
    // Nothing is written before the first update() has filled in the order's own code; that first
    // set_text() also raises this signal.
    if (started_) {
      draft().setCommandCode(code_.entry().get_text());
    }
  });
  pack_start(code_, Gtk::PACK_SHRINK);
  show_all();
}

void CommandFields::update(const OrderModel& order, const OrderTypeEditability& editable) {
  // The code is taken from the order once. After that the entry leads and the draft follows, so
  // later updates change only whether it can be edited.
  if (!started_) {
    code_.entry().set_text(order.command ? order.command->code : std::string());
    started_ = true;
  }
  code_.entry().set_sensitive(editable.canEdit);
}

TableFields::TableFields(OrderTypeFieldsContext context) : OrderTypeFields(std::move(context)) {
  set_name("table-fields");
  pack_start(top_, Gtk::PACK_SHRINK);
  // On a wide window the table area takes the height that is left; on a narrow one it keeps its
  // natural height.
  tableSlot_.set_vexpand(context_.wide);
  pack_start(tableSlot_, context_.wide ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
}

void TableFields::update(const OrderModel& order, const OrderTypeEditability& editable) {
  const std::optional<StoreConfig> config = storeConfig(context_.container);
  // Without a store, or with the setting absent, the row is left out; it needs an explicit true.
  const bool nameRow = config && config->table.enableName.value_or(false);
  const bool commandRow = config && config->table.enableCommand.value_or(false);
  const bool hasTable = order.table.has_value();
  // One letter for each thing that changes the rows: both rows offered, editable and a table
  // chosen, without a customer, gives "ncet". The typed name and code are not part of it, so
  // typing does not rebuild the entries.
  const std::string topKey =
      std::string(nameRow ? "n" : "") + (commandRow ? "c" : "") + (editable.canEdit ? "e" : "") +
      (hasTable ? "t" : "") +
      (order.customer ? "|" + order.customer->id + "\n" + order.customer->name + "\n" +
                            order.customer->phone.value_or("")
                      : std::string());
  if (topKey != topKey_) {
    const bool first = topKey_.empty();
    topKey_ = topKey;
    // The typed texts stay as typed across rebuilds of the rows.
    const std::string typedName =
        name_ != nullptr ? std::string(name_->entry().get_text())
                         : (hasTable ? order.table->observation.value_or("") : std::string());
    const std::string typedCommand = command_ != nullptr ? std::string(command_->entry().get_text())
                                                         : (order.command ? order.command->code : std::string());
    // The typed texts had to be read before this call, which deletes the entries.
    clearBox(top_);
    name_ = nullptr;
    command_ = nullptr;
    card_ = nullptr;
    (void)first;
    ProviderContainer* container = &context_.container;
    const std::string tabId = context_.tabId;
    const bool canEdit = editable.canEdit;
    if (nameRow) {
      if (order.customer) {
        card_ = plainCustomerCard(
            order, canEdit,
            [this, container, tabId] {
              pickPlainCustomer(this, container, tabId, alive_.guard()).detach();
            },
            [this] { draft().setCustomer(std::nullopt); });
        top_.pack_start(*card_, Gtk::PACK_SHRINK);
      } else {
        name_ = Gtk::make_managed<FormField>("Nome", "avatar-default-symbolic");
        name_->set_name("table-name");
        name_->entry().set_text(typedName);
        // The name is kept on the chosen table: before one is chosen there
        // is nowhere to keep it, so nothing can be typed.
        name_->entry().set_sensitive(canEdit && hasTable);
        if (!hasTable) {
          name_->entry().set_placeholder_text("Escolha a mesa primeiro");
        }
        name_->entry().signal_changed().connect(
            [this] { draft().setTableObservation(name_->entry().get_text()); });
        top_.pack_start(*name_, Gtk::PACK_SHRINK);
      }
      auto* gap = Gtk::make_managed<Gtk::Box>();
      gap->set_size_request(-1, 16);
      top_.pack_start(*gap, Gtk::PACK_SHRINK);
    }
    if (commandRow) {
      command_ = Gtk::make_managed<FormField>("Código da Comanda", "tag-symbolic");
      command_->set_name("table-command");
      command_->entry().set_placeholder_text("Ex: 001");
      // As with the name, the text goes in before the signal is connected, so a rebuild does not
      // count as an edit.
      command_->entry().set_text(typedCommand);
      command_->entry().set_sensitive(canEdit);
      command_->entry().signal_changed().connect(
          [this] { draft().setCommandCode(command_->entry().get_text()); });
      top_.pack_start(*command_, Gtk::PACK_SHRINK);
      auto* gap = Gtk::make_managed<Gtk::Box>();
      gap->set_size_request(-1, 16);
      top_.pack_start(*gap, Gtk::PACK_SHRINK);
    }
    top_.show_all();
  }

  // A completed order shows the table it had; any other order, or one without a table, gets the
  // selector.
  const bool readOnlyCard = order.isComplete() && hasTable;
  // The table's number is in the key only for the card, as in "card5". For the selector it is left
  // out, so choosing another table moves the selection further down instead of building the whole
  // grid again.
  const std::string tableKey = std::string(readOnlyCard ? "card" : "selector") +
                               (editable.canEdit ? "e" : "") +
                               (readOnlyCard ? std::to_string(order.table->number) : "");
  if (tableKey != tableKey_) {
    tableKey_ = tableKey;
    clearBox(tableSlot_);
    selector_ = nullptr;
    if (readOnlyCard) {
      tableSlot_.pack_start(*Gtk::make_managed<SelectedTableCard>(*order.table), Gtk::PACK_SHRINK);
    } else {
      std::function<void(const TableModel&)> onChange;
      // On a locked order the callback stays empty, so the selector has nothing that could change
      // the draft.
      if (editable.canEdit) {
        onChange = [this](const TableModel& table) { draft().setTable(table); };
      }
      selector_ = Gtk::make_managed<TableSelector>(context_.container, order.tableId(),
                                                   std::move(onChange));
      tableSlot_.pack_start(*selector_,
                            context_.wide ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    }
    tableSlot_.show_all();
  } else if (selector_ != nullptr) {
    selector_->setSelected(order.tableId());
  }
}

DeliveryFields::DeliveryFields(OrderTypeFieldsContext context)
    : OrderTypeFields(std::move(context)) {
  set_name("delivery-fields");
  pack_start(cards_, Gtk::PACK_SHRINK);
  schedule_ = Gtk::make_managed<ScheduleField>(context_.container, context_.tabId);
  pack_start(*schedule_, Gtk::PACK_SHRINK);
}

void DeliveryFields::update(const OrderModel& order, const OrderTypeEditability& editable) {
  // Kept for the panels' opening methods, which check it again when called.
  editable_ = editable;
  const std::optional<CustomerAddress> address = draftAddress(order);
  // Whatever the three cards show goes into the key, and so do both rights to edit, as they decide
  // which callbacks the cards get.
  std::string key = std::string(editable.canEdit ? "e" : "") + (editable.canEditCourier ? "c" : "");
  if (order.customer) {
    key += "|" + order.customer->id + "\n" + order.customer->name + "\n" +
           order.customer->phone.value_or("");
  }
  if (address) {
    key += "|" + boost::json::serialize(address->toJson());
  }
  if (order.freight) {
    // The price is part of the key: when a quote moves the same freight from 500 to 650 cents, the
    // id and name stay equal and only this makes the card show the new price.
    key += "|" + order.freight->id + "\n" + order.freight->name + "\n" +
           std::to_string(order.freightPriceCents());
  }
  if (order.courier) {
    key += "|" + order.courier->id + "\n" + order.courier->name;
  }
  if (key != key_) {
    key_ = key;
    // A row chosen from the keyboard comes back filled: the focus goes on
    // to the row made again instead of leaving with the old one.
    const std::optional<FocusMark> focused = markFocus(cards_);
    clearBox(cards_);
    CustomerCardOptions options;
    if (order.customer) {
      options.name = order.customer->name;
      options.phone = order.customer->phone;
    }
    options.address = address;
    options.required = true;
    options.requiresAddress = true;
    if (editable.canEdit) {
      options.onTap = [this] { showCustomerPanel(); };
      if (order.customer) {
        options.onRemove = [this] { removeCustomer(); };
      }
    }
    ProviderContainer* container = &context_.container;
    // The callback needs only the container, so it does not hold the field set.
    options.openRoute = [container](const std::string& uri) {
      container->read(courierMapLinkProvider)(uri).detach();
    };
    options.mapBase = AppConfig::instance().mapSearchUrl;
    customer_ = Gtk::make_managed<CustomerCard>(std::move(options));
    cards_.pack_start(*customer_, Gtk::PACK_SHRINK);

    std::optional<std::string> freightName;
    if (order.freight) {
      freightName = order.freight->name;
    }
    freight_ = Gtk::make_managed<FreightCard>(
        freightName, order.freightPriceCents(),
        editable.canEdit ? std::function<void()>([this] { showFreightPanel(); }) : nullptr,
        editable.canEdit && order.freight
            ? std::function<void()>([this] { draft().setFreight(std::nullopt); })
            : nullptr);
    cards_.pack_start(*freight_, Gtk::PACK_SHRINK);

    std::optional<std::string> courierName;
    if (order.courier) {
      courierName = order.courier->name;
    }
    courier_ = Gtk::make_managed<CourierCard>(
        courierName,
        editable.canEditCourier ? std::function<void()>([this] { showCourierPanel(); }) : nullptr,
        editable.canEditCourier && order.courier
            ? std::function<void()>([this] { draft().setCourier(std::nullopt); })
            : nullptr);
    cards_.pack_start(*courier_, Gtk::PACK_SHRINK);
    cards_.show_all();
    // The mark was taken before the old cards were deleted and is applied once the new ones are
    // shown.
    if (focused) {
      restoreFocus(cards_, *focused);
    }
  }
  // Outside the key test, so the schedule also follows changes that leave the cards as they are.
  schedule_->update(order, editable.canEdit);
}

void DeliveryFields::showCustomerPanel() {
  if (!editable_.canEdit) {
    return;
  }
  // The lambda captures nothing and gets everything as parameters. A coroutine keeps its
  // parameters, but captures live in the lambda object, which is gone after this statement while
  // the panel is still open.
  [](DeliveryFields* self, ProviderContainer* container, std::string tabId,
     AliveToken::Guard alive) -> Task<void> {
    // The copy serves twice: it fills the panel, and further down it decides on automatic freight
    // by the draft as it was before the new customer.
    const OrderModel before = container->read(orderTabProvider(tabId)).copy();
    CustomerSelectionPanel::Options options;
    options.initialCustomer = storedCustomer(*container, before);
    options.initialAddress = draftAddress(before);
    options.requiresAddress = true;
    std::optional<CustomerSelectionResult> result =
        co_await CustomerSelectionPanel::show(*self, *container, std::move(options));
    // self and the draft may both have gone while the panel was open; closing the panel without a
    // choice also ends here.
    if (!result || !alive || !container->exists(orderTabProvider(tabId))) {
      co_return;
    }
    container->read(orderTabProvider(tabId).notifier())
        .setCustomerWithAddress(result->customer, result->address);
    // Freight is picked only for a chosen address; a customer without one leaves the freight as it
    // was.
    if (result->address && shouldAutoSelectFreight(before)) {
      co_await autoSelectFreight(*container, tabId, *result->address);
    }
  }(this, &context_.container, context_.tabId, alive_.guard())
                                                     .detach();
}

void DeliveryFields::removeCustomer() {
  DraftOrderNotifier& notifier = draft();
  // Customer and address go in one call. The state is read only afterwards, so the test below sees
  // the draft without them.
  notifier.setCustomerWithAddress(std::nullopt, std::nullopt);
  const OrderModel& order = notifier.state();
  if (!shouldAutoSelectFreight(order) || !order.freight) {
    return;
  }
  // A neighbourhood-priced freight depends on the address just removed;
  // zone-priced and flat freights stay.
  std::shared_ptr<FreightModel> freight =
      context_.container.read(freightRepositoryProvider)->getById(order.freight->id);
  // A freight with places is priced by neighbourhood. One the repository no longer knows cannot be
  // judged and stays.
  if (freight && !freight->places.empty()) {
    notifier.setFreight(std::nullopt);
  }
}

// Works in two steps: the only freight that fits the address is applied at once with the locally
// calculated price, then a quote confirms, changes or removes it. It touches no widget, so the
// field set may be gone before it ends; what it needs is the draft, checked before each use that
// follows the wait.
Task<void> DeliveryFields::autoSelectFreight(ProviderContainer& container, std::string tabId,
                                             CustomerAddress address) {
  ProviderContainer* owner = &container;
  const std::string tenantId = owner->read(authenticatedTenantIdProvider);
  const std::string storeId = owner->read(authenticatedStoreIdProvider);
  const std::optional<GeoPoint> origin = storePoint(*owner);
  std::optional<FreightModel> only;
  std::optional<FreightPriceCalculation> local;
  int count = 0;
  for (const FreightModel& freight : owner->read(freightRepositoryProvider)->getByStore(tenantId, storeId)) {
    FreightPriceCalculation calculation = calculateFreightPrice(freight, address, origin);
    // Counts the freights that could be confirmed for this address and remembers the last one.
    // With a count of 1 that last one is the only one.
    if (calculation.confirmable()) {
      ++count;
      only = freight;
      local = calculation;
    }
  }
  // With two or more the choice is the operator's, and with none there is nothing to apply. This
  // test also guarantees that only and local hold a value below.
  if (count != 1 || !owner->exists(orderTabProvider(tabId))) {
    co_return;
  }
  DraftOrderNotifier& draft = owner->read(orderTabProvider(tabId).notifier());
  try {
    draft.setFreight(*only, std::nullopt, local->priceCents, local->time);
  } catch (const std::exception& e) {
    createLogger(kOrderTypeLogger)->warn("Freight {} not applied: {}", only->id, e.what());
    co_return;
  }
  // Only a later change replaces these: a quote that comes back after the
  // operator changed the freight or the address is dropped.
  const std::string appliedFreight = freightBlockKey(draft.state());
  const std::string appliedAddress = addressBlockKey(draft.state());
  FreightPriceCalculation quote;
  try {
    quote = co_await quoteFreightPrice(*only, address, owner->read(freightQuoteServiceProvider),
                                       origin);
  } catch (const std::exception&) {
    // Without a quote the local price applied above simply stays.
    co_return;
  }
  // Two outcomes lead to a change: freight unavailable, which removes it, and a confirmable quote
  // with a price. Anything else, such as a quote without a price, leaves the local one.
  const bool usable = quote.status == FreightPriceStatus::unavailable ||
                      (quote.priceCents && quote.confirmable());
  if (!usable || !owner->exists(orderTabProvider(tabId))) {
    co_return;
  }
  try {
    // The notifier is fetched again, since the reference from before the wait may no longer be
    // good.
    DraftOrderNotifier& now = owner->read(orderTabProvider(tabId).notifier());
    const OrderModel& state = now.state();
    // If the operator picked another freight during the wait, or changed the address, one of the
    // texts differs and the late quote is dropped.
    if (!state.freight || freightBlockKey(state) != appliedFreight ||
        addressBlockKey(state) != appliedAddress) {
      co_return;
    }
    if (quote.status == FreightPriceStatus::unavailable) {
      now.setFreight(std::nullopt);
    } else {
      now.setFreight(*only, std::nullopt, quote.priceCents, quote.time);
    }
  } catch (const std::exception&) {
    // The locally priced freight stays.
  }
}

void DeliveryFields::showFreightPanel() {
  if (!editable_.canEdit) {
    return;
  }
  [](DeliveryFields* self, ProviderContainer* container, std::string tabId,
     AliveToken::Guard alive) -> Task<void> {
    const OrderModel order = container->read(orderTabProvider(tabId)).copy();
    FreightSelectionPanel::Options options;
    // For an order from an external channel the panel also gets the freight the order itself
    // carries.
    if (order.isExternalChannel()) {
      options.orderFreight = order.freight;
    }
    options.customer = storedCustomer(*container, order);
    options.address = draftAddress(order);
    options.currentFreightId = order.freightId();
    std::optional<FreightSelectionResult> result =
        co_await FreightSelectionPanel::show(*self, *container, std::move(options));
    if (!result || !alive || !container->exists(orderTabProvider(tabId))) {
      co_return;
    }
    DraftOrderNotifier& draft = container->read(orderTabProvider(tabId).notifier());
    // The address goes first, so that the freight is set on a draft that already has the address
    // it was chosen for.
    if (result->address) {
      draft.setShippingAddress(result->address);
    }
    try {
      draft.setFreight(result->freight, result->name, result->priceCents, result->time);
    } catch (const std::exception& e) {
      // A freight the draft refuses is logged and goes no further; an address set just above
      // stays.
      createLogger(kOrderTypeLogger)->warn("Freight {} not applied: {}", result->freight.id, e.what());
    }
  }(this, &context_.container, context_.tabId, alive_.guard())
                                                     .detach();
}

void DeliveryFields::showCourierPanel() {
  // The courier has a right of its own, apart from the one that governs customer and freight.
  if (!editable_.canEditCourier) {
    return;
  }
  [](DeliveryFields* self, ProviderContainer* container, std::string tabId,
     AliveToken::Guard alive) -> Task<void> {
    const std::optional<std::string> current = container->read(orderTabProvider(tabId)).courierId();
    std::optional<CourierSelectionResult> result =
        co_await CourierSelectionPanel::show(*self, *container, current);
    if (!result || !alive || !container->exists(orderTabProvider(tabId))) {
      co_return;
    }
    DraftOrderNotifier& draft = container->read(orderTabProvider(tabId).notifier());
    // Clearing is told apart from a choice by its own flag. A result with neither leaves the
    // courier as it was.
    if (result->cleared) {
      draft.setCourier(std::nullopt);
    } else if (result->courier) {
      draft.setCourier(result->courier);
    }
  }(this, &context_.container, context_.tabId, alive_.guard())
                                                     .detach();
}

// --- Panel ------------------------------------------------------------------------

OrderTypePanel::OrderTypePanel(ProviderContainer& container, std::string tabId, bool wide)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      tabId_(std::move(tabId)),
      wide_(wide),
      watches_(container, [this] { update(); }) {
  set_name("order-type-panel");
  if (wide_) {
    get_style_context()->add_class("pdv-order-type-card");
    set_vexpand(true);
  }
  pack_start(selector_, Gtk::PACK_SHRINK);
  // On a wide window the fields scroll inside the card, under chips that stay in place. On a
  // narrow one the holder is packed directly and takes its full height.
  if (wide_) {
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_vexpand(true);
    scroller_.add(holder_);
    pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    pack_start(holder_, Gtk::PACK_SHRINK);
  }
  show_all();
  // The first update() fills the chips and creates the field set; before it holder_ is empty and
  // fields_ must not be used.
  update();
}

void OrderTypePanel::update() {
  // A notification can still arrive when the tab's draft is gone; watching it then would ask for a
  // draft nobody has open.
  if (!container_.exists(orderTabProvider(tabId_))) {
    return;
  }
  const OrderModel& order = watches_.watch(orderTabProvider(tabId_));
  const std::optional<StoreModel>& store = watches_.watch(orderActiveStoreProvider);
  editable_ = orderTypeEditability(order);
  const OrderType type = OrderType::fromString(order.type);
  ProviderContainer* container = &container_;
  const std::string tabId = tabId_;
  // The callback captures only the container and the tab id, which stay the same for this panel.
  // The selector depends on that, as it keeps the first callback while its key is unchanged.
  selector_.update(
      offeredOrderTypes(store ? std::optional<StoreConfig>(store->config) : std::nullopt), type,
      editable_.canEdit, [container, tabId](OrderType picked) {
        DraftOrderNotifier& draft = container->read(orderTabProvider(tabId).notifier());
        // Picking the type the order already has does nothing, so the draft is not touched. The
        // draft's present state is asked, not the one from when the chip was made.
        if (OrderType::fromString(draft.state().type) != picked) {
          draft.setOrderType(picked);
        }
      });
  // Takeout uses the counter's fields. Switching between the two therefore keeps the same field
  // set, with its entry and focus, and only the chips change.
  const OrderType shown = type == OrderType::takeout ? OrderType(OrderType::balcony) : type;
  // A new field set is built only when the kind changes; other changes of the draft go to the
  // existing one at the end.
  if (!fieldsType_ || *fieldsType_ != shown) {
    fieldsType_ = shown;
    // This deletes the old field set, and its alive guard ends with it, so a panel it had opened
    // will not write its result. Each branch below, the default included, gives fields_ a new
    // value.
    clearBox(holder_);
    OrderTypeFieldsContext context{container_, tabId_, wide_};
    switch (shown) {
      case OrderType::delivery:
        fields_ = Gtk::make_managed<DeliveryFields>(context);
        break;
      case OrderType::table:
        fields_ = Gtk::make_managed<TableFields>(context);
        break;
      case OrderType::command:
        fields_ = Gtk::make_managed<CommandFields>(context);
        break;
      default:
        fields_ = Gtk::make_managed<BalconyFields>(context);
        break;
    }
    // The table's grid takes the column's remaining height; the other
    // field sets scroll.
    const bool fill = wide_ && shown == OrderType::table;
    scroller_.set_policy(Gtk::POLICY_NEVER, fill ? Gtk::POLICY_NEVER : Gtk::POLICY_AUTOMATIC);
    holder_.pack_start(*fields_, fill ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    holder_.show_all();
  }
  // Comes last, for new and kept field sets alike: the constructors only lay out the frame, and
  // the order's content arrives here.
  fields_->update(order, editable_);
}

}  // namespace pdv
