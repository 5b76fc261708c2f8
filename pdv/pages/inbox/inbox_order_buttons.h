#pragma once
// The order shortcuts of a conversation: "Novo pedido" opens an order tab
// for the conversation's customer, linked to the conversation (or brings
// back the unsaved tab already started from it); the ongoing-order button
// opens the customer's orders still in progress.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

class NewOrderButton : public Gtk::Box {
 public:
  NewOrderButton(ProviderContainer& container, std::string conversationId, bool fullWidth,
                 bool compact);

  // Null while the conversation is not listed.
  Gtk::Button* button() { return button_; }
  bool busy() const { return busy_; }
  std::string label() const { return label_; }
  // The press, as a click runs it.
  void press();

 private:
  void render();
  static Task<void> start(NewOrderButton* self, AliveToken::Guard guard);

  ProviderContainer& container_;
  std::string conversationId_;
  bool fullWidth_;
  bool compact_;
  bool busy_ = false;
  std::string label_;
  Gtk::Button* button_ = nullptr;
  ProviderSubscriptionSet watches_;
  AliveToken alive_;
};

// Opens a stored order from the conversation: its tab carries the
// conversation's link and leads back to it.
void openOrderFromConversation(ProviderContainer& container, const std::string& conversationId,
                               const OrderModel& order, bool withLink = true);

class OngoingOrderButton : public Gtk::Box {
 public:
  OngoingOrderButton(ProviderContainer& container, std::string conversationId);

  Gtk::Button* button() { return button_; }
  Gtk::Menu* menu() { return menu_.get(); }
  std::string text() const { return text_; }

 private:
  void render();

  ProviderContainer& container_;
  std::string conversationId_;
  Gtk::Button* button_ = nullptr;
  std::unique_ptr<Gtk::Menu> menu_;
  std::string text_;
  ProviderSubscriptionSet watches_;
};

// Navigates with the application's router, when there is one.
void inboxGo(ProviderContainer& container, const std::string& location);

}  // namespace pdv
