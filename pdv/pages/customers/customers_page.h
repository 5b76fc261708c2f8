#pragma once
// "Clientes" at "/customers": the tenant's active customers, 30 at a time
// as the list scrolls, searched by name or phone, created and edited in a
// side panel. The list is the customers list of the page scope.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/provider_subscription_set.h"
#include "base/providers/providers.h"
#include "core/models/customer/customer_model.h"

namespace pdv {

class CustomersListNotifier;

class CustomersPage : public Gtk::Box {
 public:
  explicit CustomersPage(ProviderContainer& container);
  ~CustomersPage() override;

  Gtk::Entry& searchEntry() { return search_; }
  Gtk::Label& countLine() { return count_; }
  Gtk::Button& newButton() { return *new_; }
  // The customer ids of the rows, or the state shown instead.
  const std::vector<std::string>& listedCustomers() const { return listed_; }
  const std::string& bodyState() const { return bodyState_; }
  bool showsMoreRow() const { return moreRow_; }
  // Runs the list's scrolling rule as a scroll to its end does.
  void scrollToEnd();
  // Opens the side panel on a new customer (none) or on `customer`.
  void showCustomerDialog(std::optional<CustomerModel> customer);

 private:
  void refresh();
  void onScrolled();
  CustomersListNotifier& list();
  static Task<void> runCustomerDialog(CustomersPage* self, AliveToken::Guard alive,
                                      std::optional<CustomerModel> customer);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Button* new_ = nullptr;
  Gtk::Entry search_;
  Gtk::Label count_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ScrolledWindow* scroller_ = nullptr;
  std::vector<std::string> listed_;
  std::string bodyState_;
  std::string key_;
  bool moreRow_ = false;
  AliveToken alive_;
};

}  // namespace pdv
