#pragma once
// What the products page lists and in which sections: the listable products
// of the chosen category that match the search, the combos (only under
// "Todos"), grouped under their categories in the categories' order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/models/catalog/category_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/product_model.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The search form of a text: lower case, accents and other marks taken
// off; blanks are kept (the search text is not trimmed).
std::string catalogSearchKey(std::string_view text);

// The search forms of the products' names and codes, kept per product id
// and made again only when the record's updated time changes, so typing
// costs one pass over the list instead of one text conversion per product
// and keystroke.
class CatalogSearchIndex {
 public:
  struct Keys {
    UtcTime updatedAt{};
    std::string name;
    std::string code;
  };

  const Keys& keysFor(const ProductModel& product);
  std::size_t size() const { return keys_.size(); }

 private:
  std::unordered_map<std::string, Keys> keys_;
};

// Listable products ("menu"), of the category when one is chosen, whose
// name or code contains the search text (search forms on both sides).
std::vector<const ProductModel*> filterCatalogProducts(const std::vector<ProductModel>& products,
                                                       const std::optional<std::string>& categoryId,
                                                       std::string_view search,
                                                       CatalogSearchIndex& index);

// No combos while a category is chosen; otherwise all (search empty) or
// those whose name contains the search text, in the given order.
std::vector<const ComboModel*> filterCatalogCombos(const std::vector<ComboModel>& combos,
                                                   const std::optional<std::string>& categoryId,
                                                   std::string_view search);

struct CatalogSection {
  std::string title;                      // "Combos" or the category's name
  std::optional<std::string> categoryId;  // none for the combos
  std::vector<const ProductModel*> products;
  std::vector<const ComboModel*> combos;
};

// "Combos" first when any is listed, then each category (by position) with
// its listed products (by position, a missing one counting as 0). Products
// of categories not in the list are never shown.
std::vector<CatalogSection> buildCatalogSections(
    const std::vector<std::shared_ptr<CategoryModel>>& categories,
    const std::vector<const ProductModel*>& products, const std::vector<const ComboModel*>& combos);

// The notice when nothing is listed: with a search text it names it.
std::string catalogEmptyText(std::string_view search);

// The product picker's list: every product for an empty query, otherwise
// those whose lower-case name contains the lower-case query (not trimmed),
// in the given order.
std::vector<const ProductModel*> filterPickerProducts(const std::vector<ProductModel>& products,
                                                      std::string_view query);

}  // namespace pdv
