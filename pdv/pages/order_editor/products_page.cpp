/*
 * Turns the watched categories, products, combos and search text into a chip bar and sections of
 * cards. A provider change or a chip tap ends in update(), which settles the chip bar, shows a
 * loading or error state while categories or products have no value, and otherwise passes the
 * records to rebuildList(). There an unchanged listing only refreshes the cards already made,
 * while a changed one gets new sections and grids. Two maps keyed by record id own the cards and
 * the grids only borrow them, so cards are detached before old sections are discarded.
 */
#include "pdv/pages/order_editor/products_page.h"

#include <unordered_set>

#include "core/logging/logger.h"
#include "core/models/catalog/category_model.h"
#include "core/models/catalog/product_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/compose/catalog_offer_providers.h"
#include "pdv/editor/catalog_providers.h"
#include "pdv/pages/order_editor/products/card_grid.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/widgets/products_search_field.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/sideways_wheel.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr int kCategoryBarHeight = 76;

// Rethrows the stored exception, since its message can only be read inside a handler. The pointer
// must hold an exception: rethrowing a null one is undefined.
std::string errorText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "erro desconhecido";
  }
}

// Turns a throw from watch() into a failed value, so update() meets a provider that throws and one
// that reports an error in the same hasError() branch. The result is a decayed copy, not a
// reference into the provider.
template <class P>
auto watchAsync(ProviderSubscriptionSet& watches, const P& provider)
    -> std::decay_t<decltype(watches.watch(provider))> {
  using Value = std::decay_t<decltype(watches.watch(provider))>;
  try {
    return watches.watch(provider);
  } catch (...) {
    return Value::failure(std::current_exception());
  }
}

// A grid of one section: the ids it lists, each card asked of the cache as
// it comes into view, from the records of the latest listing.
template <class Record, class Make>
ResponsiveCardSliver* cardGrid(const std::vector<const Record*>& listed,
                               const std::unordered_map<std::string, std::size_t>& rows,
                               const std::vector<Record>& records, Make make) {
  // The ids are copied because the record pointers in the listing go stale once the page replaces
  // its records. The shared pointer lets copies of the callback use one list.
  auto ids = std::make_shared<std::vector<std::string>>();
  for (const Record* record : listed) {
    ids->push_back(record->id);
  }
  return Gtk::make_managed<ResponsiveCardSliver>(
      ids->size(), [ids, &rows, &records, make](std::size_t index) -> Gtk::Widget* {
        // Looked up when the card is asked for, not when the grid is built, so a card made after a
        // refresh gets the newest record. The maps and records are held by reference and must
        // therefore be members of the page, not locals. An id that has left the rows yields no
        // card.
        auto row = rows.find((*ids)[index]);
        return row == rows.end() ? nullptr : make(records[row->second]);
      });
}

// Each call makes a new spinner, because a widget can have only one parent and the page needs one
// in the chip bar and another in the content area.
Gtk::Widget* productsSpinner() {
  auto* spin = Gtk::make_managed<CorvelLoading>();
  spin->set_halign(Gtk::ALIGN_CENTER);
  spin->set_valign(Gtk::ALIGN_CENTER);
  spin->start();
  return spin;
}

}  // namespace

