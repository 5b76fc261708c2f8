#pragma once
// The board search's per-order texts, kept between computations of the
// board list and rebuilt only for orders whose updatedAt changed: every
// change of any order recomputes the list, and folding names is the dear
// part of a search.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

class OrdersSearchIndex {
 public:
  struct Entry {
    UtcTime updatedAt{};
    // "control\ncustomer name\ntable number": the control lower-cased, the
    // name without accents and lower-cased, each line empty when missing.
    std::string searchText;
    std::string phoneText;  // the customer block's phone as stored, or empty
  };

  static Entry entryFor(const OrderModel& order);
  // Accents removed and lower-cased, not trimmed.
  static std::string normalise(std::string_view text);

  // Keeps the entries whose order's updatedAt is unchanged, builds the
  // others, and forgets orders no longer listed.
  void refresh(const std::vector<std::shared_ptr<OrderModel>>& orders);
  // The search text holds the normalised query, or the phone holds the raw
  // one. An order the index does not hold is folded on the spot.
  bool matches(const OrderModel& order, std::string_view normalisedQuery,
               std::string_view rawQuery) const;

  std::size_t size() const { return entries_.size(); }
  const Entry* find(const std::string& orderId) const;

 private:
  std::unordered_map<std::string, Entry> entries_;
};

// One index for the life of the application, reused by every computation.
extern const Provider<std::shared_ptr<OrdersSearchIndex>> ordersSearchIndexProvider;

}  // namespace pdv
