#include "pdv/display/hold_tag_content.h"

#include "pdv/order/auto_accept_service.h"

namespace pdv {

std::optional<HoldTagContent> HoldTagContent::of(const OrderModel& order, UtcTime now,
                                                 const std::optional<SettingsModel>& settings) {
  if (auto payment = AutoAcceptService::paymentHoldLabel(order, now)) {
    return HoldTagContent{Kind::payment, std::move(*payment), AppPalette::information,
                          "alarm-symbolic"};
  }
  if (!settings) {
    return std::nullopt;
  }
  const auto reasons = AutoAcceptService::holdReasons(order, *settings);
  if (reasons.empty()) {
    return std::nullopt;
  }
  std::string text = "Confirmar: ";
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    text += (i == 0 ? "" : ", ") + reasons[i];
  }
  return HoldTagContent{Kind::holds, std::move(text), AppPalette::warning, "emoji-body-symbolic"};
}

bool HoldTagContent::needsClock(const OrderModel& order) {
  return order.awaitingOnlinePayment() && order.onlinePaymentExpiresAt().has_value();
}

}  // namespace pdv
