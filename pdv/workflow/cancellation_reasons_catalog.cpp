/*
 * Builds the list of 99Food cancellation reasons from a constant table, filtered by who delivers
 * the order. The table order is kept in the result, and each call builds a new list.
 */
#include "pdv/workflow/cancellation_reasons_catalog.h"

#include <array>
#include <string_view>

#include "core/models/order/order_food99.h"

namespace pdv {

namespace {

struct Reason {
  std::string_view description;
  std::string_view code;
  // True for reasons about the courier or the delivery address, which are offered only when the
  // store delivers.
  bool ownDeliveryOnly;
};

constexpr std::array<Reason, 12> kFood99Reasons{{
    {"Item esgotado", "1010", false},
    {"Loja fechada", "1020", false},
    {"Loja sem capacidade no momento", "1030", false},
    {"Imprevisto (falta de energia, água…)", "1040", false},
    {"Problema com o cliente", "1050", false},
    {"Sem entregador", "1060", true},
    {"Cardápio desatualizado", "1070", false},
    {"Fora da área de entrega", "1071", true},
    {"Endereço em área de risco", "1072", true},
    {"Suspeita de fraude ou trote", "1073", false},
    {"Dúvida sobre taxa ou promoção", "1074", false},
    {"Outro", "1080", false},
}};

}  // namespace

std::vector<IfoodCancellationReason> CancellationReasonsCatalog::food99(
    std::optional<std::int64_t> deliveryType) {
  // An absent delivery type equals no value, so it counts as not the store's own and yields the
  // shorter list.
  const bool ownDelivery = deliveryType == OrderFood99::kDeliveryByStore;
  std::vector<IfoodCancellationReason> out;
  for (const Reason& reason : kFood99Reasons) {
    if (reason.ownDeliveryOnly && !ownDelivery) {
      continue;
    }
    // The views are copied into strings, so the result does not depend on the table.
    out.push_back({std::string(reason.description), std::string(reason.code)});
  }
  return out;
}

}  // namespace pdv
