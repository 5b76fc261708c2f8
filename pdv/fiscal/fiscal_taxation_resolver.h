#pragma once
// The tax profiles of everything an order sells, for a note signed on the
// terminal: per product line, ingredient and complement, plus the store's
// default profile. Reads only the local catalog; synchronous.

#include <boost/json/object.hpp>
#include <memory>
#include <optional>
#include <string>

#include "base/providers/providers.h"
#include "core/models/order/order_model.h"

namespace pdv {

class CategoryRepository;
class ComplementRepository;
class IngredientRepository;
class ProductRepository;
class TaxProfileRepository;

class FiscalTaxationResolver {
 public:
  FiscalTaxationResolver(std::shared_ptr<TaxProfileRepository> taxProfiles,
                         std::shared_ptr<ProductRepository> products,
                         std::shared_ptr<CategoryRepository> categories,
                         std::shared_ptr<IngredientRepository> ingredients,
                         std::shared_ptr<ComplementRepository> complements);

  // {"default"? , "products", "ingredients", "complements"}: each id to its
  // profile's JSON; ids without a profile are left out, and the first
  // resolution of an id wins.
  boost::json::object resolve(const std::optional<std::string>& defaultTaxProfileId,
                              const OrderModel& order, const std::string& storeId) const;

 private:
  std::shared_ptr<TaxProfileRepository> taxProfiles_;
  std::shared_ptr<ProductRepository> products_;
  std::shared_ptr<CategoryRepository> categories_;
  std::shared_ptr<IngredientRepository> ingredients_;
  std::shared_ptr<ComplementRepository> complements_;
};

extern const Provider<std::shared_ptr<FiscalTaxationResolver>> fiscalTaxationResolverProvider;

}  // namespace pdv
