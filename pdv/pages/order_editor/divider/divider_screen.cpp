/*
 * Lets the user fill the flavours of one divided item and returns them as order lines. Both entry
 * points end in show, which opens a side panel holding a DividerPanel; editGroup first looks up
 * the product and divider of an existing group. The panel keeps its state in slots_, shared_ and
 * quantity_, and render rebuilds the tiles, the complements and the bottom bar from them. Handlers
 * change that state and queue a render instead of touching widgets. Confirming turns the state
 * into lines and closes the panel with them as its result.
 */
#include "pdv/pages/order_editor/divider/divider_screen.h"

#include <algorithm>
#include <memory>

#include "core/logging/logger.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/product_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/divider_repository.h"
#include "core/repositories/product_repository.h"
#include "core/utils/cents_math.h"
#include "core/utils/complement_quantity.h"
#include "pdv/compose/compose_providers.h"
#include "pdv/compose/configurator_rules.h"
#include "pdv/compose/divider_assembly.h"
#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

// Upper bound of the quantity, 2^30 or 1,073,741,824; the lower bound is 1 wherever it is clamped.
constexpr std::int64_t kDividerMaxQuantity = std::int64_t{1} << 30;

std::shared_ptr<spdlog::logger> dividerLog() {
  return createLogger("OrderEditor");
}

class DividerPanel : public Gtk::Box {
 public:
  // Without prefilled lines this is a new item and the given line takes the first place. With
  // them, even an empty list, the panel is in edit mode and the line is not used.
  DividerPanel(ProviderContainer& container, DividerModel divider, std::optional<DividerItem> item,
               std::int64_t flavourCount, const OrderItem& line, ProductModel product,
               std::optional<std::vector<OrderItem>> prefilled)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        container_(container),
        divider_(std::move(divider)),
        item_(std::move(item)),
        product_(std::move(product)),
        editMode_(prefilled.has_value()),
        watches_(container, [this] { render(); }),
        bar_([this](double quantity) { setQuantity(quantity); }, [this] { confirm(); }) {
    set_name("divider-panel");
    // At least one place exists even for a count of 0, so slots_[0] below is valid.
    const std::int64_t n = std::max<std::int64_t>(flavourCount, 1);
    slots_.resize(static_cast<std::size_t>(n));
    if (!prefilled) {
      slots_[0] = line;
    } else {
      if (!prefilled->empty()) {
        // The group's quantity is taken from its first line; an empty list leaves the default of
        // 1.
        quantity_ = std::clamp<std::int64_t>(prefilled->front().quantity, 1, kDividerMaxQuantity);
      }
      // Shared complements and flavours are both derived from the same saved lines: the first go
      // to shared_, the second to the places.
      shared_ = recoverSharedComplements(*prefilled);
      const std::vector<OrderItem> rebuilt = rebuildSlotsForEditing(*prefilled);
      // Stops at the shorter of the two lists. With 3 places and 2 rebuilt lines the third place
      // stays empty, and the bar stays disabled until it is filled.
      for (std::size_t i = 0; i < rebuilt.size() && i < slots_.size(); ++i) {
        slots_[i] = rebuilt[i];
      }
    }
    auto* header =
        Gtk::make_managed<SlotConfigHeader>("Divisor de " + divider_.context, flavourChipLabel(n),
                                            [this] { closeSlotConfigPanel(*this); });
    pack_start(*configuratorFrame(*header, body_, bar_), Gtk::PACK_EXPAND_WIDGET);
    show_all();
    // The frame holds an empty body_ until this first render, which also gives the bar its price
    // and label.
    render();
  }

  // Price of one whole divided item with the current flavours and shared complements, before the
  // quantity is applied.
  std::int64_t unitPriceCents() const { return dividerUnitPriceCents(divider_, slots_, shared_); }

 private:
  // Several changes in a row lead to one render: the flag drops further requests until render
  // clears it. Running later also matters because render discards the tiles and complement rows
  // whose callbacks ask for it.
  void scheduleRender() {
    if (renderQueued_) {
      return;
    }
    renderQueued_ = true;
    afterFrame(alive_.guard(), [this] { render(); });
  }

