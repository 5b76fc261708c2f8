/*
 * Caches a prepared search text per order, so a query need not rebuild it for each card. refresh()
 * aligns the cache with the current orders, and matches() takes the query in two forms: normalised
 * for control, name and table, and raw for the phone.
 */
#include "pdv/board/orders_search_index.h"

#include "core/utils/search_text.h"

namespace pdv {

namespace {

// An empty normalised query is found at position 0, so it matches any order.
bool entryMatches(const OrdersSearchIndex::Entry& entry, std::string_view normalisedQuery,
                  std::string_view rawQuery) {
  if (entry.searchText.find(normalisedQuery) != std::string::npos) {
    return true;
  }
  return !entry.phoneText.empty() && entry.phoneText.find(rawQuery) != std::string::npos;
}

}  // namespace

OrdersSearchIndex::Entry OrdersSearchIndex::entryFor(const OrderModel& order) {
  Entry entry;
  entry.updatedAt = order.updatedAt;
  entry.searchText = lowerText(order.control);
  // The line breaks stop a query from matching across fields: control 12, no name and table 7 give
  // "12\n\n7", which "127" does not match.
  entry.searchText.push_back('\n');
  if (const std::optional<std::string> name = order.displayCustomerName()) {
    entry.searchText += lowerText(removeDiacritics(*name));
  }
  entry.searchText.push_back('\n');
  if (order.table) {
    entry.searchText += std::to_string(order.table->number);
  }
  if (order.customer && order.customer->phone) {
    entry.phoneText = *order.customer->phone;
  }
  return entry;
}

std::string OrdersSearchIndex::normalise(std::string_view text) {
  return lowerText(removeDiacritics(text));
}

void OrdersSearchIndex::refresh(const std::vector<std::shared_ptr<OrderModel>>& orders) {
  std::unordered_map<std::string, Entry> next;
  next.reserve(orders.size());
  for (const std::shared_ptr<OrderModel>& order : orders) {
    // An unchanged updatedAt moves the old entry over without rebuilding it. Orders missing from
    // the list are dropped when the map is replaced.
    auto kept = entries_.find(order->id);
    if (kept != entries_.end() && kept->second.updatedAt == order->updatedAt) {
      next.insert(entries_.extract(kept));
    } else {
      next.insert_or_assign(order->id, entryFor(*order));
    }
  }
  entries_ = std::move(next);
}

bool OrdersSearchIndex::matches(const OrderModel& order, std::string_view normalisedQuery,
                                std::string_view rawQuery) const {
  if (const Entry* entry = find(order.id)) {
    return entryMatches(*entry, normalisedQuery, rawQuery);
  }
  // An order not yet indexed is matched through a temporary entry, which is not stored.
  return entryMatches(entryFor(order), normalisedQuery, rawQuery);
}

const OrdersSearchIndex::Entry* OrdersSearchIndex::find(const std::string& orderId) const {
  const auto it = entries_.find(orderId);
  return it == entries_.end() ? nullptr : &it->second;
}

const Provider<std::shared_ptr<OrdersSearchIndex>> ordersSearchIndexProvider{
    "ordersSearchIndexProvider", [](Ref&) { return std::make_shared<OrdersSearchIndex>(); }};

}  // namespace pdv
