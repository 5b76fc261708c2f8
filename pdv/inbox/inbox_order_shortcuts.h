#pragma once
// Which orders of a conversation's customer are still in progress and which
// unsaved order tab was started from the conversation: what the thread
// header's and the customer card's order buttons show and open.

#include <date/tz.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/order/order_model.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/order/order_tab.h"

namespace pdv {

struct OngoingOrders {
  // The unsaved order tab started from the conversation.
  std::optional<OrderTab> draft;
  // The customer's orders in progress, newest first.
  std::vector<std::shared_ptr<OrderModel>> orders;

  friend bool operator==(const OngoingOrders&, const OngoingOrders&) = default;
};

// The right-most open tab without an order id whose link names the
// conversation.
std::optional<OrderTab> draftTabForConversation(const OpenOrdersState& state,
                                                std::string_view conversationId);
// The board column of an order (an iFood dispute without status counts as
// a cancellation request); none when no column knows its status.
std::optional<int> ongoingOrderColumn(const OrderModel& order);
// The column's title, or the status looked at, as stored, for an order of
// no column.
std::string ongoingOrderColumnTitle(const OrderModel& order);
// In progress: in a column other than the closed one.
bool isOngoingOrder(const OrderModel& order);
// The customer's ongoing orders among `orders`, newest first.
std::vector<std::shared_ptr<OrderModel>> ongoingOrdersOfCustomer(
    const std::vector<std::shared_ptr<OrderModel>>& orders, std::string_view customerId);
// The conversation's phone in the customer form's digits; none when empty.
std::optional<std::string> inboxCustomerFormPhone(const std::optional<std::string>& phone);
// "Novo pedido" (compact) or "Novo pedido para " and the customer's first
// name, else the conversation's list title.
std::string newOrderButtonLabel(const InboxConversation& conversation,
                                const std::optional<std::string>& customerName, bool compact);
// The ongoing-order button's text: "Continuar pedido", "Pedido #12 · Prontos"
// or "3 pedidos em andamento"; none when there is nothing to show.
std::optional<std::string> ongoingOrderButtonText(const OngoingOrders& ongoing);
// A menu entry: "#12 · Prontos · 14:05".
std::string ongoingOrderMenuText(const OrderModel& order, const date::time_zone* zone);
// The link an order tab opened from the conversation carries.
InboxLink inboxLinkFor(const std::string& conversationId, const std::string& title);

extern const ProviderFamily<Provider<OngoingOrders>, std::string>
    ongoingOrdersForConversationProvider;
// The inbox is on and the conversation has a draft tab or an ongoing order.
extern const ProviderFamily<Provider<bool>, std::string> hasOngoingOrderProvider;

}  // namespace pdv