  void setQuantity(double quantity) {
    // The cast drops any fraction before clamping, so 2.9 becomes 2 and 0.5 becomes 0 and then 1.
    quantity_ =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(quantity), 1, kDividerMaxQuantity);
    scheduleRender();
  }

  bool allFilled() const {
    return std::all_of(slots_.begin(), slots_.end(), [](const auto& s) { return s.has_value(); });
  }

  // Rebuilds the whole body from the state, so no widget in it may be kept across calls. It also
  // runs directly when a watched provider changes.
  void render() {
    renderQueued_ = false;
    // Old children must go first, otherwise each render would add another copy of the title, tiles
    // and complements.
    discardChildren(body_);
    body_.pack_start(*editorLabel("Configure os sabores", {"title-small", "pdv-semibold"}),
                     Gtk::PACK_SHRINK);
    auto* tiles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    tiles->set_margin_top(8);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      // The callbacks capture the position by value, as the loop variable is gone when they run.
      const int index = static_cast<int>(i);
      auto* tile = Gtk::make_managed<OrderSlotTile>(
          index, slots_[i],
          OrderSlotTileActions{.pick = [this, index] { pick(index); },
                               .edit = [this, index] { edit(index); },
                               .remove = [this, index] { remove(index); }});
      // The name carries the place and its product id, or "empty", so it changes when a flavour is
      // swapped.
      tile->set_name("divider-slot-" + std::to_string(i) + "-" +
                     (slots_[i] ? slots_[i]->product.id : std::string("empty")));
      tiles->pack_start(*tile, Gtk::PACK_SHRINK);
    }
    body_.pack_start(*tiles, Gtk::PACK_SHRINK);
    Gtk::Widget* shared = sharedComplements();
    shared->set_margin_top(24);
    body_.pack_start(*shared, Gtk::PACK_SHRINK);
    body_.show_all();
    // The total is unit price times quantity: 2550 cents and a quantity of 2 give 5100. The button
    // is enabled only once every place is filled.
    bar_.update({.quantity = static_cast<double>(quantity_),
                 .linePriceCents = cents::mul(unitPriceCents(), quantity_),
                 .unitBaseCents = 0,
                 .enabled = allFilled(),
                 .discountBps = std::nullopt,
                 .label = editMode_ ? "Atualizar" : "Adicionar",
                 .showQuantity = true,
                 .showPrice = true,
                 .unit = UnitType::un});
  }

  // Returns one widget for whichever state applies: no tenant, load error, still loading, nothing
  // to offer, or the list itself.
  Gtk::Widget* sharedComplements() {
    auto centred = [](Gtk::Widget* widget) {
      widget->set_halign(Gtk::ALIGN_CENTER);
      return widget;
    };
    std::optional<std::string> tenant;
    // A session read that throws leaves tenant empty and ends in the same text as having no
    // complements.
    try {
      tenant = container_.read(sessionTenantIdProvider);
    } catch (const std::exception&) {
    }
    if (!tenant) {
      return centred(editorLabel("Nenhum complemento dispon\u00EDvel", {"pdv-muted"}));
    }
    // Watching, unlike a plain read, makes render run again when the load finishes or fails, which
    // replaces the spinner.
    const auto& loaded =
        watches_.watch(complementsByCategoryProvider(std::pair(*tenant, product_.categoryId)));
    if (loaded.hasError()) {
      std::string text = "erro desconhecido";
      // Asking for the value of a failed load rethrows its error; it is caught only to get the
      // message text.
      try {
        loaded.value();
      } catch (const std::exception& e) {
        text = e.what();
      }
      return centred(editorLabel("Erro: " + text, {"pdv-muted"}));
    }
    if (!loaded.hasValue()) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      return centred(spinner);
    }
    std::vector<ComplementModel> complements;
    for (const auto& complement : loaded.value()) {
      // Null entries are skipped, as are complements not enabled for use in a divider.
      if (complement && complement->enableUnitInDivider) {
        complements.push_back(*complement);
      }
    }
    if (complements.empty()) {
      return centred(editorLabel("Nenhum complemento dispon\u00EDvel", {"pdv-muted"}));
    }
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    column->set_name("divider-shared-complements");
    column->pack_start(*editorLabel("Complementos compartilhados", {"title-small", "pdv-semibold"}),
                       Gtk::PACK_SHRINK);
    column->pack_start(
        *editorLabel("Valor dividido entre os " + std::to_string(slots_.size()) + " sabores",
                     {"body-small", "pdv-muted"}),
        Gtk::PACK_SHRINK);
    ComplementSelectorInputs inputs;
    inputs.complements = std::move(complements);
    inputs.quantity = [this](const std::string& id) {
      return ComplementQuantity::quantityOf(shared_, id);
    };
    // Adds up quantities, not rows: one complement taken twice and another once count as 3.
    for (const OrderComplement& c : shared_) {
      inputs.chosenTotal += c.quantity;
    }
    // Both callbacks replace shared_ with the list returned to them. The unit price is computed
    // from shared_, so the queued render refreshes the price as well as the counts.
    inputs.increment = [this](const ComplementModel& c) {
      shared_ = ComplementQuantity::increment(shared_, c);
      scheduleRender();
    };
    inputs.decrement = [this](const std::string& id) {
      shared_ = ComplementQuantity::decrement(shared_, id);
      scheduleRender();
    };
    if (Gtk::Widget* list = complementSelector(inputs)) {
      column->pack_start(*list, Gtk::PACK_SHRINK);
    }
    return column;
  }

  // Empties the place but keeps its position, so the other flavours do not move and the number of
  // places stays the same.
  void remove(int index) {
    slots_[static_cast<std::size_t>(index)].reset();
    scheduleRender();
  }

  void pick(int index) { pickFlavour(this, alive_.guard(), index).detach(); }
  void edit(int index) { editFlavour(this, alive_.guard(), index).detach(); }

  // Common to picking and editing a flavour. The quantity selector is off because the quantity
  // belongs to the whole group and lives in quantity_; complements on a single flavour depend on
  // the divider's own setting.
  ProductDetailOptions flavourOptions() const {
    ProductDetailOptions options;
    options.disableDivider = true;
    options.allowComplements = divider_.canComplementUnitItem;
    options.showQuantitySelector = false;
    return options;
  }

  // The first variation of the product on one of the divider item's pairs.
  std::optional<std::string> forcedVariationFor(const ProductModel& product) const {
    if (!item_) {
      return std::nullopt;
    }
    const auto pairs = item_->fillingPairs();
    // The product's order of variations decides, not the order of pairs: if its first variation
    // matches the second pair, that one is returned. With no match the result is empty and nothing
    // is forced.
    for (const ProductVariation& variation : product.variations) {
      for (const auto& [grid, gridVariation] : pairs) {
        if (variation.gridId == grid && variation.gridVariationId == gridVariation) {
          return variation.id;
        }
      }
    }
    return std::nullopt;
  }

  static Task<void> pickFlavour(DividerPanel* self, AliveToken::Guard guard, int index) {
    std::vector<ProductModel> products;
    if (self->item_) {
      Task<std::vector<ProductModel>> compatible = self->container_.read(
          compatibleDividerProductsProvider(DividerItemKey{self->divider_.id, self->item_->id})
              .future());
      try {
        products = co_await compatible;
      } catch (const std::exception& e) {
        dividerLog()->warn("Flavours of divider {} unreadable: {}", self->divider_.id, e.what());
      }
      if (!guard.alive()) {
        co_return;
      }
    }
    // The list is empty when the divider has no item, and the picker then gets only the message to
    // show.
    Task<std::optional<ProductModel>> choosing = OrderProductPickerDialog::show(
        *self, self->container_, std::move(products), "Nenhum produto compat\u00EDvel");
    std::optional<ProductModel> chosen = co_await choosing;
    // Ends here when the panel was closed meanwhile or the picker gave no product; the place keeps
    // what it had.
    if (!guard.alive() || !chosen) {
      co_return;
    }
    ProductDetailOptions options = self->flavourOptions();
    options.forcedVariationId = self->forcedVariationFor(*chosen);
    Task<std::optional<std::vector<OrderItem>>> configuring =
        ProductDetailScreen::show(*self, self->container_, std::move(*chosen), options);
    std::optional<std::vector<OrderItem>> lines = co_await configuring;
    if (!guard.alive() || !lines || lines->empty()) {
      co_return;
    }
    // Only the first line the configurator returns is used, since a place holds a single flavour.
    self->slots_[static_cast<std::size_t>(index)] = lines->front();
    self->scheduleRender();
  }

  static Task<void> editFlavour(DividerPanel* self, AliveToken::Guard guard, int index) {
    // A copy, because the place can be emptied or refilled while the configurator is open.
    const std::optional<OrderItem> line = self->slots_[static_cast<std::size_t>(index)];
    if (!line) {
      co_return;
    }
    std::optional<ProductModel> product;
    try {
      product = self->container_.read(productRepositoryProvider)
                    ->getByIdForStore(line->product.id,
                                      self->container_.read(authenticatedStoreIdProvider));
    } catch (const std::exception& e) {
      dividerLog()->warn("Flavour product {} unreadable: {}", line->product.id, e.what());
    }
    // A read that threw arrives here too, with product still empty, so the flavour stays as it was
    // and no configurator opens.
    if (!product) {
      dividerLog()->info("Flavour product {} no longer in the store", line->product.id);
      co_return;
    }
    ProductDetailOptions options = self->flavourOptions();
    options.editingItem = line;
    Task<std::optional<std::vector<OrderItem>>> configuring =
        ProductDetailScreen::show(*self, self->container_, std::move(*product), options);
    std::optional<std::vector<OrderItem>> lines = co_await configuring;
    // Cancelling gives no lines and leaves the existing flavour untouched.
    if (!guard.alive() || !lines || lines->empty()) {
      co_return;
    }
    self->slots_[static_cast<std::size_t>(index)] = lines->front();
    self->scheduleRender();
  }

  void confirm() {
    // The bar shows the state of the last render, so a place removed since then may not have
    // disabled the button yet. The loop below dereferences every slot and relies on this check.
    if (!allFilled()) {
      return;
    }
    std::vector<OrderItem> flavours;
    for (const auto& slot : slots_) {
      flavours.push_back(*slot);
    }
    std::vector<OrderItem> lines = buildDividedOrderItems(divider_, quantity_, shared_, flavours);
    // The any holds a std::vector<OrderItem>, the same type show names as the panel's result.
    closeSlotConfigPanel(*this, std::any(std::move(lines)));
  }

  ProviderContainer& container_;
  DividerModel divider_;
  std::optional<DividerItem> item_;
  ProductModel product_;
  bool editMode_;
  // One entry per flavour, empty until filled. It is sized once in the constructor, so an index
  // held by a callback or a waiting coroutine remains valid.
  std::vector<std::optional<OrderItem>> slots_;
  std::vector<OrderComplement> shared_;
  std::int64_t quantity_ = 1;
  ProviderSubscriptionSet watches_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  ProductDetailBottomBar bar_;
  bool renderQueued_ = false;
  // Declared last and therefore destroyed first, so guards expire before the other members go
  // away.
  AliveToken alive_;
};

}  // namespace

