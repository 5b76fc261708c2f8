/*
 * Opens the WhatsApp conversation of an order, trying the inbox first and the messenger on this
 * computer second. openOrderConversation reserves the order id in a shared set, hands the search
 * to lookUp and then releases the id, so a second request for the same order meanwhile returns at
 * once. A hit navigates to the conversation; a miss or failure falls back to the local number, and
 * without one the user gets the new-conversation dialog or an error. The screen may disappear
 * during a wait, so mounted() is asked again afterwards.
 */
#include "pdv/editor/order_conversation.h"

#include <algorithm>

#include "core/logging/logger.h"
#include "pdv/editor/order_inbox_port.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/router/pdv_routes.h"

namespace pdv {

namespace {

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks only the 8-4-4-4-12 shape, 36 characters with hex digits of either case. Each index is
// compared with the size before it is read, and the final test rejects trailing characters.
bool looksLikeUuid(const std::string& id) {
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  std::size_t at = 0;
  for (int g = 0; g < 5; ++g) {
    if (g > 0) {
      if (at >= id.size() || id[at] != '-') {
        return false;
      }
      ++at;
    }
    for (int i = 0; i < kGroups[g]; ++i, ++at) {
      if (at >= id.size() || !isHex(id[at])) {
        return false;
      }
    }
  }
  return at == id.size();
}

std::optional<std::string> customerPhone(const OrderModel& order) {
  if (!order.customer) {
    return std::nullopt;
  }
  return order.customer->phone;
}

bool inboxEnabled(ProviderContainer& container) {
  try {
    return container.read(inboxSettingsProvider).enabled;
  } catch (const std::exception& e) {
    createLogger("OrderConversation")->debug("Inbox settings unavailable: {}", e.what());
    // A setting that can't be read counts as off, so the opening goes straight to the local
    // messenger.
    return false;
  }
}

// Takes its arguments by value, because references could dangle while the coroutine is suspended.
Task<void> openLocal(LocalWhatsAppLauncher launcher, std::string number,
                     OrderConversationScreen screen) {
  Task<bool> opening = openLocalWhatsApp(std::move(launcher), std::move(number));
  const bool opened = co_await opening;
  if (!opened && screen.mounted()) {
    screen.showError(kLocalWhatsAppFailed);
  }
}

std::optional<std::string> conversationIdOf(const boost::json::object& conversation) {
  const boost::json::value* id = conversation.if_contains("id");
  if (id == nullptr || !id->is_string() || id->as_string().empty()) {
    return std::nullopt;
  }
  return std::string(id->as_string());
}

void goTo(const OrderConversationScreen& screen, const std::shared_ptr<OrderInboxPort>& inbox,
          const boost::json::object& conversation) {
  if (std::optional<std::string> id = conversationIdOf(conversation)) {
    // Remembered before navigating, so the port already has the conversation when the route
    // changes.
    inbox->remember(conversation);
    screen.go(PdvRoutes::inboxConversation(*id));
  }
}

// Everything after the lookup starts; the caller releases the order id.
Task<void> lookUp(std::shared_ptr<OrderInboxPort> inbox, LocalWhatsAppLauncher launcher,
                  OrderModel order, std::optional<std::string> local,
                  OrderConversationScreen screen) {
  bool failed = false;
  try {
    Task<std::optional<boost::json::object>> finding =
        inbox->find(inboxOrderLookupId(order), inboxOrderLookupPhone(order));
    std::optional<boost::json::object> found = co_await finding;
    if (!screen.mounted()) {
      co_return;
    }
    if (found) {
      goTo(screen, inbox, *found);
      co_return;
    }
    // The dialog is only for a miss without a local number. With one, control leaves the try block
    // and reaches the local launch below.
    if (!local) {
      Task<std::optional<boost::json::object>> dialog =
          screen.newConversation(inboxOrderLookupPhone(order));
      std::optional<boost::json::object> started = co_await dialog;
      if (started && screen.mounted() && conversationIdOf(*started)) {
        goTo(screen, inbox, *started);
      }
      co_return;
    }
  } catch (const std::exception& e) {
    createLogger("OrderConversation")->warn("Inbox lookup failed: {}", typeid(e).name());
    // C++ forbids co_await inside a catch handler, so the failure is carried in a flag to the code
    // below, which can still wait for the local launch.
    failed = true;
  }
  if (!screen.mounted()) {
    co_return;
  }
  if (local) {
    Task<void> opening = openLocal(std::move(launcher), *local, screen);
    co_await opening;
  } else if (failed) {
    screen.showError(kConversationOpenFailed);
  }
}

}  // namespace

std::optional<std::string> inboxOrderLookupId(const OrderModel& order) {
  return looksLikeUuid(order.id) ? std::optional<std::string>(order.id) : std::nullopt;
}

std::optional<std::string> inboxOrderLookupPhone(const OrderModel& order) {
  std::string digits;
  // value_or returns its own string, which the loop keeps alive after the temporary optional is
  // gone. Formatting is dropped: "+55 (11) 90000-0000" becomes the 13 digits "5511900000000".
  for (char c : customerPhone(order).value_or("")) {
    if (c >= '0' && c <= '9') {
      digits += c;
    }
  }
  if (digits.size() < 8 || digits.size() > 15) {
    return std::nullopt;
  }
  return digits;
}

std::optional<std::string> orderLocalWhatsAppNumber(const OrderModel& order) {
  return localWhatsAppNumber(customerPhone(order));
}

bool orderConversationUsesInbox(bool enabled, const OrderModel& order) {
  return enabled && (inboxOrderLookupId(order) || inboxOrderLookupPhone(order));
}

bool canOpenOrderConversation(bool enabled, const OrderModel& order) {
  return orderConversationUsesInbox(enabled, order) || orderLocalWhatsAppNumber(order).has_value();
}

bool OpeningOrdersNotifier::tryAdd(const std::string& orderId) {
  if (state().contains(orderId)) {
    return false;
  }
  // Works on a copy, so that the change goes through setState instead of altering the current set
  // in place.
  std::set<std::string> next = state();
  next.insert(orderId);
  setState(std::move(next));
  return true;
}

void OpeningOrdersNotifier::remove(const std::string& orderId) {
  if (!state().contains(orderId)) {
    return;
  }
  std::set<std::string> next = state();
  next.erase(orderId);
  setState(std::move(next));
}

const NotifierProvider<OpeningOrdersNotifier> openingOrdersProvider{"openingOrdersProvider"};

Task<void> openOrderConversation(ProviderContainer& container, OrderModel order,
                                 OrderConversationScreen screen) {
  const std::optional<std::string> local = orderLocalWhatsAppNumber(order);
  LocalWhatsAppLauncher launcher = container.read(localWhatsAppLauncherProvider);
  if (!inboxEnabled(container)) {
    if (local) {
      Task<void> opening = openLocal(std::move(launcher), *local, std::move(screen));
      co_await opening;
    }
    co_return;
  }
  // Copied because order is moved into lookUp, while the release at the end still needs the id.
  const std::string orderId = order.id;
  // The id is tested and added with no suspension in between, so two quick requests can't both
  // pass.
  if (!container.read(openingOrdersProvider.notifier()).tryAdd(orderId)) {
    co_return;  // this order's conversation is already being opened
  }
  // The notifier outlives a screen but not the container: the release is
  // skipped when the container went away meanwhile.
  AliveToken::Guard alive = container.read(openingOrdersProvider.notifier()).guard();
  std::shared_ptr<OrderInboxPort> inbox;
  try {
    inbox = container.read(orderInboxPortProvider);
  } catch (const std::exception& e) {
    createLogger("OrderConversation")->warn("Inbox unavailable: {}", e.what());
  }
  // If reading the port failed, inbox is null and the local number is tried without a search.
  if (inbox) {
    Task<void> work = lookUp(inbox, std::move(launcher), std::move(order), local, screen);
    // Exceptions from the search stop here so that the release below still runs; an id left in the
    // set would block later openings of this order.
    try {
      co_await work;
    } catch (const std::exception& e) {
      createLogger("OrderConversation")->warn("Opening the conversation failed: {}", e.what());
    }
  } else if (screen.mounted()) {
    if (local) {
      Task<void> opening = openLocal(std::move(launcher), *local, screen);
      co_await opening;
    } else {
      screen.showError(kConversationOpenFailed);
    }
  }
  if (alive) {
    container.read(openingOrdersProvider.notifier()).remove(orderId);
  }
}

}  // namespace pdv
