/*
 * Turns an order's sales channel into two flags and derives the rest of the cancellation rules
 * from them: which reason code needs a written note, and which subtitle and success text are
 * shown. CancellationChannel::of comes first, since the functions that take a channel do not look
 * at the order again. Reasons from the fixed local list and from a parsed reply have the same
 * type, so canConfirmCancellation checks both alike.
 */
#include "pdv/forms/cancellation_reasons.h"

#include <glib.h>

#include "core/models/json/json_format_error.h"
#include "core/utils/text_utils.h"

namespace pdv {

CancellationChannel CancellationChannel::of(const OrderModel& order) {
  CancellationChannel channel;
  channel.ifood = order.saleschannel == "ifood";
  // With both flags false, otherCode() answers "99", the code of "Outro" in the local list, so the
  // note rule still finds its reason.
  channel.food99 = order.saleschannel == "food99" && order.statusCurrent != "finished";
  return channel;
}

const std::vector<IfoodCancellationReason>& localCancellationReasons() {
  static const std::vector<IfoodCancellationReason> reasons{
      {"Problemas de sistema na loja", "10"},
      {"O pedido está duplicado", "20"},
      {"Item indisponível", "30"},
      {"O cardápio está desatualizado", "40"},
      {"O pedido está fora da área de entrega", "50"},
      {"Suspeita de golpe ou trote", "60"},
      {"O pedido foi feito fora do horário de funcionamento da loja", "70"},
      {"A loja está passando por dificuldades internas", "80"},
      {"A loja só abrirá mais tarde", "90"},
      {"Outro", "99"},
  };
  return reasons;
}

std::size_t cancellationNoteLength(std::string_view note) {
  const std::string_view trimmed = trimUnicodeSpace(note);
  // g_utf8_strlen needs valid UTF-8, so a malformed note is measured in bytes instead.
  if (!g_utf8_validate(trimmed.data(), static_cast<gssize>(trimmed.size()), nullptr)) {
    return trimmed.size();
  }
  return static_cast<std::size_t>(
      g_utf8_strlen(trimmed.data(), static_cast<gssize>(trimmed.size())));
}

bool canConfirmCancellation(const CancellationChannel& channel,
                            const std::optional<IfoodCancellationReason>& selected,
                            std::string_view note) {
  if (!selected) {
    return false;
  }
  // With code "99" selected on a local order, "abc " trims to three characters and is refused,
  // while "café" passes with four although it takes five bytes. Code "30" passes with an empty
  // note.
  return !channel.isOther(*selected) || cancellationNoteLength(note) >= 4;
}

std::string cancellationSubtitle(const CancellationChannel& channel) {
  if (channel.food99) {
    return "O motivo será enviado para a 99.";
  }
  if (channel.ifood) {
    return "O motivo será exibido para o cliente no iFood.";
  }
  return "Selecione um motivo para cancelar o pedido.";
}

std::string cancellationSuccessMessage(const CancellationChannel& channel,
                                       CancellationScope scope) {
  // The scope is tested before the channel, so cancelling the NFC-e too gives this text even for
  // an iFood or 99Food order.
  if (scope == CancellationScope::orderAndNfce) {
    return "Pedido e NFC-e cancelados";
  }
  if (channel.food99) {
    return "Cancelamento enviado para a 99";
  }
  if (channel.ifood) {
    return "Cancelamento solicitado ao iFood";
  }
  return "Pedido cancelado";
}

std::vector<IfoodCancellationReason> readCancellationReasonsReply(const boost::json::object& data) {
  std::vector<IfoodCancellationReason> reasons;
  const auto* list = data.if_contains("reasons");
  if (list == nullptr || !list->is_array()) {
    return reasons;
  }
  for (const auto& item : list->get_array()) {
    // One entry that is not an object fails the whole reply; the reasons read before it are
    // dropped with the exception.
    if (!item.is_object()) {
      throw JsonFormatError("IfoodCancellationReason: expected a JSON object");
    }
    reasons.push_back(IfoodCancellationReason::fromJson(item.get_object()));
  }
  return reasons;
}

std::string cancellationReasonsCallError(std::string_view message) {
  if (message.empty()) {
    return "Erro ao buscar motivos de cancelamento";
  }
  return std::string(message);
}

}  // namespace pdv