Task<std::optional<std::vector<OrderItem>>> DividerScreen::show(
    Gtk::Widget& context, ProviderContainer& container, DividerModel divider,
    std::optional<DividerItem> item, std::int64_t flavourCount, OrderItem line,
    ProductModel product, std::optional<std::vector<OrderItem>> prefilledSlots) {
  ensureEditorStyle(container);
  ProviderContainer* app = &container;
  // Kept behind a shared pointer so the builder is cheap to copy. The panel receives copies of the
  // values, not moved ones, so they remain intact after a build.
  auto args = std::make_shared<std::tuple<DividerModel, std::optional<DividerItem>, OrderItem,
                                          ProductModel, std::optional<std::vector<OrderItem>>>>(
      std::move(divider), std::move(item), std::move(line), std::move(product),
      std::move(prefilledSlots));
  SlotPanelBuilder builder = [app, args, flavourCount](Gtk::Widget&) -> Gtk::Widget* {
    // The names follow the tuple's order: divider, item, line, product, prefilled lines.
    auto& [d, i, l, p, pre] = *args;
    return Gtk::make_managed<DividerPanel>(*app, d, i, flavourCount, l, p, pre);
  };
  return showSlotConfigPanel<std::vector<OrderItem>>(context, container, std::move(builder));
}

