#pragma once
// The side panel in which the operator finds, creates or edits the customer
// of an order and, for a delivery, chooses or adds the delivery address. It
// works in steps (list, details, customer form, address forms) and saves
// customers and addresses at once through the customer repository; the
// order itself is left to the opener, which applies the result.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/customer/customer_address.h"
#include "core/models/customer/customer_model.h"
#include "pdv/editor/customer_selection_rules.h"
#include "pdv/pages/order_editor/selection/pick_panel.h"

namespace pdv {

class AddressDialog;
class CustomerDialog;
class CustomerInfoHeader;
class CustomerListTile;
class SelectableAddressCard;
class SelectionPanelHeader;

struct CustomerSelectionResult {
  CustomerModel customer;
  std::optional<CustomerAddress> address;
};

class CustomerSelectionPanel : public Gtk::Box {
 public:
  struct Options {
    std::optional<CustomerModel> initialCustomer{};
    std::optional<CustomerAddress> initialAddress{};
    bool requiresAddress = false;
    std::optional<std::string> newCustomerName{};
    std::optional<std::string> newCustomerPhone{};
  };

  // Nothing when the panel is closed without a result.
  static Task<std::optional<CustomerSelectionResult>> show(Gtk::Widget& context,
                                                           ProviderContainer& container,
                                                           Options options);

  CustomerSelectionPanel(ProviderContainer& container, Options options,
                         SelectionPanelHeader& header);
  ~CustomerSelectionPanel() override;

  CustomerSelectionStep step() const { return step_; }
  const std::optional<CustomerModel>& selectedCustomer() const { return selected_; }
  const std::optional<CustomerAddress>& selectedAddress() const { return selectedAddress_; }

  Gtk::Entry& searchEntry() { return search_; }
  Gtk::Button& newCustomerButton() { return newCustomer_; }
  Gtk::Button& confirmButton() { return bar_.confirmButton(); }
  Gtk::Button& cancelButton() { return bar_.cancelButton(); }
  std::vector<CustomerListTile*> customerTiles();
  // The empty list's title and subtitle, when shown.
  std::vector<std::string> emptyTexts() const { return emptyTexts_; }
  CustomerInfoHeader* infoHeader() { return infoHeader_; }
  std::vector<SelectableAddressCard*> addressCards() { return addressCards_; }
  Gtk::Button* addAddressButton() { return addAddress_; }
  std::string addressesHeading() const { return heading_; }
  std::string noAddressText() const { return noAddressText_; }
  CustomerDialog* customerDialog() { return customerDialog_; }
  AddressDialog* addressDialog() { return addressDialog_; }
  Gtk::ScrolledWindow& listScroller() { return listScroller_; }

  // A tap on a customer of the list.
  void selectCustomer(const CustomerModel& customer);
  // The back gesture: true when it stepped back instead of closing.
  bool handleBack();

 private:
  void setStep(CustomerSelectionStep step);
  void showStep();
  void refreshRows();
  void refreshActions();
  void maybeLoadMore();
  Gtk::Widget* buildListView();
  Gtk::Widget* buildDetailsView();
  Gtk::Widget* buildCustomerForm();
  Gtk::Widget* buildAddressForm(bool editing);
  void cancelForm();
  void confirm();
  void attachBackKey();

  static Task<void> persistCustomer(CustomerSelectionPanel* self, AliveToken::Guard alive,
                                    CustomerModel filled);
  static Task<void> persistAddress(CustomerSelectionPanel* self, AliveToken::Guard alive,
                                   CustomerAddress address);

  ProviderContainer& container_;
  SelectionPanelHeader& header_;
  bool requiresAddress_;
  CustomerSelectionStep step_ = CustomerSelectionStep::list;
  std::optional<CustomerModel> selected_;
  std::optional<CustomerAddress> selectedAddress_;
  std::optional<CustomerModel> editing_;
  std::optional<CustomerAddress> editingAddress_;
  std::optional<std::string> prefillName_;
  std::optional<std::string> prefillPhone_;
  bool savingAddress_ = false;

  ProviderSubscriptionSet watches_;
  Gtk::Stack stack_;
  Gtk::Widget* stepPage_ = nullptr;
  Gtk::Box listView_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Entry search_;
  Gtk::Button newCustomer_;
  Gtk::ScrolledWindow listScroller_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 8};
  std::vector<std::string> emptyTexts_;
  PickActionBar bar_{[this] { confirm(); }};

  CustomerInfoHeader* infoHeader_ = nullptr;
  std::vector<SelectableAddressCard*> addressCards_;
  Gtk::Button* addAddress_ = nullptr;
  std::string heading_;
  std::string noAddressText_;
  CustomerDialog* customerDialog_ = nullptr;
  AddressDialog* addressDialog_ = nullptr;
  sigc::connection backKey_;
  sigc::connection scrolled_;
  AliveToken alive_;
};

}  // namespace pdv
