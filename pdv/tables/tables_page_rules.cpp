#include "pdv/tables/tables_page_rules.h"

#include "core/utils/diacritics.h"
#include "core/utils/search_text.h"

namespace pdv {

namespace {

std::string tablesSearchKey(std::string_view text) {
  return lowerText(removeDiacritics(text));
}

bool tableOrderMatches(const OrderModel& order, const std::string& query) {
  if (lowerText(order.control).find(query) != std::string::npos) {
    return true;
  }
  return order.table && order.table->observation &&
         tablesSearchKey(*order.table->observation).find(query) != std::string::npos;
}

}  // namespace

bool tablesPageIsWide(int bodyWidth) {
  return bodyWidth >= 900;
}

int tablesPanelWidth(int bodyWidth) {
  if (bodyWidth >= 1280) {
    return 440;
  }
  return bodyWidth >= 1100 ? 380 : 320;
}

int tablesPageGridColumns(int gridWidth) {
  if (gridWidth > 900) {
    return 6;
  }
  return gridWidth > 600 ? 4 : 2;
}

std::vector<std::shared_ptr<TableModel>> filterTablesBySearch(
    const std::vector<std::shared_ptr<TableModel>>& tables, const TableOrdersMap& orders,
    std::string_view search) {
  if (search.empty()) {
    return tables;
  }
  const std::string query = tablesSearchKey(search);
  std::vector<std::shared_ptr<TableModel>> kept;
  for (const auto& table : tables) {
    bool keep = std::to_string(table->number).find(query) != std::string::npos;
    if (!keep) {
      if (const auto found = orders.find(table->id); found != orders.end()) {
        for (const OrderModel& order : found->second) {
          if (tableOrderMatches(order, query)) {
            keep = true;
            break;
          }
        }
      }
    }
    if (keep) {
      kept.push_back(table);
    }
  }
  return kept;
}

std::vector<OrderModel> tableOrdersBySearch(const TableModel& table,
                                            const std::vector<OrderModel>& orders,
                                            std::string_view search) {
  if (search.empty() || orders.empty()) {
    return orders;
  }
  const std::string query = tablesSearchKey(search);
  if (std::to_string(table.number).find(query) != std::string::npos) {
    return orders;
  }
  std::vector<OrderModel> kept;
  for (const OrderModel& order : orders) {
    if (tableOrderMatches(order, query)) {
      kept.push_back(order);
    }
  }
  return kept;
}

std::string tablePanelCountText(std::size_t openOrders) {
  if (openOrders == 0) {
    return "Livre";
  }
  if (openOrders == 1) {
    return "1 pedido ativo";
  }
  return std::to_string(openOrders) + " pedidos ativos";
}

}  // namespace pdv
