#include "pdv/dispute/dispute_texts.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "core/utils/text_utils.h"

namespace pdv {

std::string disputeRemainingInWords(std::chrono::milliseconds remaining) {
  const auto totalSeconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count();
  if (totalSeconds <= 0) {
    return "0 segundos";
  }
  const auto hours = totalSeconds / 3600;
  const auto minutes = (totalSeconds % 3600) / 60;
  const auto seconds = totalSeconds % 60;
  std::vector<std::string> parts;
  if (hours >= 1) {
    parts.push_back(std::to_string(hours) + (hours == 1 ? " hora" : " horas"));
  }
  if (minutes >= 1) {
    parts.push_back(std::to_string(minutes) + (minutes == 1 ? " minuto" : " minutos"));
  }
  if (hours == 0 && seconds >= 1) {
    parts.push_back(std::to_string(seconds) + (seconds == 1 ? " segundo" : " segundos"));
  }
  if (parts.empty()) {
    return "0 segundos";
  }
  return parts.size() == 1 ? parts[0] : parts[0] + " e " + parts[1];
}

double disputeProgress(std::chrono::milliseconds remaining, std::chrono::milliseconds window) {
  if (window.count() < 1) {
    return 0.0;
  }
  const double progress =
      static_cast<double>(remaining.count()) / static_cast<double>(window.count());
  return std::clamp(progress, 0.0, 1.0);
}

std::optional<Argb> disputeCountdownColour(std::chrono::milliseconds remaining) {
  if (remaining.count() <= 0) {
    return Argb{0xFFF87171};
  }
  if (std::chrono::duration_cast<std::chrono::minutes>(remaining).count() < 5) {
    return Argb{0xFFFBBF24};
  }
  return std::nullopt;
}

std::string translateDisputeReason(const std::optional<std::string>& code) {
  if (!code || code->empty()) {
    return {};
  }
  const std::string_view trimmed = trimUnicodeSpace(*code);
  if (trimmed.empty()) {
    return {};
  }
  std::string upper(trimmed);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  static const std::map<std::string, std::string> kReasons{
      {"ITEM_NOT_DELIVERED", "Item não foi entregue"},
      {"ITEM_WAS_NOT_DELIVERED", "Item não foi entregue"},
      {"WRONG_ITEM", "Veio outro item"},
      {"ITEM_WRONG", "Veio outro item"},
      {"ITEM_INCOMPLETE", "Item incompleto"},
      {"MISSING_ITEMS", "Item incompleto"},
      {"ITEM_IN_BAD_CONDITION", "Pedido impróprio para consumo/uso"},
      {"POOR_CONDITION", "Pedido impróprio para consumo/uso"},
      {"ITEM_POOR_CONDITION", "Pedido impróprio para consumo/uso"},
      {"UNFIT_FOR_CONSUMPTION", "Pedido impróprio para consumo/uso"},
      {"ITEM_COLD", "Item chegou frio"},
      {"WRONG_FLAVOR", "Veio outro sabor"},
      {"WRONG_QUANTITY", "Quantidade errada"},
      {"HIGH_STORE_DEMAND", "Alta demanda na loja"},
      {"STORE_SYSTEM_ISSUES", "Problemas de sistema na loja"},
      {"STORE_INTERNAL_DIFFICULTIES", "Dificuldades internas na loja"},
      {"LACK_OF_DRIVERS", "Falta de entregadores"},
      {"OPERATIONAL_ISSUES", "Problemas operacionais"},
      {"ORDER_OUT_FOR_DELIVERY", "Pedido saiu para entrega"},
      {"DRIVER_IS_ALREADY_AT_THE_ADDRESS", "Entregador já está no endereço"},
      {"OTHER_REASONS", "Outros motivos"},
      {"OTHER", "Outros motivos"},
  };
  auto it = kReasons.find(upper);
  return it == kReasons.end() ? std::string(trimmed) : it->second;
}

}  // namespace pdv
