#pragma once
// The checkout's order type panel: the type chips over the fields of the
// chosen type (counter, command, table, delivery). It keeps no order state:
// it follows the tab's draft and changes it only through the draft's own
// operations; customer, freight, courier and schedule are chosen in side
// panels that hand their result back to the field that opened them.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "core/models/order/order_model.h"
#include "pdv/editor/order_type_rules.h"
#include "pdv/widgets/auth/form_field.h"
#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "core/models/customer/customer_address.h"
#include "pdv/order/draft_order_notifier.h"

namespace pdv {

class CustomerCard;
class FreightCard;
class CourierCard;
class ScheduleField;
class TableSelector;

// One chip of the type row.
class OrderTypeChip : public Gtk::Button {
 public:
  OrderTypeChip(OrderType type, bool selected, bool enabled, std::function<void()> onTap);
  OrderType type() const { return type_; }
  bool selected() const { return selected_; }
  // The label under the icon instead of beside it.
  void setStacked(bool stacked);
  bool stacked() const { return content_->get_orientation() == Gtk::ORIENTATION_VERTICAL; }
  // The natural width the chip has with the icon beside the label.
  int lineNaturalWidth() const;

 private:
  OrderType type_;
  bool selected_;
  Gtk::Box* content_ = nullptr;
  Gtk::Image* icon_ = nullptr;
  Gtk::Label* label_ = nullptr;
};

// The offered types as chips: equal widths from 100 px a chip, else a
// scrolling row of natural widths.
class OrderTypeSelector : public Gtk::Box {
 public:
  OrderTypeSelector();
  void update(const std::vector<OrderType>& offered, OrderType current, bool canEdit,
              std::function<void(OrderType)> onPick);
  const std::vector<OrderTypeChip*>& chips() const { return chips_; }
  bool fillsRow() const { return fills_; }

 private:
  void layoutChips(bool force);
  // Whether the chips fill the row at `width`, and whether in equal widths.
  std::pair<bool, bool> arrangementAt(int width) const;

  Gtk::ScrolledWindow scroller_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 4};
  std::vector<OrderTypeChip*> chips_;
  bool fills_ = true;
  bool equal_ = true;
  int width_ = 0;
  std::string key_;
};

// What every field set is told when the draft changes.
struct OrderTypeFieldsContext {
  ProviderContainer& container;
  std::string tabId;
  bool wide = true;
};

class OrderTypeFields : public Gtk::Box {
 public:
  explicit OrderTypeFields(OrderTypeFieldsContext context)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), context_(std::move(context)) {}
  virtual void update(const OrderModel& draft, const OrderTypeEditability& editable) = 0;

 protected:
  DraftOrderNotifier& draft() const;
  OrderTypeFieldsContext context_;
  AliveToken alive_;
};

class BalconyFields : public OrderTypeFields {
 public:
  explicit BalconyFields(OrderTypeFieldsContext context);
  void update(const OrderModel& draft, const OrderTypeEditability& editable) override;
  FormField* nameField() { return name_; }
  CustomerCard* customerCard() { return card_; }
  ScheduleField& scheduleField() { return *schedule_; }

 private:
  FormField* name_ = nullptr;
  CustomerCard* card_ = nullptr;
  Gtk::Box top_{Gtk::ORIENTATION_VERTICAL, 0};
  ScheduleField* schedule_ = nullptr;
  std::string cardKey_;
  bool canEdit_ = false;
  bool applying_ = false;
};

class CommandFields : public OrderTypeFields {
 public:
  explicit CommandFields(OrderTypeFieldsContext context);
  void update(const OrderModel& draft, const OrderTypeEditability& editable) override;
  FormField& codeField() { return code_; }

 private:
  FormField code_{"Código da Comanda *", "tag-symbolic"};
  bool started_ = false;
};

class TableFields : public OrderTypeFields {
 public:
  explicit TableFields(OrderTypeFieldsContext context);
  void update(const OrderModel& draft, const OrderTypeEditability& editable) override;
  FormField* nameField() { return name_; }
  FormField* commandField() { return command_; }
  TableSelector* selector() { return selector_; }

 private:
  Gtk::Box top_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box tableSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  FormField* name_ = nullptr;
  FormField* command_ = nullptr;
  CustomerCard* card_ = nullptr;
  TableSelector* selector_ = nullptr;
  std::string topKey_;
  std::string tableKey_;
};

class DeliveryFields : public OrderTypeFields {
 public:
  explicit DeliveryFields(OrderTypeFieldsContext context);
  void update(const OrderModel& draft, const OrderTypeEditability& editable) override;
  CustomerCard* customerCard() { return customer_; }
  FreightCard* freightCard() { return freight_; }
  CourierCard* courierCard() { return courier_; }
  ScheduleField& scheduleField() { return *schedule_; }

  // Sets the one freight that can price `address`, then its road quote
  // (unless the operator changed the freight or the address meanwhile).
  static Task<void> autoSelectFreight(ProviderContainer& container, std::string tabId,
                                      CustomerAddress address);

 private:
  void showCustomerPanel();
  void removeCustomer();
  void showFreightPanel();
  void showCourierPanel();

  Gtk::Box cards_{Gtk::ORIENTATION_VERTICAL, 16};
  CustomerCard* customer_ = nullptr;
  FreightCard* freight_ = nullptr;
  CourierCard* courier_ = nullptr;
  ScheduleField* schedule_ = nullptr;
  std::string key_;
  OrderTypeEditability editable_;
};

class OrderTypePanel : public Gtk::Box {
 public:
  // `wide`: the checkout's three-column layout (a card that fills the
  // column's height); otherwise the panel takes only its content's height.
  OrderTypePanel(ProviderContainer& container, std::string tabId, bool wide);

  OrderTypeSelector& selector() { return selector_; }
  OrderTypeFields* fields() { return fields_; }
  const OrderTypeEditability& editability() const { return editable_; }

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  bool wide_;
  OrderTypeSelector selector_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box holder_{Gtk::ORIENTATION_VERTICAL, 0};
  OrderTypeFields* fields_ = nullptr;
  std::optional<OrderType> fieldsType_;
  OrderTypeEditability editable_;
  ProviderSubscriptionSet watches_;
};

}  // namespace pdv
