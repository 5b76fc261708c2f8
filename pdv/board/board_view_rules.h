#pragma once
// The layout rules of the board's views: what a kanban column lists, the
// counts of the closed bar, the drag threshold and drop hints, the cards
// view's grid, the filter panel's chips and texts, and the body's empty
// titles.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/providers/providers.h"
#include "core/constants/enums.h"
#include "pdv/board/courier_route_grouping.h"
#include "pdv/board/status_columns.h"
#include "pdv/workflow/order_quick_actions.h"

namespace pdv {

// One entry of a kanban column: a courier route, a group heading or an order.
struct KanbanEntry {
  enum class Kind { route, heading, order };
  Kind kind = Kind::order;
  std::string heading;
  std::optional<CourierRouteGroup> route;
  std::shared_ptr<OrderModel> order;
};

// Delivery columns put routed orders in their routes first; the ready
// column splits pick-up ("Para retirar · n") from delivery orders
// ("Aguardando motoboy · n"); others list their orders.
std::vector<KanbanEntry> kanbanColumnEntries(const KanbanColumn& column, const BoardOrders& orders,
                                             const CourierRoutesById& routes);

struct ClosedOrderCounts {
  int finished = 0;
  int cancelled = 0;

  friend bool operator==(const ClosedOrderCounts&, const ClosedOrderCounts&) = default;
};
// Cancelled: effective status canceled, refused or refunded; the rest finished.
ClosedOrderCounts closedOrderCounts(const BoardOrders& orders);
// "1 finalizado", "3 finalizados", "0 cancelados".
std::string closedCountText(int count, bool cancelled);

// A card is picked up once the pointer went this far sideways.
inline constexpr double kCardDragSlop = 18;
bool cardDragStarts(double dx);

std::string_view dropHintText(OrderQuickAction action);

// The cards view: cards per row and their width at an available width.
int cardsPerRow(double width);
double cardsViewCardWidth(double width);

// One chip group of the filter panel: caption and (wire value, label) pairs.
struct FilterChipGroup {
  enum class Set { statuses, channels, types, paymentTypes };
  Set set;
  std::string caption;
  std::vector<std::pair<std::string, std::string>> chips;
};
const std::vector<FilterChipGroup>& ordersFilterChipGroups();
// "Nenhum filtro ativo", "1 grupo ativo", "3 grupos ativos".
std::string filterPanelSubtitle(int activeGroups);

// "Nenhum pedido encontrado" while filtering, else "Nenhum pedido".
std::string_view boardEmptyTitle(bool filtering);

// The closed bar's "Ver finalizados e cancelados": turns on the finished
// and canceled status chips that are off, then shows the list view.
void showClosedOrders(ProviderContainer& container);

}  // namespace pdv
