/*
 * Checks the board's display rules: kanban headings, closed counts, the drag threshold, cards per
 * row, the Portuguese texts and the filter chips. Most cases call plain functions with literal
 * values and need no container. The last one runs showClosedOrders() on a container without
 * overrides and reads the filters and the view mode back from it.
 */
#include "pdv/board/board_view_rules.h"

#include <gtest/gtest.h>

#include "pdv/board/orders_filters.h"
#include "tests/pdv/board/board_fixture.h"

namespace pdv {
namespace board_view_rules_test {
namespace {

using test::boardOrder;

std::shared_ptr<OrderModel> shared(OrderModel order) {
  return std::make_shared<OrderModel>(std::move(order));
}

// Finds the column by its title, so the tests don't depend on its position. A missing title is
// recorded as a failure without stopping the test, and the returned 0 lets the caller go on with
// the first column. ADD_FAILURE fits here because gtest's fatal FAIL() works only in functions
// that return void.
int columnTitled(const std::string& title) {
  const auto& columns = orderStatusColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].title == title) {
      return static_cast<int>(i);
    }
  }
  ADD_FAILURE() << "no column " << title;
  return 0;
}

// Flattens headings and cards into one list, so a single comparison covers both the grouping and
// the order. The order pointer is read for cards only.
std::vector<std::string> entryTexts(const std::vector<KanbanEntry>& entries) {
  std::vector<std::string> out;
  for (const KanbanEntry& entry : entries) {
    out.push_back(entry.kind == KanbanEntry::Kind::heading ? entry.heading : entry.order->id);
  }
  return out;
}

// Delivery and pick-up orders alternate in the input, which shows that each group keeps the order
// it was given. Takeout and balcony count as pick-up together, and a group without orders gets no
// heading. The "Novos" column returns the same ready orders ungrouped: the function doesn't filter
// by status, so its caller must pass the orders of that column.
TEST(BoardViewRulesTest, TheReadyColumnSplitsPickUpFromDeliveryOrders) {
  const KanbanColumn& ready = orderStatusColumns().at(columnTitled("Prontos"));
  const BoardOrders orders{
      shared(boardOrder("d1", "ready", "delivery")), shared(boardOrder("t1", "ready", "takeout")),
      shared(boardOrder("d2", "ready", "delivery")), shared(boardOrder("b1", "ready", "balcony"))};
  EXPECT_EQ(entryTexts(kanbanColumnEntries(ready, orders, {})),
            (std::vector<std::string>{"Para retirar · 2", "t1", "b1", "Aguardando motoboy · 2",
                                      "d1", "d2"}));
  EXPECT_EQ(entryTexts(kanbanColumnEntries(ready, {orders[1]}, {})),
            (std::vector<std::string>{"Para retirar · 1", "t1"}));
  const KanbanColumn& fresh = orderStatusColumns().at(columnTitled("Novos"));
  EXPECT_EQ(entryTexts(kanbanColumnEntries(fresh, orders, {})),
            (std::vector<std::string>{"d1", "t1", "d2", "b1"}));
}

// Paid and finished make the 2; canceled, refunded and refused make the 3. The texts use the
// singular for 1 only, so zero takes the plural.
TEST(BoardViewRulesTest, ClosedCountsUseTheEffectiveStatus) {
  const BoardOrders orders{shared(boardOrder("c", "canceled")), shared(boardOrder("r", "refunded")),
                           shared(boardOrder("x", "refused")), shared(boardOrder("p", "paid")),
                           shared(boardOrder("f", "finished"))};
  EXPECT_EQ(closedOrderCounts(orders), (ClosedOrderCounts{2, 3}));
  EXPECT_EQ(closedCountText(1, false), "1 finalizado");
  EXPECT_EQ(closedCountText(3, false), "3 finalizados");
  EXPECT_EQ(closedCountText(1, true), "1 cancelado");
  EXPECT_EQ(closedCountText(0, true), "0 cancelados");
}

