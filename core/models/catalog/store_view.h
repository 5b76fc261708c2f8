#pragma once
// The store view of a catalog record: a copy whose sale rows are only those
// of one store, in their stored order. Queries hand out views and never
// narrow the stored record, which keeps every store's rows for the next
// snapshot save and for queries about other stores.

#include <string_view>
#include <vector>

#include "core/models/catalog/product_model.h"

namespace pdv {

template <typename Row>
std::vector<Row> rowsOfStore(const std::vector<Row>& rows, std::string_view storeId) {
  std::vector<Row> out;
  for (const Row& row : rows) {
    if (row.storeId == storeId) {
      out.push_back(row);
    }
  }
  return out;
}

// Works for every record with `availabilities` rows carrying `storeId`
// (products, combos, campaigns, freight rules, payment methods). A product's
// variations keep all their rows.
template <typename Record>
Record storeView(const Record& record, std::string_view storeId) {
  Record view = record;
  view.availabilities = rowsOfStore(record.availabilities, storeId);
  return view;
}

// A product with its own rows and each variation's rows narrowed.
inline ProductModel storeViewWithVariations(const ProductModel& product, std::string_view storeId) {
  ProductModel view = storeView(product, storeId);
  for (auto& variation : view.variations) {
    variation.availabilities = rowsOfStore(variation.availabilities, storeId);
  }
  return view;
}

}  // namespace pdv
