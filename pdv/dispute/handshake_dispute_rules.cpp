#include "pdv/dispute/handshake_dispute_rules.h"

#include <cstdint>
#include <memory>

#include "core/data/data_change_notifier.h"
#include "core/logging/logger.h"
#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/utils/currency_utils.h"
#include "core/validation/text_checks.h"

namespace pdv {

const OrderHandshake* orderDispute(const OrderModel& order) {
  if (!order.ifood || !order.ifood->handshake) {
    return nullptr;
  }
  return &*order.ifood->handshake;
}

std::string disputeHeaderTitle(const OrderModel& order) {
  return "Problemas com o pedido #" + order.control;
}

std::string disputeSubtitle(std::string_view type) {
  if (type == "DELAY") {
    return "Meu pedido está atrasado";
  }
  if (type == "PREPARATION_TIME") {
    return "Motivo da solicitação de cancelamento";
  }
  if (type == "AFTER_DELIVERY_PARTIALLY") {
    return "Cliente solicitou o reembolso dos itens";
  }
  return "Cliente solicitou o reembolso do pedido";
}

std::string disputeResolvedText(std::string_view status) {
  if (status == "ACCEPTED") {
    return "Disputa aceita";
  }
  if (status == "REJECTED") {
    return "Disputa rejeitada";
  }
  if (status == "ALTERNATIVE_REPLIED") {
    return "Alternativa enviada";
  }
  if (status == "EXPIRED") {
    return "Disputa expirada";
  }
  return "Respondida: " + std::string(status);
}

bool disputeExpired(const OrderHandshake& dispute, UtcTime now) {
  return dispute.expiresAt && *dispute.expiresAt < now;
}

const HandshakeAlternative* disputeAlternative(const OrderHandshake& dispute) {
  if (!dispute.alternatives || dispute.alternatives->empty()) {
    return nullptr;
  }
  return &dispute.alternatives->front();
}

std::string disputeAltType(const OrderHandshake& dispute) {
  const HandshakeAlternative* alt = disputeAlternative(dispute);
  return alt ? alt->type.value_or("") : "";
}

std::int64_t disputeMaxAmountCents(const OrderHandshake& dispute) {
  const HandshakeAlternative* alt = disputeAlternative(dispute);
  return alt ? alt->maxAmountCents.value_or(0) : 0;
}

bool disputeMonetaryAlt(const OrderHandshake& dispute) {
  const std::string type = disputeAltType(dispute);
  return type == "REFUND" || type == "BENEFIT";
}

bool disputeDelayAlt(const OrderHandshake& dispute) {
  return disputeAltType(dispute) == "ADDITIONAL_TIME";
}

std::string disputeAcceptTitle(const OrderHandshake& dispute) {
  const std::int64_t refund = disputeMaxAmountCents(dispute);
  if (refund < 1) {
    return "Aceitar cancelamento";
  }
  return "Aceitar reembolso de " + CurrencyUtils::format(refund);
}

std::string disputeAcceptSubtitle(std::string_view type) {
  if (type == "AFTER_DELIVERY") {
    return "Cliente receberá o valor total desse pedido";
  }
  if (type == "AFTER_DELIVERY_PARTIALLY") {
    return "Cliente receberá apenas o valor do item";
  }
  if (type == "DELAY") {
    return "Pedido não será mais entregue";
  }
  return "iFood concluirá o cancelamento conforme solicitado";
}

std::string disputeAlternativeTitle(std::string_view altType) {
  if (altType == "BENEFIT") {
    return "Enviar outro benefício";
  }
  if (altType == "REFUND") {
    return "Enviar proposta de reembolso";
  }
  if (altType == "ADDITIONAL_TIME") {
    return "Atualizar previsão de entrega";
  }
  return "Enviar proposta";
}

std::string disputeAlternativeSubtitle(std::string_view altType) {
  if (altType == "BENEFIT" || altType == "REFUND") {
    return "Cliente pode aceitar ou recusar o valor";
  }
  if (altType == "ADDITIONAL_TIME") {
    return "Informe nova previsão ao cliente";
  }
  return "Envie uma contraproposta";
}

std::string disputeRejectTitle(const OrderHandshake& dispute) {
  const std::int64_t amount = disputeMaxAmountCents(dispute);
  if (disputeMonetaryAlt(dispute) && amount > 0) {
    return "Recusar reembolso de " + CurrencyUtils::format(amount);
  }
  return "Recusar cancelamento";
}

std::int64_t disputeParseCents(std::string_view text) {
  std::int64_t cents = 0;
  bool any = false;
  for (char c : text) {
    if (c < '0' || c > '9') {
      continue;
    }
    if (cents > (INT64_MAX - 9) / 10) {
      return 0;  // more digits than any amount
    }
    cents = cents * 10 + (c - '0');
    any = true;
  }
  return any ? cents : 0;
}

bool disputeCanSubmit(const OrderHandshake& dispute, const DisputeForm& form) {
  if (!form.choice) {
    return false;
  }
  switch (*form.choice) {
    case DisputeChoice::accept:
      if (!dispute.acceptCancellationReasons || dispute.acceptCancellationReasons->empty()) {
        return true;
      }
      return form.acceptReason && !form.acceptReason->empty();
    case DisputeChoice::alternative: {
      if (disputeMonetaryAlt(dispute)) {
        const std::int64_t cents = disputeParseCents(form.amountText);
        return cents > 0 && cents <= disputeMaxAmountCents(dispute);
      }
      if (disputeDelayAlt(dispute)) {
        return form.minutes.has_value() && form.delayReason && !form.delayReason->empty();
      }
      return false;
    }
    case DisputeChoice::reject:
      return !validation::trimmed(form.rejectReason).empty();
  }
  return false;
}

std::optional<DisputeAnswer> disputeAnswer(const OrderHandshake& dispute, const DisputeForm& form) {
  if (!form.choice) {
    return std::nullopt;
  }
  DisputeAnswer answer;
  answer.disputeId = dispute.disputeId.value_or("");
  switch (*form.choice) {
    case DisputeChoice::reject:
      answer.action = "ifood-dispute-reject";
      answer.reason = std::string(validation::trimmed(form.rejectReason));
      answer.localStatus = OrderHandshake::kRejected;
      answer.successText = "Disputa rejeitada";
      return answer;
    case DisputeChoice::alternative: {
      const HandshakeAlternative* alt = disputeAlternative(dispute);
      if (alt == nullptr) {
        return std::nullopt;
      }
      answer.action = "ifood-dispute-alternative";
      answer.alternativeId = alt->alternativeId.value_or("");
      answer.alternativeType = disputeAltType(dispute);
      if (disputeMonetaryAlt(dispute)) {
        answer.amountCents = disputeParseCents(form.amountText);
      } else if (disputeDelayAlt(dispute)) {
        answer.additionalTimeInMinutes = form.minutes;
        answer.additionalTimeReason = form.delayReason;
      } else {
        return std::nullopt;
      }
      answer.localStatus = OrderHandshake::kAlternativeReplied;
      answer.successText = "Alternativa enviada";
      return answer;
    }
    case DisputeChoice::accept: {
      answer.action = "ifood-dispute-accept";
      const std::string_view details = validation::trimmed(form.acceptDetails);
      if (!details.empty()) {
        answer.detailReason = std::string(details);
      }
      answer.reason = form.acceptReason && !form.acceptReason->empty() ? *form.acceptReason
                                                                        : std::string("OTHER");
      answer.localStatus = OrderHandshake::kAccepted;
      answer.successText = "Disputa aceita";
      return answer;
    }
  }
  return std::nullopt;
}

namespace {

const OrderItem* disputeLineByCode(const OrderModel& order, const std::string& code) {
  for (const OrderItem& item : order.items) {
    if (item.product.externalCode && *item.product.externalCode == code) {
      return &item;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> disputeItemName(const OrderModel& order,
                                           const std::optional<std::string>& uniqueId) {
  if (!uniqueId || uniqueId->empty()) {
    return std::nullopt;
  }
  if (const OrderItem* line = disputeLineByCode(order, *uniqueId)) {
    return line->product.displayName();
  }
  return std::nullopt;
}

std::optional<std::string> disputeGarnishName(const OrderModel& order,
                                              const HandshakeGarnish& garnish) {
  for (const OrderItem& item : order.items) {
    const std::optional<std::string>& code = item.product.externalCode;
    if (!code) {
      continue;
    }
    if ((garnish.parentUniqueId && *code == *garnish.parentUniqueId) ||
        (garnish.id && *code == *garnish.id)) {
      return item.product.displayName();
    }
  }
  return std::nullopt;
}

std::vector<std::string> disputeEvidenceUrls(const OrderHandshake& dispute) {
  std::vector<std::string> urls;
  for (const HandshakeEvidence& evidence :
       dispute.evidences.value_or(std::vector<HandshakeEvidence>())) {
    if (evidence.url && !evidence.url->empty()) {
      urls.push_back(*evidence.url);
    }
  }
  return urls;
}

bool persistDisputeStatus(ProviderContainer& container, const std::string& orderId,
                          const std::string& status) {
  try {
    std::shared_ptr<OrderRepository> orders = container.read(orderRepositoryProvider);
    std::shared_ptr<OrderModel> stored = orders->getById(orderId);
    if (!stored || !stored->ifood || !stored->ifood->handshake) {
      return false;
    }
    auto answered = std::make_shared<OrderModel>(stored->copy());
    answered->ifood->handshake->status = status;
    orders->saveAllFromSyncWithUpsert({answered});
    container.read(dataChangeNotifierProvider)->notify(ResourceType::orders);
    return true;
  } catch (const std::exception& e) {
    createLogger("HandshakeDisputeDrawer")
        ->error("Dispute persist failed for order {}: {}", orderId, e.what());
    return false;
  }
}

}  // namespace pdv