ProductsPage::ProductsPage(ProviderContainer& container, std::string tabId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      tabId_(std::move(tabId)),
      watches_(container, [this] { update(); }) {
  ensureEditorStyle(container);
  set_name("products-page");

  categoryRow_.set_border_width(16);
  categoryScroller_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  categoryScroller_.add(categoryRow_);
  // A chip reached from the keyboard scrolls into view.
  categoryRow_.set_focus_hadjustment(categoryScroller_.get_hadjustment());
  categoryScroller_.set_size_request(-1, kCategoryBarHeight);
  letWheelScrollSideways(categoryScroller_);
  categoryLoading_.set_size_request(-1, kCategoryBarHeight);
  categoryLoading_.pack_start(*productsSpinner(), Gtk::PACK_EXPAND_WIDGET);
  categoryBar_.add(categoryLoading_, "loading");
  categoryBar_.add(categoryScroller_, "chips");
  // Keeps the page's show_all() from revealing the bar before update() has decided whether it is
  // wanted. It also stops that call from reaching the bar's children, which is why they are shown
  // explicitly later.
  categoryBar_.set_no_show_all(true);
  pack_start(categoryBar_, Gtk::PACK_SHRINK);

  search_ = Gtk::make_managed<ProductsSearchField>(container, tabId_);
  search_->set_margin_start(16);
  search_->set_margin_end(16);
  search_->set_margin_bottom(8);
  pack_start(*search_, Gtk::PACK_SHRINK);

  message_.set_line_wrap(true);
  message_.get_style_context()->add_class("pdv-muted");
  auto* emptyIcon = Gtk::make_managed<Gtk::Image>();
  emptyIcon->set_from_icon_name("system-search-symbolic", Gtk::ICON_SIZE_DIALOG);
  emptyIcon->set_pixel_size(64);
  emptyIcon->get_style_context()->add_class("pdv-muted");
  empty_.pack_start(*emptyIcon, Gtk::PACK_SHRINK);
  emptyText_.get_style_context()->add_class("body-large");
  emptyText_.get_style_context()->add_class("pdv-muted");
  emptyText_.set_line_wrap(true);
  empty_.pack_start(emptyText_, Gtk::PACK_SHRINK);
  empty_.set_valign(Gtk::ALIGN_CENTER);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_name("products-list");
  // These child names are the states that showState() selects and contentState() returns, so a
  // renamed child must be renamed there too.
  content_.add(*productsSpinner(), "loading");
  content_.add(message_, "error");
  content_.add(empty_, "empty");
  content_.add(scroller_, "list");
  content_.set_transition_duration(150);
  content_.set_vexpand(true);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  // A stack switches only to a visible child, so the children are shown before update() picks the
  // first state.
  show_all();
  update();
}

ProductsPage::~ProductsPage() {
  // The cards outlive the grids only in the cache: take them out first.
  detachCards();
}

// Switches the content area. The message is used by "error" and "empty" alone, and is set before
// the switch so the panel never appears with its previous text.
void ProductsPage::showState(const std::string& state, const std::string& message) {
  if (state == "error") {
    message_.set_text(message);
  }
  if (state == "empty") {
    emptyText_.set_text(message);
  }
  const std::string current = content_.get_visible_child_name();
  // Only moves between "list" and "empty" fade, as happens when a search stops or starts matching.
  // Going from "loading" to "list", for example, is immediate.
  const bool fade =
      (current == "empty" && state == "list") || (current == "list" && state == "empty");
  content_.set_visible_child(
      state, fade ? Gtk::STACK_TRANSITION_TYPE_CROSSFADE : Gtk::STACK_TRANSITION_TYPE_NONE);
}

std::string ProductsPage::contentState() const {
  return content_.get_visible_child_name();
}

std::string ProductsPage::messageText() const {
  const std::string state = contentState();
  if (state == "error") {
    return message_.get_text();
  }
  if (state == "empty") {
    return emptyText_.get_text();
  }
  return {};
}

void ProductsPage::update() {
  // All four sources are watched before any early return, so a page still waiting for its
  // categories is already following the products, combos and search text.
  const auto categories = watchAsync(watches_, categoriesStreamProvider);
  const auto products = watchAsync(watches_, productsStreamProvider);
  const auto combos = watchAsync(watches_, offerableCombosProvider);
  const std::string search = watches_.watch(productsSearchQueryProvider(tabId_));

  if (categories.hasValue()) {
    updateCategories(categories.value());
  } else if (categories.hasError()) {
    categoryBar_.hide();
  } else {
    categoryLoading_.show_all();  // a stack shows only visible children
    categoryBar_.set_visible_child("loading");
    categoryBar_.show();
  }

  // Categories are settled before products: if both failed, the categories message is the one
  // shown.
  if (!categories.hasValue()) {
    if (categories.hasError()) {
      showState("error", "Erro ao carregar categorias: " + errorText(categories.error()));
    } else {
      showState("loading");
    }
    return;
  }
  if (!products.hasValue()) {
    if (products.hasError()) {
      showState("error", "Erro ao carregar produtos: " + errorText(products.error()));
    } else {
      showState("loading");
    }
    return;
  }
  // Combos never hold the page back. While they load, or if they fail, the list is built from
  // products alone, and a later update adds them.
  static const std::vector<ComboModel> kNoCombos;
  rebuildList(categories.value(), products.value(), combos.hasValue() ? combos.value() : kNoCombos,
              search);
}

void ProductsPage::updateCategories(const std::vector<std::shared_ptr<CategoryModel>>& categories) {
  if (categories.empty()) {
    categoryBar_.hide();
    return;
  }
  // One entry per category, made of id and name, so a rename or a new order changes the key as
  // well as an added category. With an equal key the chips are kept, so a tap, which also passes
  // through here, does not destroy the button being clicked or lose its focus.
  std::vector<std::string> key;
  for (const auto& category : categories) {
    key.push_back(category->id + "\n" + category->name);
  }
  if (key != categoryKey_) {
    categoryKey_ = key;
    for (auto& [id, chip] : chips_) {
      discardWidget(chip);
    }
    chips_.clear();
    auto addChip = [this](const std::optional<std::string>& id, const std::string& label) {
      auto* chip = Gtk::make_managed<Gtk::Button>(label);
      chip->get_style_context()->add_class("pdv-category-chip");
      // One category at a time, or none: read as toggles, pressed while chosen.
      setAccessibleRole(*chip, ATK_ROLE_TOGGLE_BUTTON);
      chip->signal_clicked().connect([this, id] { tapCategory(id); });
      categoryRow_.pack_start(*chip, Gtk::PACK_SHRINK);
      chips_.emplace_back(id, chip);
    };
    addChip(std::nullopt, "Todos");
    for (const auto& category : categories) {
      addChip(category->id, category->name);
    }
  }
  for (auto& [id, chip] : chips_) {
    auto context = chip->get_style_context();
    if (id == selected_) {
      context->add_class("selected");
    } else {
      context->remove_class("selected");
    }
    setAccessibleChecked(*chip, id == selected_);
  }
  categoryScroller_.show_all();
  categoryBar_.set_visible_child("chips");
  categoryBar_.show();
}

std::vector<std::string> ProductsPage::categoryChipLabels() const {
  std::vector<std::string> labels;
  for (const auto& [id, chip] : chips_) {
    labels.push_back(chip->get_label());
  }
  return labels;
}

void ProductsPage::tapCategory(const std::optional<std::string>& categoryId) {
  if (categoryId && categoryId == selected_) {
    selected_.reset();  // the chosen chip again: back to "Todos"
  } else {
    selected_ = categoryId;
  }
  update();
}

// Takes the cards out of their grids while the maps keep them alive. A card that is in no
// container is passed over.
void ProductsPage::detachCards() {
  for (auto& [id, card] : productCards_) {
    if (Gtk::Container* parent = card->get_parent()) {
      parent->remove(*card);
    }
  }
  for (auto& [id, card] : comboCards_) {
    if (Gtk::Container* parent = card->get_parent()) {
      parent->remove(*card);
    }
  }
}

// Returns the cached card after giving it the current record, or makes and caches one. The map
// keeps ownership, so the grid must not delete the widget it receives.
Gtk::Widget* ProductsPage::productCardFor(const ProductModel& product) {
  auto it = productCards_.find(product.id);
  if (it != productCards_.end()) {
    it->second->update(product);
    return it->second.get();
  }
  auto card = std::make_unique<ProductCard>(container_, product);
  Gtk::Widget* widget = card.get();
  productCards_.emplace(product.id, std::move(card));
  return widget;
}

Gtk::Widget* ProductsPage::comboCardFor(const ComboModel& combo) {
  auto it = comboCards_.find(combo.id);
  if (it != comboCards_.end()) {
    it->second->update(combo);
    return it->second.get();
  }
  auto card = std::make_unique<ComboCard>(container_, combo);
  Gtk::Widget* widget = card.get();
  comboCards_.emplace(combo.id, std::move(card));
  return widget;
}

// Brings the list in line with the records, the chosen category and the search. The order matters:
// store the records, filter them, drop cards of vanished products, then compare the listing key to
// decide between refreshing and rebuilding.
void ProductsPage::rebuildList(const std::vector<std::shared_ptr<CategoryModel>>& categories,
                               const std::vector<ProductModel>& products,
                               const std::vector<ComboModel>& combos, const std::string& search) {
  // The records are copied into members because the grids' callbacks keep reading them after this
  // call. Row numbers are recomputed at once, as a new listing may hold the same id at another
  // index.
  products_ = products;
  combos_ = combos;
  productRows_.clear();
  for (std::size_t i = 0; i < products_.size(); ++i) {
    productRows_.emplace(products_[i].id, i);
  }
  comboRows_.clear();
  for (std::size_t i = 0; i < combos_.size(); ++i) {
    comboRows_.emplace(combos_[i].id, i);
  }
  const auto listed = filterCatalogProducts(products_, selected_, search, index_);
  const auto listedCombos = filterCatalogCombos(combos_, selected_, search);
  const std::vector<CatalogSection> sections =
      buildCatalogSections(categories, listed, listedCombos);

  // Cards of records that left the catalog go; the others stay for later.
  std::unordered_set<std::string> productIds;
  // Checked against the whole catalog, not the filtered listing, so a card hidden by a search or
  // category survives and is reused when it is listed again.
  for (const ProductModel& product : products_) {
    productIds.insert(product.id);
  }
  for (auto it = productCards_.begin(); it != productCards_.end();) {
    if (productIds.contains(it->first)) {
      ++it;
      continue;
    }
    // The card may still sit in a grid, so it leaves its parent before erase() destroys it.
    if (Gtk::Container* parent = it->second->get_parent()) {
      parent->remove(*it->second);
    }
    it = productCards_.erase(it);
  }

  // The key records titles and ids in display order: a section "Pizzas" with p1 and p2 gives
  // "#Pizzas", "p1", "p2". A new price leaves it equal, while a moved, added or removed item
  // changes it.
  std::vector<std::string> key;
  for (const CatalogSection& section : sections) {
    key.push_back("#" + section.title);
    for (const ProductModel* product : section.products) {
      key.push_back(product->id);
    }
    for (const ComboModel* combo : section.combos) {
      key.push_back(combo->id);
    }
  }
  if (sections.empty()) {
    // Clearing the key forces a rebuild when results return, even if they match the listing shown
    // before. A listing with sections has at least one title in its key, so it cannot equal the
    // cleared one.
    listingKey_.clear();
    showState("empty", catalogEmptyText(search));
    return;
  }
  if (key == listingKey_ && sections_ != nullptr) {
    // The same listing: only the records of the cards already made change.
    for (const CatalogSection& section : sections) {
      for (const ProductModel* product : section.products) {
        if (auto it = productCards_.find(product->id); it != productCards_.end()) {
          it->second->update(*product);
        }
      }
      for (const ComboModel* combo : section.combos) {
        if (auto it = comboCards_.find(combo->id); it != comboCards_.end()) {
          it->second->update(*combo);
        }
      }
    }
    showState("list");
    return;
  }
  listingKey_ = key;

  // Must precede the disposal below, so that discarding the old sections does not reach cards the
  // maps still own.
  detachCards();
  if (sections_ != nullptr) {
    discardWidget(scroller_.get_child());  // the viewport and the old sections with it
    sections_ = nullptr;
  }
  grids_.clear();
  sectionTitles_.clear();
  sections_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The sections keep their own heights from the top: the cards' expanding
  // rows must not spread a short result down the page.
  sections_->set_valign(Gtk::ALIGN_START);
  for (const CatalogSection& section : sections) {
    auto* heading = editorLabel(section.title, {"pdv-section-title"});
    heading->set_margin_top(24);
    heading->set_margin_bottom(8);
    heading->set_margin_start(16);
    heading->set_margin_end(16);
    sections_->pack_start(*heading, Gtk::PACK_SHRINK);
    sectionTitles_.push_back(section.title);
    ResponsiveCardSliver* grid =
        section.categoryId ? cardGrid(section.products, productRows_, products_,
                                      [this](const ProductModel& p) { return productCardFor(p); })
                           : cardGrid(section.combos, comboRows_, combos_,
                                      [this](const ComboModel& c) { return comboCardFor(c); });
    grid->set_margin_start(16);
    grid->set_margin_end(16);
    sections_->pack_start(*grid, Gtk::PACK_SHRINK);
    grids_.push_back(grid);
  }
  auto* tail = Gtk::make_managed<Gtk::Box>();
  tail->set_size_request(-1, 24);
  sections_->pack_start(*tail, Gtk::PACK_SHRINK);
  scroller_.add(*sections_);
  // A different listing starts at the top; the refresh above returns earlier and keeps the scroll
  // position.
  scroller_.get_vadjustment()->set_value(0);
  scroller_.show_all();
  showState("list");
}

// Null until the card has come into view. The pointer is borrowed and lasts only until the product
// leaves the catalog or the page is destroyed.
ProductCard* ProductsPage::productCard(const std::string& productId) const {
  auto it = productCards_.find(productId);
  return it == productCards_.end() ? nullptr : it->second.get();
}

ComboCard* ProductsPage::comboCard(const std::string& comboId) const {
  auto it = comboCards_.find(comboId);
  return it == comboCards_.end() ? nullptr : it->second.get();
}

}  // namespace pdv
