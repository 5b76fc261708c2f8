/*
 * Serves catalog reads from public maps that a test fills before or during a run. Single-record
 * reads return an already finished task holding a copy of the record, or nullopt when the id is
 * absent. Complement reads instead leave a completer in pendingComplements, in request order,
 * unless holdComplements is switched off. Some reads also append a line to the reads log, so a
 * test can check which were made and in what order.
 */
#pragma once
// The configurators' catalog seam over records held in memory. Complement
// reads wait until the test completes them, so tests can interleave choices.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "pdv/compose/compose_catalog.h"

namespace pdv::test {

class FakeComposeCatalog : public ComposeCatalog {
 public:
  std::map<std::string, IngredientModel> ingredients;
  std::map<std::string, GridModel> grids;
  std::map<std::string, CategoryModel> categories;
  std::map<std::string, ComboModel> combos;
  std::map<std::string, DividerModel> dividers;
  std::map<std::string, ProductModel> products;
  // Complements by category, answered at once when holdComplements is false.
  std::map<std::string, std::vector<ComplementModel>> complements;
  bool holdComplements = true;
  std::set<std::string> closedGroups;
  std::vector<Completer<std::vector<ComplementModel>>> pendingComplements;
  // Only ingredient, grid, category and complement reads are logged; combo, divider and product
  // reads leave no entry.
  std::vector<std::string> reads;

  Task<std::optional<IngredientModel>> ingredientById(std::string id) override {
    reads.push_back("ingredient " + id);
    return ready(find(ingredients, id));
  }
  Task<std::optional<GridModel>> gridById(std::string id) override {
    reads.push_back("grid " + id);
    return ready(find(grids, id));
  }
  Task<std::optional<CategoryModel>> categoryById(std::string id) override {
    reads.push_back("category " + id);
    return ready(find(categories, id));
  }
  Task<std::vector<ComplementModel>> complementsByCategory(std::string tenantId,
                                                           std::string categoryId) override {
    reads.push_back("complements " + tenantId + " " + categoryId);
    if (!holdComplements) {
      // A category with no entry gives an empty list, because operator[] inserts one.
      return ready(complements[categoryId]);
    }
    pendingComplements.emplace_back();
    return pendingComplements.back().task();
  }
  Task<std::optional<ComboModel>> comboById(std::string id) override {
    return ready(find(combos, id));
  }
  Task<std::optional<DividerModel>> dividerById(std::string id) override {
    return ready(find(dividers, id));
  }
  // The store id is ignored, so a product is found the same way for any store.
  Task<std::optional<ProductModel>> productByIdForStore(std::string id, std::string) override {
    return ready(find(products, id));
  }
  bool isScheduleGroupOpenNow(const std::optional<std::string>& group) override {
    // No group counts as open; a named group is open unless the test put it in closedGroups.
    return !group || !closedGroups.contains(*group);
  }

 private:
  template <typename T>
  static std::optional<T> find(const std::map<std::string, T>& records, const std::string& id) {
    const auto it = records.find(id);
    return it != records.end() ? std::optional(it->second) : std::nullopt;
  }
};

}  // namespace pdv::test
