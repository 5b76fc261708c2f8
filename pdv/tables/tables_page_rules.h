#pragma once
// What the tables page decides without drawing: which tables and orders a
// search keeps, how wide its panel is, how many columns its grid has and
// what the selected table's header says.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/order/order_model.h"
#include "core/models/table/table_model.h"
#include "pdv/workflow/table_orders_map.h"

namespace pdv {

// 900 pixels of body and up: grid and orders panel side by side.
bool tablesPageIsWide(int bodyWidth);
// The orders panel beside the grid: 320, 380 from 1100, 440 from 1280.
int tablesPanelWidth(int bodyWidth);
// Columns of the grid: 6 above 900 pixels, 4 above 600, else 2.
int tablesPageGridColumns(int gridWidth);

// The tables the search keeps, in their order: by the number written
// without padding, or by an open order's control or table note. Accents and
// case do not count; an empty search keeps every table.
std::vector<std::shared_ptr<TableModel>> filterTablesBySearch(
    const std::vector<std::shared_ptr<TableModel>>& tables, const TableOrdersMap& orders,
    std::string_view search);

// The selected table's orders the search keeps: all of them when the
// table's number matches, else those whose control or table note does.
std::vector<OrderModel> tableOrdersBySearch(const TableModel& table,
                                            const std::vector<OrderModel>& orders,
                                            std::string_view search);

// "Livre", "1 pedido ativo", "3 pedidos ativos".
std::string tablePanelCountText(std::size_t openOrders);

}  // namespace pdv
