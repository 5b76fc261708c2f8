#pragma once
// The order's summary cards for the customer, the freight and the courier,
// and the rows and headers the customer, freight and courier panels are
// made of.

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/models/catalog/freight_model.h"
#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"
#include "pdv/editor/freight_price.h"
#include "ui/widgets/padded_event_box.h"

namespace pdv {

// A summary card: a tile with an icon, a caption over a value, extra lines
// under the value, and at the end a chevron (empty form) or a close button
// (filled form, with a remove action). A tap outside the close button runs
// the tap action; without one the card does nothing.
class SummaryCard : public PaddedEventBox {
 public:
  SummaryCard(const std::string& caption, const std::string& iconName, bool filledTile,
              const std::string& value, bool prompt, std::function<void()> onTap);

  Gtk::Box& details() { return details_; }
  // Adds the close button (its tooltip names what it removes).
  void setRemove(const std::string& tooltip, std::function<void()> onRemove);
  // Adds a chevron at the end.
  void setChevron();

  Gtk::Label& valueLabel() { return value_; }
  Gtk::Button* removeButton() { return remove_; }
  void tap();
  // What a screen reader reads: the caption, the value and the lines under
  // it ("Cliente: Ana Souza, (11) 98888-7777").
  std::string reading() const;

 protected:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box tile_;
  Gtk::Box text_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label caption_;
  Gtk::Label value_;
  Gtk::Box details_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Button* remove_ = nullptr;
  std::function<void()> onTap_;
};

using RouteOpener = std::function<void(const std::string& uri)>;

struct CustomerCardOptions {
  std::optional<std::string> name;
  std::optional<std::string> phone;
  std::optional<CustomerAddress> address;
  bool required = false;
  bool requiresAddress = false;
  std::function<void()> onTap;
  std::function<void()> onRemove;
  // Opens the map route of the address; none leaves the button out.
  RouteOpener openRoute;
  // The map service's address (an https base).
  std::string mapBase;
};

// "Cliente": the empty card ("Selecionar cliente", with "*" when required)
// or the customer with phone, address (and its route button and reference)
// or the missing-address warning.
class CustomerCard : public SummaryCard {
 public:
  explicit CustomerCard(CustomerCardOptions options);
  bool filled() const { return filled_; }
  Gtk::Button* routeButton() { return route_; }
  Gtk::Label* addressLabel() { return address_; }
  Gtk::Label* warningLabel() { return warning_; }
  Gtk::Label* referenceLabel() { return reference_; }

 private:
  bool filled_;
  Gtk::Button* route_ = nullptr;
  Gtk::Label* address_ = nullptr;
  Gtk::Label* warning_ = nullptr;
  Gtk::Label* reference_ = nullptr;
};

// "Frete": "Selecionar frete *", or the freight's name with its price pill.
class FreightCard : public SummaryCard {
 public:
  FreightCard(std::optional<std::string> name, std::int64_t priceCents,
              std::function<void()> onTap, std::function<void()> onRemove);
  bool filled() const { return filled_; }
  Gtk::Label* priceLabel() { return price_; }

 private:
  bool filled_;
  Gtk::Label* price_ = nullptr;
};

// "Entregador": "Selecionar entregador", or the courier's name.
class CourierCard : public SummaryCard {
 public:
  CourierCard(std::optional<std::string> courierName, std::function<void()> onTap,
              std::function<void()> onRemove);
  bool filled() const { return filled_; }

 private:
  bool filled_;
};

// A round avatar with a letter, or an icon when one is given.
Gtk::Widget* pickAvatar(const std::string& letter, const std::string& iconName, bool selected);

// A clickable row of a panel's list.
class PickRow : public Gtk::Button {
 public:
  PickRow(bool selected, std::function<void()> onTap);
  bool selected() const { return selected_; }

 protected:
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 12};
  bool selected_;
};

// A customer of the search list: avatar letter, name, phone, address count.
class CustomerListTile : public PickRow {
 public:
  CustomerListTile(const CustomerModel& customer, bool selected, std::function<void()> onTap);
  const std::string& customerId() const { return id_; }
  std::string avatarText() const { return letter_; }
  // The address-count pill's number, when shown.
  std::optional<std::string> addressCount() const { return count_; }

 private:
  std::string id_;
  std::string letter_;
  std::optional<std::string> count_;
};

// The chosen customer: name, phone and e-mail, "Editar" and "Limpar selecao".
class CustomerInfoHeader : public Gtk::Box {
 public:
  CustomerInfoHeader(const CustomerModel& customer, std::function<void()> onEdit,
                     std::function<void()> onClear);
  Gtk::Button& editButton() { return *edit_; }
  Gtk::Button& clearButton() { return *clear_; }

 private:
  Gtk::Button* edit_ = nullptr;
  Gtk::Button* clear_ = nullptr;
};

// One address of the chosen customer; selectable only with a select action.
class SelectableAddressCard : public PaddedEventBox {
 public:
  SelectableAddressCard(const CustomerAddress& address, bool selected,
                        std::function<void()> onSelect, std::function<void()> onEdit);
  const std::string& addressId() const { return id_; }
  bool selectable() const { return static_cast<bool>(onSelect_); }
  bool selected() const { return selected_; }
  Gtk::Button& editButton() { return *edit_; }
  void tap();

 private:
  std::string id_;
  bool selected_;
  std::function<void()> onSelect_;
  Gtk::Button* edit_ = nullptr;
};

// A freight of the panel's list: name and "N bairros" or the standard price.
class FreightListTile : public PickRow {
 public:
  FreightListTile(const FreightModel& freight, bool selected, std::function<void()> onTap);
  const std::string& freightId() const { return id_; }

 private:
  std::string id_;
};

// The chosen freight with "Limpar selecao".
class FreightInfoHeader : public Gtk::Box {
 public:
  FreightInfoHeader(const FreightModel& freight, std::function<void()> onClear);
  Gtk::Button& clearButton() { return *clear_; }

 private:
  Gtk::Button* clear_ = nullptr;
};

// The price of a calculation, coloured by its status.
class FreightPricePanel : public Gtk::Box {
 public:
  explicit FreightPricePanel(const FreightPriceCalculation& calculation);
  // The price and the lines under it, as shown.
  std::vector<std::string> texts() const { return texts_; }

 private:
  std::vector<std::string> texts_;
};

// A row of the courier panel: avatar (letter or icon), name, a check when
// selected.
class CourierPickRow : public PickRow {
 public:
  CourierPickRow(const std::string& name, bool selected, std::function<void()> onTap,
                 std::optional<std::string> iconName = std::nullopt);
  const std::string& name() const { return name_; }
  std::string avatarText() const { return letter_; }

 private:
  std::string name_;
  std::string letter_;
};

}  // namespace pdv
