/*
 * Checks how tax profiles are chosen for the products, ingredients and complements of an order.
 * The fixture fills the repositories with profiles whose ncm is derived from their id, so the ncm
 * found in the resolved JSON block tells which profile won. Products, variations, categories and
 * ingredients are bound to profiles per store, while complements carry a plain list of profile
 * ids. Each test builds an order, resolves it for one store with an optional default profile, and
 * reads the block group by group. An id for which no profile is found is expected to be absent
 * from its group, not filled with the default.
 */
#include "pdv/fiscal/fiscal_taxation_resolver.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "core/models/catalog/category_model.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/category_repository.h"
#include "core/repositories/complement_repository.h"
#include "core/repositories/ingredient_repository.h"
#include "core/repositories/product_repository.h"
#include "core/repositories/tax_profile_repository.h"

namespace pdv {
namespace fiscal_taxation_resolver_test {
namespace {

using Bindings = std::vector<TaxProfileBinding>;

// Keeps the pairs in the order given, which matters to the test product whose first binding
// belongs to the other store.
Bindings boundTo(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  Bindings out;
  for (const auto& [store, profile] : pairs) {
    out.push_back(TaxProfileBinding{.storeId = store, .taxProfileId = profile});
  }
  return out;
}

// Builds a line with just the three ids used in the lookup: the product itself, the parent it is a
// variation of, and its category. The line carries no tax profile of its own.
OrderItem lineOf(std::string productId, std::optional<std::string> parentId = {},
                 std::optional<std::string> categoryId = {}) {
  OrderItem line;
  line.product.id = std::move(productId);
  line.product.parentId = std::move(parentId);
  line.product.categoryId = std::move(categoryId);
  return line;
}

// The repositories are filled once in the constructor and the tests only read them, so each test
// varies nothing but the order, the store and the default.
class FiscalTaxationResolverTest : public ::testing::Test {
 protected:
  FiscalTaxationResolverTest() {
    for (const char* id : {"tp-a", "tp-b", "tp-var", "tp-parent", "tp-cat", "tp-ing", "tp-c1",
                           "tp-c2", "tp-default"}) {
      TaxProfileModel profile;
      profile.id = id;
      // "tp-a" gets "ncm-tp-a", and so on, which makes every profile recognisable in the output.
      profile.ncm = std::string("ncm-") + id;
      container_.read(taxProfileRepositoryProvider)->store().upsert(profile);
    }
    ProductModel burger;
    burger.id = "p-burger";
    // The binding of s2 comes first on purpose: a lookup that took the first binding without
    // comparing the store would answer tp-b for s1.
    burger.taxProfiles = boundTo({{"s2", "tp-b"}, {"s1", "tp-a"}});
    ProductModel pizza;
    pizza.id = "p-pizza";
    pizza.taxProfiles = boundTo({{"s1", "tp-parent"}});
    ProductVariation large;
    large.id = "v-large";
    large.taxProfiles = boundTo({{"s1", "tp-var"}});
    // This variation has no binding of its own, so its profile has to come from the pizza, giving
    // tp-parent.
    ProductVariation small;
    small.id = "v-small";
    pizza.variations = {large, small};
    // Stored, but with neither binding nor category, so the lookup ends without a profile.
    ProductModel juice;
    juice.id = "p-juice";
    for (auto& product : {burger, pizza, juice}) {
      container_.read(productRepositoryProvider)->store().upsert(product);
    }
    CategoryModel drinks;
    drinks.id = "c-drinks";
    drinks.taxProfiles = boundTo({{"s1", "tp-cat"}});
    container_.read(categoryRepositoryProvider)->store().upsert(drinks);
    IngredientModel cheese;
    cheese.id = "i-cheese";
    cheese.taxProfiles = boundTo({{"s1", "tp-ing"}});
    container_.read(ingredientRepositoryProvider)->store().upsert(cheese);
    ComplementModel sauce;
    sauce.id = "k-sauce";
    // Complement profiles are not tied to a store. Both ids exist in the repository, so the result
    // shows that the first of them is taken.
    sauce.taxProfileIds = {"tp-c1", "tp-c2"};
    ComplementModel napkin;
    napkin.id = "k-napkin";
    for (auto& complement : {sauce, napkin}) {
      container_.read(complementRepositoryProvider)->store().upsert(complement);
    }
  }

