/*
 * Produces the texts for pairing and unlinking a courier's app and computes the time left for the
 * countdown.
 */
#include "pdv/settings/courier_app_texts.h"

#include <cstdio>

namespace pdv {

std::chrono::milliseconds courierPairingTimeLeft(UtcTime expiresAt, UtcTime now) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(expiresAt - now);
  // A past expiry gives zero, not a negative time.
  return std::max(left, std::chrono::milliseconds::zero());
}

std::string courierPairingCountdown(std::chrono::milliseconds left) {
  // Part seconds are cut off: 125999 ms is 125 s and reads "02:05", and the last 999 ms read
  // "00:00". Minutes are not split into hours, so one hour reads "60:00".
  const auto seconds =
      std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(left).count());
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string courierPairingErrorText(const std::optional<std::string>& code,
                                    const std::string& message) {
  // A missing code compares unequal to the literal, so it falls through to the given message.
  if (code == "whatsapp_not_connected") {
    return "Conecte o WhatsApp da loja no painel para adicionar motoboys pelo app.";
  }
  return message;
}

std::string courierUnlinkQuestion(const std::string& name) {
  return name + " não poderá mais usar o app. O cadastro continua na loja.";
}

std::string courierUnlinkedText(const std::string& name) {
  return name + " foi desligado do app";
}

}  // namespace pdv
