#pragma once
// The rows shown around an order in its tab: the warning that another
// device changed it, the way back to the WhatsApp conversation the tab came
// from, the read-only list of its current lines, and the opening of its
// conversation.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_item.h"
#include "core/models/order/order_model.h"

namespace pdv {

class RemoteChangeBanner : public Gtk::Revealer {
 public:
  RemoteChangeBanner(ProviderContainer& container, std::string tabId);

  bool shown() const { return get_reveal_child(); }
  Gtk::Button& reloadButton() { return *reload_; }
  Gtk::Button& dismissButton() { return *dismiss_; }

 private:
  void update();

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  Gtk::Button* reload_ = nullptr;
  Gtk::Button* dismiss_ = nullptr;
};

// Shown while the enclosing tab was opened from a conversation and the
// inbox is on; goes to that conversation, leaving the tab open.
class InboxReturnChip : public Gtk::Box {
 public:
  explicit InboxReturnChip(ProviderContainer& container);

  bool shown() const { return chip_.get_visible(); }
  Gtk::Button& chip() { return chip_; }

 private:
  void update();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Button chip_;
  Gtk::Label label_;
  std::optional<std::string> conversationId_;
};

// "Pedido atual" with one row per cart line; nothing without lines.
class CurrentOrderItems : public Gtk::Box {
 public:
  explicit CurrentOrderItems(const std::vector<OrderItem>& items);
  std::vector<std::string> rowTexts() const { return rows_; }

 private:
  std::vector<std::string> rows_;
};

// The inbox's dialog that starts a new conversation with a phone; gives
// the started conversation's record. Until the inbox binds it, it opens
// nothing (no conversation).
using NewConversationLauncher = std::function<Task<std::optional<boost::json::object>>(
    Gtk::Widget& context, std::optional<std::string> initialPhone)>;
extern const Provider<NewConversationLauncher> newConversationLauncherProvider;

// Whether the details bar offers the conversation, and how it calls it.
bool canOpenOrderConversation(ProviderContainer& container, const OrderModel& order);
bool orderConversationUsesInbox(ProviderContainer& container, const OrderModel& order);

// Opens the order's conversation from `context` (see order_conversation.h);
// nothing more happens once `context` has left its window.
Task<void> openOrderConversation(Gtk::Widget& context, ProviderContainer& container,
                                 OrderModel order);

}  // namespace pdv
