/*
 * Narrows products and combos to those that match a category and a search, then groups them into
 * titled sections. The lists hold pointers into the caller's vectors, so those vectors must stay
 * alive and unmoved while a list or section is in use. Results of filterCatalogProducts and
 * filterCatalogCombos are what buildCatalogSections takes. Both filters compare keys from
 * catalogSearchKey; product keys are cached in the index the caller passes in, combo keys are made
 * anew on each call.
 */
#include "pdv/editor/catalog_listing.h"

#include <algorithm>

#include "core/utils/diacritics.h"
#include "core/utils/product_restriction.h"
#include "core/utils/search_text.h"

namespace pdv {

namespace {

// The cast matters where char is signed: a UTF-8 byte from 0x80 up would be negative there and
// pass as ASCII.
bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string catalogSearchKey(std::string_view text) {
  // Lowered first: an upper-case letter without a decomposition of its own
  // ("Æ") still meets its lower-case form. Plain ASCII has no marks.
  std::string lowered = lowerText(text);
  return isAscii(lowered) ? lowered : removeDiacritics(lowered);
}

// The reference points into the map and survives later insertions, but a newer record with the
// same id overwrites the entry in place. A changed name or code is noticed only if updatedAt
// differs too.
const CatalogSearchIndex::Keys& CatalogSearchIndex::keysFor(const ProductModel& product) {
  auto it = keys_.find(product.id);
  if (it != keys_.end() && it->second.updatedAt == product.updatedAt) {
    return it->second;
  }
  // A product without a code gets an empty code key, which a non-empty search key can't be found
  // in.
  Keys keys{product.updatedAt, catalogSearchKey(product.name),
            catalogSearchKey(product.code.value_or(""))};
  // An outdated entry has to be assigned to, because emplace leaves an existing key's value as it
  // is.
  if (it != keys_.end()) {
    it->second = std::move(keys);
    return it->second;
  }
  return keys_.emplace(product.id, std::move(keys)).first->second;
}

std::vector<const ProductModel*> filterCatalogProducts(const std::vector<ProductModel>& products,
                                                       const std::optional<std::string>& categoryId,
                                                       std::string_view search,
                                                       CatalogSearchIndex& index) {
  const std::string key = search.empty() ? std::string() : catalogSearchKey(search);
  std::vector<const ProductModel*> listed;
  listed.reserve(products.size());
  for (const ProductModel& product : products) {
    if (!ProductRestriction::isListable(product)) {
      continue;
    }
    if (categoryId && product.categoryId != *categoryId) {
      continue;
    }
    // The index is consulted last, so browsing without a search makes no keys, and a search makes
    // them only for products that passed the checks above.
    if (!key.empty()) {
      const CatalogSearchIndex::Keys& keys = index.keysFor(product);
      if (keys.name.find(key) == std::string::npos && keys.code.find(key) == std::string::npos) {
        continue;
      }
    }
    listed.push_back(&product);
  }
  return listed;
}

std::vector<const ComboModel*> filterCatalogCombos(const std::vector<ComboModel>& combos,
                                                   const std::optional<std::string>& categoryId,
                                                   std::string_view search) {
  std::vector<const ComboModel*> listed;
  if (categoryId) {
    return listed;
  }
  const std::string key = search.empty() ? std::string() : catalogSearchKey(search);
  for (const ComboModel& combo : combos) {
    if (key.empty() || catalogSearchKey(combo.name).find(key) != std::string::npos) {
      listed.push_back(&combo);
    }
  }
  return listed;
}

std::vector<CatalogSection> buildCatalogSections(
    const std::vector<std::shared_ptr<CategoryModel>>& categories,
    const std::vector<const ProductModel*>& products,
    const std::vector<const ComboModel*>& combos) {
  std::vector<CatalogSection> sections;
  if (!combos.empty()) {
    CatalogSection section;
    section.title = "Combos";
    section.combos = combos;
    sections.push_back(std::move(section));
  }
  std::vector<const CategoryModel*> sorted;
  for (const auto& category : categories) {
    if (category) {
      sorted.push_back(category.get());
    }
  }
  // Stable, so categories with equal positions keep the order they were given in.
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const CategoryModel* a, const CategoryModel* b) { return a->position < b->position; });
  std::unordered_map<std::string, std::vector<const ProductModel*>> groups;
  for (const ProductModel* product : products) {
    groups[product->categoryId].push_back(product);
  }
  for (const CategoryModel* category : sorted) {
    auto group = groups.find(category->id);
    if (group == groups.end() || group->second.empty()) {
      continue;
    }
    // The group is moved out before erase destroys it, and the iterator must not be used after
    // that.
    std::vector<const ProductModel*> members = std::move(group->second);
    groups.erase(group);  // a category listed twice shows its products once
    // Positions 2, none, 1 come out as none, 1, 2; ties keep the order of the filtered list.
    std::stable_sort(members.begin(), members.end(),
                     [](const ProductModel* a, const ProductModel* b) {
                       return a->position.value_or(0) < b->position.value_or(0);
                     });
    CatalogSection section;
    section.title = category->name;
    section.categoryId = category->id;
    section.products = std::move(members);
    sections.push_back(std::move(section));
  }
  return sections;
}

std::string catalogEmptyText(std::string_view search) {
  if (search.empty()) {
    return "Nenhum produto encontrado";
  }
  return "Nenhum produto encontrado para \"" + std::string(search) + "\"";
}

// Looser than filterCatalogProducts in what it lists and stricter in how it matches: restrictions
// are not checked, codes are not searched and accents count, so "acai" does not find "Açaí".
std::vector<const ProductModel*> filterPickerProducts(const std::vector<ProductModel>& products,
                                                      std::string_view query) {
  std::vector<const ProductModel*> listed;
  const std::string key = lowerText(query);
  for (const ProductModel& product : products) {
    if (key.empty() || lowerText(product.name).find(key) != std::string::npos) {
      listed.push_back(&product);
    }
  }
  return listed;
}

}  // namespace pdv
