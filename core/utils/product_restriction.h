#pragma once
// Where a product or variation may appear (restriction contexts "menu" and
// "combo"), which sale row prices it, whether it sells in an order type, and
// the modality tag of product and combo cards. Time plays no part: the
// repositories hand over only what is open now. Sales channels are never
// consulted. Context and order-type texts compare exactly, case included.
//
// A variation argument may be null (the product itself). A store id of
// nothing means every store. Returned pointers point into the arguments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/catalog/availability.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/product_model.h"
#include "core/utils/modality_tag.h"

namespace pdv {

class ProductRestriction {
 public:
  // The variation's list when it is not empty (it replaces, never adds to,
  // the product's), else the product's.
  static const std::vector<std::string>& effective(const ProductModel& product,
                                                   const ProductVariation* variation);
  // An empty effective list allows every context.
  static bool allows(const ProductModel& product, const ProductVariation* variation,
                     std::string_view context);
  // Active variations allowed in the context, in list order.
  static std::vector<const ProductVariation*> variationsFor(const ProductModel& product,
                                                            std::string_view context);
  // Whether the product (id = its own id) or its variation with that id can
  // be offered in the context. A variation named by id is not checked for
  // being active; the product by its own id needs an active allowed variation
  // when it has variations at all.
  static bool reachable(const ProductModel& product, std::string_view id, std::string_view context);
  static bool isListable(const ProductModel& product);

  // The first active matching row, else the first matching row; a variation
  // with matching rows always wins over the product, even with all of them
  // inactive.
  static const Availability* priceRow(const ProductModel& product,
                                      const ProductVariation* variation,
                                      std::optional<std::string_view> storeId);
  // No row, or a row without order types, sells in every order type.
  static bool sellsIn(const ProductModel& product, const ProductVariation* variation,
                      std::string_view orderType, std::optional<std::string_view> storeId);

  // Nothing when the product sells in the order type.
  static std::optional<ModalityTag> tagFor(const ProductModel& product, std::string_view orderType,
                                           std::optional<std::string_view> storeId);
  // From the combo's first active row, else its first row; no store filter
  // (the combo repository has already narrowed the rows).
  static std::optional<ModalityTag> comboTagFor(const ComboModel& combo,
                                                std::string_view orderType);

 private:
  static std::optional<ModalityTag> tagFrom(
      const std::vector<const std::vector<std::string>*>& orderTypeLists,
      std::string_view orderType);
};

}  // namespace pdv
