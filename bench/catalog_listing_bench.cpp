// The products page's listing of a large store: 3,000 products in 50
// categories and 100 combos, filtered (listable, category, search) and
// grouped into sections, with and without a search text. Beside it the
// floor: a bare pass over the same records that only looks at each name.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/catalog/category_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/product_model.h"
#include "pdv/editor/catalog_listing.h"

namespace {

constexpr int kProducts = 3000;
constexpr int kCategories = 50;
constexpr int kCombos = 100;

const char* const kWords[] = {"Pão",    "Queijo", "Café",  "Açaí",       "Pizza", "Suco",
                              "Frango", "Maçã",   "Limão", "Brigadeiro", "Torta", "Pastel"};

struct Store {
  std::vector<std::shared_ptr<pdv::CategoryModel>> categories;
  std::vector<pdv::ProductModel> products;
  std::vector<pdv::ComboModel> combos;
};

const Store& store() {
  static const Store s = [] {
    Store st;
    for (int c = 0; c < kCategories; ++c) {
      auto category = std::make_shared<pdv::CategoryModel>();
      category->id = "cat-" + std::to_string(c);
      category->name = "Categoria " + std::to_string(c);
      category->position = (c * 7) % kCategories;
      st.categories.push_back(category);
    }
    for (int p = 0; p < kProducts; ++p) {
      pdv::ProductModel product;
      product.id = "prod-" + std::to_string(p);
      product.categoryId = "cat-" + std::to_string(p % kCategories);
      product.name =
          std::string(kWords[p % 12]) + " " + kWords[(p / 12) % 12] + " nº" + std::to_string(p);
      product.code = "C" + std::to_string(10000 + p);
      product.position = (p * 13) % 97;
      pdv::Availability row;
      row.storeId = "store-1";
      row.priceCents = 500 + p;
      product.availabilities.push_back(row);
      st.products.push_back(std::move(product));
    }
    for (int c = 0; c < kCombos; ++c) {
      pdv::ComboModel combo;
      combo.id = "combo-" + std::to_string(c);
      combo.name = std::string("Combo ") + kWords[c % 12] + " " + std::to_string(c);
      st.combos.push_back(std::move(combo));
    }
    return st;
  }();
  return s;
}

void listing(benchmark::State& state, const std::string& search) {
  const Store& s = store();
  pdv::CatalogSearchIndex index;  // kept across passes, as the page keeps it
  for (auto _ : state) {
    auto products = pdv::filterCatalogProducts(s.products, std::nullopt, search, index);
    auto combos = pdv::filterCatalogCombos(s.combos, std::nullopt, search);
    auto sections = pdv::buildCatalogSections(s.categories, products, combos);
    benchmark::DoNotOptimize(sections.data());
  }
}

void BM_CatalogListingAll(benchmark::State& state) {
  listing(state, "");
}
BENCHMARK(BM_CatalogListingAll)->Unit(benchmark::kMicrosecond);

void BM_CatalogListingSearch(benchmark::State& state) {
  listing(state, "pao que");
}
BENCHMARK(BM_CatalogListingSearch)->Unit(benchmark::kMicrosecond);

// The first keystroke: the search forms of every name are made once.
void BM_CatalogListingSearchColdIndex(benchmark::State& state) {
  const Store& s = store();
  for (auto _ : state) {
    pdv::CatalogSearchIndex index;
    auto products = pdv::filterCatalogProducts(s.products, std::nullopt, "pao que", index);
    benchmark::DoNotOptimize(products.data());
  }
}
BENCHMARK(BM_CatalogListingSearchColdIndex)->Unit(benchmark::kMicrosecond);

// The floor: one look at every product's name and every combo's.
void BM_CatalogBarePass(benchmark::State& state) {
  const Store& s = store();
  for (auto _ : state) {
    std::size_t hits = 0;
    for (const pdv::ProductModel& product : s.products) {
      hits += product.name.find("Queijo") != std::string::npos ? 1 : 0;
    }
    for (const pdv::ComboModel& combo : s.combos) {
      hits += combo.name.find("Queijo") != std::string::npos ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_CatalogBarePass)->Unit(benchmark::kMicrosecond);

}  // namespace
