#pragma once
// Opening the WhatsApp conversation of an order: through this terminal's
// inbox when it is on and finds the conversation, otherwise in the
// messenger installed on the computer.

#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/workflow/local_whatsapp.h"

namespace pdv {

// The order's id when it has the form of a UUID.
std::optional<std::string> inboxOrderLookupId(const OrderModel& order);
// The customer's phone as digits, when 8 to 15 remain.
std::optional<std::string> inboxOrderLookupPhone(const OrderModel& order);
// The customer's phone as the local messenger takes it (localWhatsAppNumber).
std::optional<std::string> orderLocalWhatsAppNumber(const OrderModel& order);

// The inbox is on and the order can be looked up by id or phone.
bool orderConversationUsesInbox(bool inboxEnabled, const OrderModel& order);
bool canOpenOrderConversation(bool inboxEnabled, const OrderModel& order);

// The ids of the orders whose conversation is being opened right now.
class OpeningOrdersNotifier : public Notifier<std::set<std::string>> {
 public:
  // False when the id was already there.
  bool tryAdd(const std::string& orderId);
  void remove(const std::string& orderId);
  // Ends when the set is disposed (the session or the container went away).
  AliveToken::Guard guard() const { return aliveGuard(); }

 protected:
  std::set<std::string> build(Ref&) override { return {}; }
};
extern const NotifierProvider<OpeningOrdersNotifier> openingOrdersProvider;

// What the opening needs of the screen that asked.
struct OrderConversationScreen {
  // False once the screen is gone: later steps are dropped.
  std::function<bool()> mounted{};
  std::function<void(const std::string& location)> go{};
  // The new-conversation dialog with the phone filled in; its conversation,
  // or nothing when closed without one.
  std::function<Task<std::optional<boost::json::object>>(std::optional<std::string> phone)>
      newConversation{};
  std::function<void(const std::string& message)> showError{};
};

inline constexpr const char* kConversationOpenFailed =
    "N\u00E3o foi poss\u00EDvel abrir a conversa. Tente de novo.";
inline constexpr const char* kLocalWhatsAppFailed =
    "N\u00E3o foi poss\u00EDvel abrir o WhatsApp deste computador.";

// Reads the inbox setting, the inbox port and the local launcher from the
// container. With the inbox on, one opening per order runs at a time.
Task<void> openOrderConversation(ProviderContainer& container, OrderModel order,
                                 OrderConversationScreen screen);

}  // namespace pdv
