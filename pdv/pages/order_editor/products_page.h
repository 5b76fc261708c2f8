#pragma once
// The catalog the operator picks from: category chips, the search field,
// then the listed products and combos in sections of fixed-size cards.
// Cards are made as they come into view and kept per product id, so a new
// listing reuses them and a record that did not change is not redrawn.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/providers/providers.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/product_model.h"
#include "pdv/editor/catalog_listing.h"

namespace pdv {

class ProductCard;
class ComboCard;
class ProductsSearchField;
class ResponsiveCardSliver;

class ProductsPage : public Gtk::Box {
 public:
  ProductsPage(ProviderContainer& container, std::string tabId);
  ~ProductsPage() override;

  // What the content area shows: "loading", "error", "empty" or "list".
  std::string contentState() const;
  std::string messageText() const;

  std::vector<std::string> categoryChipLabels() const;
  Gtk::ScrolledWindow& categoryStrip() { return categoryScroller_; }
  // Taps the chip of a category ("Todos" for nothing); the selected chip
  // again clears the choice.
  void tapCategory(const std::optional<std::string>& categoryId);
  const std::optional<std::string>& selectedCategory() const { return selected_; }

  std::vector<std::string> sectionTitles() const { return sectionTitles_; }
  const std::vector<ResponsiveCardSliver*>& grids() const { return grids_; }
  // The card made for a product or combo, when it has been made.
  ProductCard* productCard(const std::string& productId) const;
  ComboCard* comboCard(const std::string& comboId) const;
  ProductsSearchField& searchField() { return *search_; }
  // How many cards exist (made lazily as they come into view).
  std::size_t cardCount() const { return productCards_.size() + comboCards_.size(); }

 private:
  void update();
  void updateCategories(const std::vector<std::shared_ptr<CategoryModel>>& categories);
  void showState(const std::string& state, const std::string& message = {});
  void rebuildList(const std::vector<std::shared_ptr<CategoryModel>>& categories,
                   const std::vector<ProductModel>& products, const std::vector<ComboModel>& combos,
                   const std::string& search);
  void detachCards();
  Gtk::Widget* productCardFor(const ProductModel& product);
  Gtk::Widget* comboCardFor(const ComboModel& combo);

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  std::optional<std::string> selected_;

  Gtk::ScrolledWindow categoryScroller_;
  Gtk::Box categoryRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  std::vector<std::pair<std::optional<std::string>, Gtk::Button*>> chips_;
  std::vector<std::string> categoryKey_;
  Gtk::Box categoryLoading_;
  Gtk::Stack categoryBar_;

  ProductsSearchField* search_ = nullptr;
  Gtk::Stack content_;
  Gtk::Label message_;
  Gtk::Box empty_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label emptyText_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box* sections_ = nullptr;
  std::vector<std::string> sectionTitles_;
  std::vector<ResponsiveCardSliver*> grids_;
  std::vector<std::string> listingKey_;

  CatalogSearchIndex index_;
  // The listed records the grids point into; replaced with each listing.
  std::vector<ProductModel> products_;
  std::vector<ComboModel> combos_;
  std::unordered_map<std::string, std::size_t> productRows_;
  std::unordered_map<std::string, std::size_t> comboRows_;
  std::unordered_map<std::string, std::unique_ptr<ProductCard>> productCards_;
  std::unordered_map<std::string, std::unique_ptr<ComboCard>> comboCards_;
};

}  // namespace pdv
