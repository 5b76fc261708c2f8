#pragma once
// The customer beside a conversation: the local customer record when there
// is one, the server's summary of the customer's orders (stats, top
// products, recent orders that open when the terminal has them) and the
// conversation's new-order button.

#include <gtkmm.h>

#include <functional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/models/inbox/customer_summary.h"

namespace pdv {

class InboxCustomerCard : public Gtk::ScrolledWindow {
 public:
  // `newOrderControl` is managed; the card keeps it across redraws.
  InboxCustomerCard(ProviderContainer& container, std::string conversationId,
                    std::function<void()> onClose, Gtk::Widget* newOrderControl);

  const std::string& conversationId() const { return conversationId_; }

 private:
  void render();
  void requestSummary(const std::string& customerId, bool force);
  Gtk::Widget* summaryBody(const CustomerSummary& summary);
  Gtk::Widget* recentOrderRow(const CustomerRecentOrder& order);

  ProviderContainer& container_;
  std::string conversationId_;
  std::function<void()> onClose_;
  bool firstDrawing_ = true;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box slot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 8};
  ProviderSubscriptionSet watches_;
  AliveToken alive_;
};

}  // namespace pdv
