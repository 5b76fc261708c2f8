/*
 * Turns order lists, widths and counts into what the board shows, keeping no state of its own
 * beyond a chip table built once. A kanban column becomes one flat list of entries: deliveries go
 * through groupOrdersByCourierRoute, ready orders are split by order type, and other columns list
 * their orders as given. The closed counts take their idea of a cancelled status from
 * orderStatusIsCancelled, which the order cards use too. Only showClosedOrders changes provider
 * state; the other functions compute from their arguments.
 */
#include "pdv/board/board_view_rules.h"

#include <algorithm>

#include "pdv/board/order_card_rules.h"
#include "pdv/board/orders_filters.h"

namespace pdv {

namespace {

bool columnHolds(const KanbanColumn& column, std::string_view status) {
  return std::find(column.statuses.begin(), column.statuses.end(), status) != column.statuses.end();
}

// An empty group adds nothing at all, so no heading ever reads "· 0".
void appendGroup(std::vector<KanbanEntry>& entries, const char* title, const BoardOrders& orders) {
  if (orders.empty()) {
    return;
  }
  KanbanEntry heading;
  heading.kind = KanbanEntry::Kind::heading;
  heading.heading = std::string(title) + " · " + std::to_string(orders.size());
  entries.push_back(std::move(heading));
  for (const auto& order : orders) {
    entries.push_back({KanbanEntry::Kind::order, {}, std::nullopt, order});
  }
}

}  // namespace

std::vector<KanbanEntry> kanbanColumnEntries(const KanbanColumn& column, const BoardOrders& orders,
                                             const CourierRoutesById& routes) {
  std::vector<KanbanEntry> entries;
  // Tested before "ready", so a column holding both statuses is grouped by route and gets no
  // headings.
  if (columnHolds(column, "delivery")) {
    CourierRouteGrouping grouping = groupOrdersByCourierRoute(orders, routes);
    for (CourierRouteGroup& group : grouping.groups) {
      // The group is moved into its entry, so grouping.groups must not be read after this loop;
      // grouping.rest is untouched by it.
      entries.push_back({KanbanEntry::Kind::route, {}, std::move(group), nullptr});
    }
    for (const auto& order : grouping.rest) {
      entries.push_back({KanbanEntry::Kind::order, {}, std::nullopt, order});
    }
    return entries;
  }
  if (columnHolds(column, "ready")) {
    BoardOrders pickUp;
    BoardOrders waiting;
    // Only orders of type delivery go to waiting; table, command, takeout and balcony orders all
    // count as pick-up. Both lists keep the input order.
    for (const auto& order : orders) {
      (OrderType::fromString(order->type) == OrderType::delivery ? waiting : pickUp)
          .push_back(order);
    }
    appendGroup(entries, "Para retirar", pickUp);
    appendGroup(entries, "Aguardando motoboy", waiting);
    return entries;
  }
  for (const auto& order : orders) {
    entries.push_back({KanbanEntry::Kind::order, {}, std::nullopt, order});
  }
  return entries;
}

ClosedOrderCounts closedOrderCounts(const BoardOrders& orders) {
  ClosedOrderCounts counts;
  // There is no third count: an order that is not cancelled adds to finished whatever its status,
  // so the caller has to pass closed orders only.
  for (const auto& order : orders) {
    if (orderStatusIsCancelled(effectiveOrderStatus(*order))) {
      ++counts.cancelled;
    } else {
      ++counts.finished;
    }
  }
  return counts;
}

std::string closedCountText(int count, bool cancelled) {
  const char* word = cancelled ? (count == 1 ? "cancelado" : "cancelados")
                               : (count == 1 ? "finalizado" : "finalizados");
  return std::to_string(count) + " " + word;
}

bool cardDragStarts(double dx) {
  // Both bounds are strict: 18 or -18 does not start a drag yet, 18.5 does.
  return dx > kCardDragSlop || dx < -kCardDragSlop;
}

std::string_view dropHintText(OrderQuickAction action) {
  switch (action) {
    case OrderQuickAction::ready:
      return "Solte para marcar como pronto";
    case OrderQuickAction::dispatch:
      return "Solte para enviar para entrega";
    case OrderQuickAction::finish:
      return "Solte para finalizar";
    // Switching the payment has no drop hint, so it leaves the switch and gives the empty text.
    case OrderQuickAction::switchPayment:
      break;
  }
  return "";
}

int cardsPerRow(double width) {
  // The bounds are exclusive and tested from the widest down: 1400 still gives 4 cards, 1401 gives
  // 5, and 600 gives 1.
  if (width > 1400) {
    return 5;
  }
  if (width > 1100) {
    return 4;
  }
  if (width > 800) {
    return 3;
  }
  return width > 600 ? 2 : 1;
}

double cardsViewCardWidth(double width) {
  const int n = cardsPerRow(width);
  // Takes off 32 once and 8 for each gap between cards, then shares out the rest: a width of 1200
  // gives n = 4 and (1200 - 32 - 24) / 4 = 286.
  return (width - 32 - 8.0 * (n - 1)) / n;
}

const std::vector<FilterChipGroup>& ordersFilterChipGroups() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers that hold on to it.
  static const std::vector<FilterChipGroup> groups{
      {FilterChipGroup::Set::statuses,
       "STATUS",
       {{"open", "Novo"},
        {"pending", "Pendente"},
        {"processing", "Preparando"},
        {"ready", "Pronto"},
        {"delivery", "Em entrega"},
        {"new_items", "Novos Itens"},
        {"finished", "Finalizado"},
        {"canceled", "Cancelado"}}},
      {FilterChipGroup::Set::channels,
       "CANAL",
       {{"pdv", "PDV"},
        {"site", "Site"},
        {"ifood", "iFood"},
        {"querana_food", "Querana Food"},
        {"food99", "99Food"}}},
      {FilterChipGroup::Set::types,
       "TIPO",
       {{"balcony", "Retirada"},
        {"delivery", "Entrega"},
        {"table", "Mesa"},
        {"command", "Comanda"}}},
      {FilterChipGroup::Set::paymentTypes,
       "FORMAS DE PAGAMENTO",
       {{"credit_card", "Crédito"},
        {"debit_card", "Débito"},
        {"money", "Dinheiro"},
        {"pix", "Pix"},
        {"qrcode", "QR Code"},
        {"food_voucher", "VA"},
        {"meal_voucher", "VR"},
        {"other", "Outro"}}},
  };
  return groups;
}

std::string filterPanelSubtitle(int activeGroups) {
  if (activeGroups <= 0) {
    return "Nenhum filtro ativo";
  }
  return activeGroups == 1 ? "1 grupo ativo" : std::to_string(activeGroups) + " grupos ativos";
}

std::string_view boardEmptyTitle(bool filtering) {
  return filtering ? "Nenhum pedido encontrado" : "Nenhum pedido";
}

void showClosedOrders(ProviderContainer& container) {
  auto& filters = container.read(ordersFiltersProvider.notifier());
  for (OrderStatusValue status : {OrderStatusValue(OrderStatusValue::finished),
                                  OrderStatusValue(OrderStatusValue::canceled)}) {
    const auto& chosen = filters.state().statuses;
    // toggleStatus would switch off a status that is already chosen, hence the check. The state is
    // read again in each round because the first toggle changes it.
    if (std::find(chosen.begin(), chosen.end(), status) == chosen.end()) {
      filters.toggleStatus(status);
    }
  }
  container.read(ordersViewModeProvider.notifier()).set(OrdersViewMode::list);
}

}  // namespace pdv
