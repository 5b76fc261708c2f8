/*
 * Turns the store's auto-accept settings and an order's state into a decision. evaluateOrder
 * splits orders by type: counter types must pass holdReasons and may then be parked by
 * shouldParkAsScheduled, while tab types depend on the table settings and their status. Nothing
 * here changes the order or prints; the caller acts on the returned status and printer list.
 */
#include "pdv/order/auto_accept_service.h"

#include <algorithm>
#include <chrono>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

constexpr std::string_view kStatusOpen = "open";
constexpr std::string_view kStatusNewItems = "new_items";

bool isCounterType(const std::string& type) {
  return type == "delivery" || type == "balcony" || type == "takeout";
}

bool isTabType(const std::string& type) {
  return type == "table" || type == "command";
}

// An absent value matches nothing, so a payment or product without an id cannot hold an order.
bool contains(const std::vector<std::string>& list, const std::optional<std::string>& value) {
  return value && std::find(list.begin(), list.end(), *value) != list.end();
}

bool blank(const std::optional<std::string>& text) {
  return !text || trimUnicodeSpace(*text).empty();
}

// Compares texts, not ids: two held payments with the same display name give one reason.
void addOnce(std::vector<std::string>& list, std::string text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) {
    list.push_back(std::move(text));
  }
}

}  // namespace

std::vector<PrinterTarget> AutoAcceptService::targets(bool printOrder, bool printProduction) {
  std::vector<PrinterTarget> out;
  if (printOrder) {
    out.push_back(PrinterTarget::order);
  }
  if (printProduction) {
    out.push_back(PrinterTarget::production);
  }
  return out;
}

AutoAcceptResult AutoAcceptService::evaluateOrder(const OrderModel& order,
                                                  const SettingsModel& settings) {
  // Comes before the split by type, so an unpaid online order is refused whatever the settings
  // say.
  if (order.awaitingOnlinePayment()) {
    return AutoAcceptResult::refused();
  }
  if (isCounterType(order.type)) {
    if (!settings.autoAcceptOrders || order.statusCurrent != kStatusOpen) {
      return AutoAcceptResult::refused();
    }
    // holdReasons also answers with an empty list for orders outside its rules. The type, status
    // and setting were checked above, so empty here does mean that nothing holds the order.
    if (!holdReasons(order, settings).empty()) {
      return AutoAcceptResult::refused();
    }
    // A parked order is accepted with no copies to print, even when the print settings are on.
    if (shouldParkAsScheduled(order)) {
      return AutoAcceptResult{.accept = true, .targetStatus = "scheduled", .printTargets = {}};
    }
    return AutoAcceptResult{
        .accept = true,
        .targetStatus = "pending",
        .printTargets = targets(settings.autoAcceptPrintOrder, settings.autoAcceptPrintProduction)};
  }
  // Tab orders skip the hold reasons and the scheduling check, and are also accepted when new
  // items were added.
  if (isTabType(order.type)) {
    const auto& table = settings.autoAcceptTableOrders;
    if (!table || !table->enabled ||
        (order.statusCurrent != kStatusOpen && order.statusCurrent != kStatusNewItems)) {
      return AutoAcceptResult::refused();
    }
    return AutoAcceptResult{.accept = true,
                            .targetStatus = "pending",
                            .printTargets = targets(table->printOrder, table->printProduction)};
  }
  return AutoAcceptResult::refused();
}

std::vector<std::string> AutoAcceptService::holdReasons(const OrderModel& order,
                                                        const SettingsModel& settings) {
  std::vector<std::string> reasons;
  if (!isCounterType(order.type) || order.statusCurrent != kStatusOpen ||
      !settings.autoAcceptOrders) {
    return reasons;
  }
  if (order.food99 && order.food99->confirmFailedAt) {
    addOnce(reasons, "99 recusou a confirmação");
  }
  if (order.payments) {
    for (const OrderPayment& payment : *order.payments) {
      if (!contains(settings.autoAcceptHoldPaymentIds, payment.paymentId)) {
        continue;
      }
      // An online payment already paid does not hold the order; an offline one on the hold list
      // does, whatever its status.
      if (payment.online && payment.status == "paid") {
        continue;
      }
      addOnce(reasons, payment.displayName());
    }
  }
  for (const OrderItem& line : order.items) {
    if (contains(settings.autoAcceptHoldCategoryIds, line.product.categoryId)) {
      // The blank test also guards the dereference. Several held categories without a name share
      // the one text "Categoria".
      addOnce(reasons, blank(line.product.categoryName) ? "Categoria" : *line.product.categoryName);
    }
  }
  return reasons;
}

bool AutoAcceptService::shouldParkAsScheduled(const OrderModel& order) {
  const bool scheduled = order.scheduling.has_value() || (order.ifood && order.ifood->schedule);
  // Release is read from the order's own scheduling block, so an order with just an iFood schedule
  // stays parked.
  const bool released = order.scheduling && order.scheduling->releasedAt;
  return scheduled && !released;
}

std::optional<std::string> AutoAcceptService::paymentHoldLabel(const OrderModel& order,
                                                               UtcTime now) {
  if (!order.awaitingOnlinePayment()) {
    return std::nullopt;
  }
  const std::optional<UtcTime> expiresAt = order.onlinePaymentExpiresAt();
  if (!expiresAt) {
    return "Aguardando pagamento";
  }
  const auto left = *expiresAt - now;
  // Also covers a deadline already past, where the difference is negative.
  if (left < std::chrono::minutes(1)) {
    return "Aguardando pagamento · vencendo";
  }
  const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
  // Rounds up to whole minutes: 60 s gives 119 / 60 = 1, 61 s gives 120 / 60 = 2. The check above
  // keeps the result at 1 or more.
  const std::int64_t minutes = (seconds + 59) / 60;
  return "Aguardando pagamento · vence em " + std::to_string(minutes) + " min";
}

}  // namespace pdv