  // Returns "(none)" when the id is missing from the group. A missing group is a different matter:
  // at() throws, so each lookup also proves that the group exists.
  std::string ncmOf(const boost::json::object& block, const char* group, const char* id) {
    const auto* entry = block.at(group).as_object().if_contains(id);
    return entry != nullptr ? std::string(entry->as_object().at("ncm").as_string()) : "(none)";
  }

  ProviderContainer container_;
};

// Walks the fallback for s1: own binding, then the parent's, then the category's. The second
// burger line must not add a second entry.
TEST_F(FiscalTaxationResolverTest, EachIdTakesTheFirstProfileFoundForTheStore) {
  OrderModel order;
  OrderItem burger = lineOf("p-burger");
  // The cheese is named twice in the order, here as a removed composition and in the second burger
  // as a grouped item. The block must hold it under its one id.
  OrderItemComposition removedCheese;
  removedCheese.ingredientId = "i-cheese";
  removedCheese.removed = true;
  burger.compositions = std::vector<OrderItemComposition>{removedCheese};
  OrderComplement sauce;
  sauce.id = "k-sauce";
  OrderComplement napkin;
  napkin.id = "k-napkin";
  burger.complements = std::vector<OrderComplement>{sauce, napkin};
  OrderItemCompositionGrouped group;
  OrderItemCompositionGroupedItem cheese;
  cheese.ingredientId = "i-cheese";
  group.items = {cheese};
  OrderItem again = lineOf("p-burger");
  again.compositionsGrouped = std::vector<OrderItemCompositionGrouped>{group};
  order.items = {burger,
                 again,
                 lineOf("v-large", "p-pizza"),
                 lineOf("v-small", "p-pizza"),
                 lineOf("v-gone", "p-gone", "c-drinks"),
                 lineOf("p-juice"),
                 lineOf("p-unknown")};

  const boost::json::object block =
      container_.read(fiscalTaxationResolverProvider)->resolve("tp-default", order, "s1");

  EXPECT_EQ(ncmOf(block, "products", "p-burger"), "ncm-tp-a");
  EXPECT_EQ(ncmOf(block, "products", "v-large"), "ncm-tp-var");
  EXPECT_EQ(ncmOf(block, "products", "v-small"), "ncm-tp-parent");
  EXPECT_EQ(ncmOf(block, "products", "v-gone"), "ncm-tp-cat");
  EXPECT_EQ(ncmOf(block, "products", "p-juice"), "(none)");
  // Four of the seven lines' ids remain: the burger counts once for its two lines, and the juice
  // and the unknown product have no entry.
  EXPECT_EQ(block.at("products").as_object().size(), 4u);
  EXPECT_EQ(ncmOf(block, "ingredients", "i-cheese"), "ncm-tp-ing");
  EXPECT_EQ(ncmOf(block, "complements", "k-sauce"), "ncm-tp-c1");
  // The napkin has no profile ids and is left out, so the sauce is the single entry.
  EXPECT_EQ(block.at("complements").as_object().size(), 1u);
  std::vector<std::string> keys;
  // A boost::json::object iterates in insertion order, so this comparison fixes the order in which
  // the groups are written as well as their names.
  for (const auto& member : block) {
    keys.emplace_back(member.key());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"default", "products", "ingredients", "complements"}));
  EXPECT_EQ(block.at("default").as_object().at("ncm"), "ncm-tp-default");
}

// For s2 only the burger is bound, giving tp-b. The large pizza and its parent are bound to s1
// alone, so the variation gets nothing.
TEST_F(FiscalTaxationResolverTest, AnotherStoreOrNoDefaultResolvesOnlyWhatIsBound) {
  OrderModel order;
  order.items = {lineOf("p-burger"), lineOf("v-large", "p-pizza")};
  // No default id and an id without a stored profile must behave alike: the "default" member is
  // left out altogether.
  for (const std::optional<std::string>& defaultId :
       {std::optional<std::string>(), std::optional<std::string>("tp-missing")}) {
    const boost::json::object block =
        container_.read(fiscalTaxationResolverProvider)->resolve(defaultId, order, "s2");
    EXPECT_FALSE(block.contains("default"));
    EXPECT_EQ(ncmOf(block, "products", "p-burger"), "ncm-tp-b");
    EXPECT_EQ(ncmOf(block, "products", "v-large"), "(none)");
    // With no ingredients in the order the group is still written, as an empty object.
    EXPECT_TRUE(block.at("ingredients").as_object().empty());
  }
}

}  // namespace
}  // namespace fiscal_taxation_resolver_test
}  // namespace pdv
