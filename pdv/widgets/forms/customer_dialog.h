#pragma once
// The form in which an operator creates or edits a customer, with the
// customer's addresses edited in the address form shown in its place. It
// stores nothing: the finished record goes to `onSave`, which completes and
// saves it; the container removes the form after a successful save. `show`
// is that container as a side panel.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/customer/customer_model.h"
#include "pdv/widgets/auth/form_field.h"
#include "pdv/widgets/forms/address_dialog.h"
#include "ui/dialog/app_dialog.h"

namespace pdv {

class CustomerDialog : public Gtk::Box {
 public:
  using SaveCallback = std::function<Task<void>(CustomerModel)>;

  struct Options {
    std::optional<CustomerModel> customer;
    SaveCallback onSave;
    std::function<void()> onCancel;
    std::optional<std::string> initialName;
    std::optional<std::string> initialPhone;
  };

  CustomerDialog(ProviderContainer& container, Options options);
  ~CustomerDialog() override;

  // The form in a side panel: the record `onSave` accepted, or nothing when
  // cancelled or dismissed. A failing `onSave` leaves the form open.
  static Task<std::optional<CustomerModel>> show(Gtk::Widget& context, ProviderContainer& container,
                                                 Options options);

  // The confirm button's action.
  void save();
  // A back action (Escape, or a click on the barrier of the panel holding
  // the form): closes the address form when it is open (true), else leaves
  // the decision to the container (false).
  bool handleBack();
  // Opens the address form on the address at `index`, or on a new one.
  void openAddressForm(std::optional<std::size_t> index);
  void closeAddressForm();

  FormField& nameField() { return name_; }
  FormField& phoneField() { return phone_; }
  FormField& emailField() { return email_; }
  FormField& documentField() { return document_; }
  DialogActionButtons& actions() { return *actions_; }
  Gtk::Button& addAddressButton() { return addAddress_; }
  Gtk::Box& addressList() { return addressList_; }
  const std::vector<CustomerAddress>& workingAddresses() const { return addresses_; }
  AddressDialog* addressForm() { return addressForm_; }
  Gtk::Label& addressHeading() { return addressHeading_; }
  bool saving() const { return saving_; }

 private:
  void buildForm();
  void rebuildAddressList();
  void scheduleAddressListRebuild();
  void applyAddress(CustomerAddress address);
  void setSaving(bool saving);
  void attachBackKey();
  // Hears clicks on the barrier of the panel holding this form; false while
  // the host has not registered that panel yet.
  bool hearBarrier();
  bool validate();
  static Task<void> runSave(CustomerDialog* self, AliveToken::Guard alive, CustomerModel record);

  ProviderContainer& container_;
  Options options_;
  std::vector<CustomerAddress> addresses_;

  Gtk::Stack stack_;
  Gtk::Box form_{Gtk::ORIENTATION_VERTICAL, 12};
  FormField name_{"Nome *", "avatar-default-symbolic"};
  FormField phone_{"Telefone", "call-start-symbolic"};
  FormField email_{"Email", "mail-unread-symbolic"};
  FormField document_{"CPF/CNPJ", "contact-new-symbolic"};
  Gtk::Box addressHeader_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label addressesTitle_;
  Gtk::Button addAddress_;
  Gtk::Box addressList_{Gtk::ORIENTATION_VERTICAL, 0};
  DialogActionButtons* actions_ = nullptr;
  AppDialog* frame_ = nullptr;

  Gtk::Box addressPage_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label addressHeading_;
  AddressDialog* addressForm_ = nullptr;
  std::optional<std::size_t> editingIndex_;

  bool saving_ = false;
  sigc::connection backKey_;
  sigc::connection barrierPress_;
  AliveToken alive_;
};

}  // namespace pdv
