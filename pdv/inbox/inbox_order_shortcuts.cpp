#include "pdv/inbox/inbox_order_shortcuts.h"

#include <algorithm>

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/customer_repository.h"
#include "pdv/board/status_columns.h"
#include "pdv/inbox/customer_summary_store.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/workflow/order_quick_actions.h"

namespace pdv {

std::optional<OrderTab> draftTabForConversation(const OpenOrdersState& state,
                                                std::string_view conversationId) {
  for (auto tab = state.tabs.rbegin(); tab != state.tabs.rend(); ++tab) {
    if (!tab->orderId && tab->inboxLink && tab->inboxLink->conversationId == conversationId) {
      return *tab;
    }
  }
  return std::nullopt;
}

std::optional<int> ongoingOrderColumn(const OrderModel& order) {
  return orderStatusColumnIndex(order);
}

std::string ongoingOrderColumnTitle(const OrderModel& order) {
  if (const std::optional<int> column = ongoingOrderColumn(order)) {
    return orderStatusColumns()[static_cast<std::size_t>(*column)].title;
  }
  return effectiveOrderStatus(order);
}

bool isOngoingOrder(const OrderModel& order) {
  const std::optional<int> column = ongoingOrderColumn(order);
  return column && *column != static_cast<int>(orderStatusColumns().size()) - 1;
}

std::vector<std::shared_ptr<OrderModel>> ongoingOrdersOfCustomer(
    const std::vector<std::shared_ptr<OrderModel>>& orders, std::string_view customerId) {
  std::vector<std::shared_ptr<OrderModel>> found;
  for (const auto& order : orders) {
    if (order && order->customer && order->customer->id == customerId && isOngoingOrder(*order)) {
      found.push_back(order);
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a->createdAt > b->createdAt; });
  return found;
}

std::optional<std::string> inboxCustomerFormPhone(const std::optional<std::string>& phone) {
  std::string form = CustomerRepository::formPhone(phone.value_or(""));
  if (form.empty()) {
    return std::nullopt;
  }
  return form;
}

std::string newOrderButtonLabel(const InboxConversation& conversation,
                                const std::optional<std::string>& customerName, bool compact) {
  if (compact) {
    return "Novo pedido";
  }
  const std::string name = inboxTrim(customerName.value_or(""));
  if (!name.empty()) {
    // The first word: words are split at runs of white space.
    std::size_t end = 0;
    while (end < name.size() && !isInboxWhitespace(static_cast<unsigned char>(name[end]))) {
      ++end;
    }
    return "Novo pedido para " + name.substr(0, end);
  }
  return "Novo pedido para " + inboxListTitle(conversation);
}

std::optional<std::string> ongoingOrderButtonText(const OngoingOrders& ongoing) {
  if (ongoing.draft) {
    return "Continuar pedido";
  }
  if (ongoing.orders.size() == 1) {
    const OrderModel& order = *ongoing.orders.front();
    return "Pedido #" + order.control + " · " + ongoingOrderColumnTitle(order);
  }
  if (ongoing.orders.size() > 1) {
    return std::to_string(ongoing.orders.size()) + " pedidos em andamento";
  }
  return std::nullopt;
}

std::string ongoingOrderMenuText(const OrderModel& order, const date::time_zone* zone) {
  return "#" + order.control + " · " + ongoingOrderColumnTitle(order) + " · " +
         inboxClockLabel(order.createdAt, zone);
}

InboxLink inboxLinkFor(const std::string& conversationId, const std::string& title) {
  return InboxLink{.conversationId = conversationId, .title = title};
}

const ProviderFamily<Provider<OngoingOrders>, std::string> ongoingOrdersForConversationProvider{
    "ongoingOrdersForConversationProvider",
    [](Ref& ref, const std::string& conversationId) -> OngoingOrders {
      OngoingOrders ongoing;
      ongoing.draft = draftTabForConversation(ref.watch(openOrdersProvider), conversationId);
      const auto& customer = ref.watch(customerForConversationProvider(conversationId));
      const auto& found = customer.valueIfAny();
      if (!found || !*found) {
        return ongoing;
      }
      const auto& orders = ref.watch(ordersStreamProvider).valueIfAny();
      if (orders) {
        ongoing.orders = ongoingOrdersOfCustomer(*orders, (*found)->id);
      }
      return ongoing;
    },
    {.autoDispose = true}};

const ProviderFamily<Provider<bool>, std::string> hasOngoingOrderProvider{
    "hasOngoingOrderProvider",
    [](Ref& ref, const std::string& conversationId) -> bool {
      if (!ref.watch(inboxEnabledProvider)) {
        return false;
      }
      const OngoingOrders& ongoing = ref.watch(ongoingOrdersForConversationProvider(conversationId));
      return ongoing.draft.has_value() || !ongoing.orders.empty();
    },
    {.autoDispose = true}};

}  // namespace pdv
