/*
 * Collects the tax profiles for an order by walking its lines and looking up each product,
 * ingredient and complement in the local repositories. One shared helper fills three JSON objects
 * keyed by id, each entry holding the full profile. A product falls back from its own binding to
 * its parent's and then its category's, whereas ingredients and complements have a single source.
 * The store's default goes in under its own key and is never copied into an id's place, so whoever
 * reads the result has to apply it.
 */
#include "pdv/fiscal/fiscal_taxation_resolver.h"

#include <boost/json.hpp>
#include <vector>

#include "core/models/catalog/tax_profile_binding.h"
#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/category_repository.h"
#include "core/repositories/complement_repository.h"
#include "core/repositories/ingredient_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/tax_profile_repository.h"

namespace pdv {

namespace {

// A record can carry bindings for several stores; the first one for this store decides. None means
// the caller may try its next source.
std::optional<std::string> bindingForStore(const std::vector<TaxProfileBinding>& bindings,
                                           const std::string& storeId) {
  for (const TaxProfileBinding& binding : bindings) {
    if (binding.storeId == storeId) {
      return binding.taxProfileId;
    }
  }
  return std::nullopt;
}

}  // namespace

FiscalTaxationResolver::FiscalTaxationResolver(std::shared_ptr<TaxProfileRepository> taxProfiles,
                                               std::shared_ptr<ProductRepository> products,
                                               std::shared_ptr<CategoryRepository> categories,
                                               std::shared_ptr<IngredientRepository> ingredients,
                                               std::shared_ptr<ComplementRepository> complements)
    : taxProfiles_(std::move(taxProfiles)),
      products_(std::move(products)),
      categories_(std::move(categories)),
      ingredients_(std::move(ingredients)),
      complements_(std::move(complements)) {}

boost::json::object FiscalTaxationResolver::resolve(
    const std::optional<std::string>& defaultTaxProfileId, const OrderModel& order,
    const std::string& storeId) const {
  boost::json::object products;
  boost::json::object ingredients;
  boost::json::object complements;
  // Records `id` once, with the profile `find` names, when it exists.
  const auto add = [this](boost::json::object& into, const std::string& id, const auto& find) {
    // Checked before `find` runs, so a product sold on three lines costs one successful lookup. An
    // id that found no profile is not recorded, and the next line with it searches again.
    if (into.contains(id)) {
      return;
    }
    const std::optional<std::string> profileId = find();
    if (!profileId) {
      return;
    }
    // A binding to a profile the repository lacks leaves the id out; the search does not go on to
    // a weaker source.
    if (auto profile = taxProfiles_->byId(*profileId)) {
      into[id] = profile->toJson();
    }
  };

  for (const OrderItem& line : order.items) {
    const OrderProduct& product = line.product;
    // From the most specific source to the most general: the product's own record, its entry among
    // the parent's variations, the parent, then the category. For example, a variation with no
    // binding for this store whose parent is bound to profile 7 gets profile 7, even if the
    // category names another.
    add(products, product.id, [&]() -> std::optional<std::string> {
      if (auto own = products_->getById(product.id)) {
        if (auto found = bindingForStore(own->taxProfiles, storeId)) {
          return found;
        }
      }
      if (product.parentId) {
        if (auto parent = products_->getById(*product.parentId)) {
          for (const ProductVariation& variation : parent->variations) {
            if (variation.id == product.id) {
              if (auto found = bindingForStore(variation.taxProfiles, storeId)) {
                return found;
              }
              // Only leaves the loop over the variations: the matching one had no binding for this
              // store, so the parent's own is tried next.
              break;
            }
          }
          if (auto found = bindingForStore(parent->taxProfiles, storeId)) {
            return found;
          }
        }
      }
      if (product.categoryId) {
        if (auto category = categories_->getById(*product.categoryId)) {
          // The last source, so an empty answer here is final.
          return bindingForStore(category->taxProfiles, storeId);
        }
      }
      return std::nullopt;
    });
    // Plain and grouped compositions share this helper and its target, so an ingredient present in
    // both is recorded once.
    const auto addIngredient = [&](const std::string& ingredientId) {
      add(ingredients, ingredientId, [&]() -> std::optional<std::string> {
        auto ingredient = ingredients_->getById(ingredientId);
        return ingredient ? bindingForStore(ingredient->taxProfiles, storeId) : std::nullopt;
      });
    };
    for (const OrderItemComposition& composition :
         line.compositions.value_or(std::vector<OrderItemComposition>{})) {
      addIngredient(composition.ingredientId);
    }
    for (const OrderItemCompositionGrouped& group :
         line.compositionsGrouped.value_or(std::vector<OrderItemCompositionGrouped>{})) {
      for (const OrderItemCompositionGroupedItem& item : group.items) {
        addIngredient(item.ingredientId);
      }
    }
    for (const OrderComplement& complement :
         line.complements.value_or(std::vector<OrderComplement>{})) {
      add(complements, complement.id, [&]() -> std::optional<std::string> {
        auto stored = complements_->getById(complement.id);
        if (!stored || stored->taxProfileIds.empty()) {
          return std::nullopt;
        }
        // Complements hold a plain list of profile ids with no store attached, so the first is
        // taken whatever `storeId` is. The emptiness test above is what makes `front()` valid.
        return stored->taxProfileIds.front();
      });
    }
  }

  boost::json::object taxations;
  // The "default" key is missing both when no id is given and when the id has no profile.
  if (defaultTaxProfileId) {
    if (auto profile = taxProfiles_->byId(*defaultTaxProfileId)) {
      taxations["default"] = profile->toJson();
    }
  }
  // These three keys are present even when empty, so a reader need not test for them.
  taxations["products"] = std::move(products);
  taxations["ingredients"] = std::move(ingredients);
  taxations["complements"] = std::move(complements);
  return taxations;
}

const Provider<std::shared_ptr<FiscalTaxationResolver>> fiscalTaxationResolverProvider{
    "fiscalTaxationResolverProvider", [](Ref& ref) {
      return std::make_shared<FiscalTaxationResolver>(
          ref.watch(taxProfileRepositoryProvider), ref.watch(productRepositoryProvider),
          ref.watch(categoryRepositoryProvider), ref.watch(ingredientRepositoryProvider),
          ref.watch(complementRepositoryProvider));
    }};

}  // namespace pdv