TEST(BoardViewRulesTest, DragThresholdHintsAndGrid) {
  // A drag must go beyond 18 in either direction: exactly 18 doesn't start it, 18.5 and -19 do.
  const std::pair<double, bool> moves[] = {{10, false}, {18, false}, {18.5, true},
                                           {19, true},  {-19, true}, {-17, false}};
  for (const auto& [dx, starts] : moves) {
    EXPECT_EQ(cardDragStarts(dx), starts) << dx;
  }
  EXPECT_EQ(dropHintText(OrderQuickAction::ready), "Solte para marcar como pronto");
  EXPECT_EQ(dropHintText(OrderQuickAction::dispatch), "Solte para enviar para entrega");
  EXPECT_EQ(dropHintText(OrderQuickAction::finish), "Solte para finalizar");

  // The pairs sit on both sides of each limit. A width equal to the limit stays with the smaller
  // number of cards: 1400 gives 4, 1401 gives 5.
  const std::pair<double, int> widths[] = {{1401, 5}, {1400, 4}, {1101, 4}, {1100, 3},
                                           {801, 3},  {800, 2},  {601, 2},  {600, 1}};
  for (const auto& [width, n] : widths) {
    EXPECT_EQ(cardsPerRow(width), n) << width;
  }
  // At 1101 four cards share what is left after 32 and 24, which is 261.25 each. At 500 a row
  // holds one card and only the 32 comes off, leaving 468.
  EXPECT_DOUBLE_EQ(cardsViewCardWidth(1101), (1101 - 32 - 24) / 4.0);
  EXPECT_DOUBLE_EQ(cardsViewCardWidth(500), 468);
}

TEST(BoardViewRulesTest, FilterPanelTexts) {
  EXPECT_EQ(filterPanelSubtitle(0), "Nenhum filtro ativo");
  EXPECT_EQ(filterPanelSubtitle(1), "1 grupo ativo");
  EXPECT_EQ(filterPanelSubtitle(2), "2 grupos ativos");
  EXPECT_EQ(boardEmptyTitle(true), "Nenhum pedido encontrado");
  EXPECT_EQ(boardEmptyTitle(false), "Nenhum pedido");
  // Every chip's wire value reads back as itself, so a toggle reaches the
  // filter the chip shows.
  for (const FilterChipGroup& group : ordersFilterChipGroups()) {
    // Each group must be read with the type of its own set. A text the type doesn't know can turn
    // into another value, as the status "draft" reads as pending, and then the chip would switch a
    // different filter.
    for (const auto& [wire, label] : group.chips) {
      std::string_view back;
      switch (group.set) {
        case FilterChipGroup::Set::statuses:
          back = OrderStatusValue::fromString(wire).wire();
          break;
        case FilterChipGroup::Set::channels:
          back = SalesChannel::fromString(wire).wire();
          break;
        case FilterChipGroup::Set::types:
          back = OrderType::fromString(wire).wire();
          break;
        case FilterChipGroup::Set::paymentTypes:
          back = PaymentType::fromString(wire).wire();
          break;
      }
      EXPECT_EQ(back, wire) << label;
    }
  }
}

// Starts in the cards view with the finished chip already on, so both effects can be seen.
// Toggling both chips blindly would switch finished off; here it keeps its first place and
// canceled is added after it.
TEST(BoardViewRulesTest, ShowClosedOrdersAddsOnlyMissingChipsAndSwitchesToTheList) {
  ProviderContainer container;
  container.read(ordersViewModeProvider.notifier()).set(OrdersViewMode::cards);
  container.read(ordersFiltersProvider.notifier()).toggleStatus(OrderStatusValue::finished);
  showClosedOrders(container);
  EXPECT_EQ(
      container.read(ordersFiltersProvider).statuses,
      (std::vector<OrderStatusValue>{OrderStatusValue::finished, OrderStatusValue::canceled}));
  EXPECT_EQ(container.read(ordersViewModeProvider), OrdersViewMode::list);
}

}  // namespace
}  // namespace board_view_rules_test
}  // namespace pdv