// Returns nothing without opening a panel when the list is empty, its first line has no divider,
// or the product or divider cannot be loaded.
Task<std::optional<std::vector<OrderItem>>> DividerScreen::editGroup(Gtk::Widget& context,
                                                                     ProviderContainer& container,
                                                                     std::vector<OrderItem> lines) {
  if (lines.empty() || !lines.front().divider) {
    co_return std::nullopt;
  }
  const OrderItem& first = lines.front();
  std::optional<ProductModel> product;
  DividerRepository::Ptr divider;
  // If the product read throws, the divider is not read at all; either one missing ends the edit
  // below.
  try {
    product = container.read(productRepositoryProvider)
                  ->getByIdForStore(first.product.id, container.read(authenticatedStoreIdProvider));
    divider = container.read(dividerRepositoryProvider)->getById(first.divider->id);
  } catch (const std::exception& e) {
    dividerLog()->warn("Divided item unreadable: {}", e.what());
  }
  if (!product || !divider) {
    dividerLog()->info("Divided item {} cannot be edited: its product or divider is gone",
                       first.divider->code);
    co_return std::nullopt;
  }
  std::optional<DividerItem> item;
  // The divider item is the one whose grid and variation both equal those of the first line's
  // product.
  for (const DividerItem& candidate : divider->items) {
    if (candidate.gridId == first.product.gridId &&
        candidate.variationId == first.product.gridVariationId) {
      item = candidate;
      break;
    }
  }
  // With no exact match the divider's first item stands in, so flavours can still be picked. A
  // divider without items leaves item empty.
  if (!item && !divider->items.empty()) {
    item = divider->items.front();
  }
  // One place per line, so a group of 3 lines opens with 3. The count and the first line are
  // copied before the call because lines is moved in it, and the order in which arguments are
  // evaluated is not fixed.
  const auto n = static_cast<std::int64_t>(lines.size());
  const OrderItem line = first;
  Task<std::optional<std::vector<OrderItem>>> editing =
      show(context, container, *divider, item, n, line, std::move(*product), std::move(lines));
  co_return co_await editing;
}

}  // namespace pdv
