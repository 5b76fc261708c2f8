/*
 * Builds the panel where a product is configured and returns the resulting order lines to whoever
 * opened it. Widgets send each choice to the product's notifier, and the watched state then brings
 * refresh, which draws the header, selectors, add-ons and bottom bar from it. Work on the notifier
 * at opening is put off until after the first frame. Adding loads the ingredients, builds the line
 * and closes the panel with it, or goes through the divider screen first when the product is split
 * into flavours. Code that resumes later checks a guard before touching the panel.
 */
#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"

#include <memory>

#include "core/logging/logger.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/grid_model.h"
#include "core/models/catalog/ingredient_model.h"
#include "core/models/catalog/product_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/utils/currency_utils.h"
#include "core/utils/product_restriction.h"
#include "pdv/compose/catalog_offer_providers.h"
#include "pdv/compose/configurator_rules.h"
#include "pdv/compose/product_detail_notifier.h"
#include "pdv/editor/modality.h"
#include "pdv/pages/order_editor/divider/divider_screen.h"
#include "pdv/pages/order_editor/product_detail/slots/slot_group_selector.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

// The configurator's content. Its choices live in the product's
// ProductDetailNotifier; the panel keeps only the add-on search text, the
// one-shot flags of the first frame and the slot selector's places.
class ProductDetailPanel : public Gtk::Box {
 public:
  // The frame comes first because refresh fills boxes that buildFrame has placed, and firstFrame
  // comes last because it only schedules changes on top of the drawn state. The callbacks given to
  // the member widgets use the notifier when they fire, not during construction.
  ProductDetailPanel(ProviderContainer& container, std::shared_ptr<const ProductModel> product,
                     ProductDetailOptions options)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        container_(container),
        product_(std::move(product)),
        options_(std::move(options)),
        watches_(container, [this] { refresh(); }),
        search_("Buscar adicionais...", [this](const std::string& text) { onSearch(text); }),
        observation_([this](std::optional<std::string> text) {
          notifier().setObservation(std::move(text));
        }),
        bar_([this](double quantity) { notifier().setQuantity(quantity); },
             [this] { handleAdd(); }) {
    set_name("product-detail-panel");
    buildFrame();
    refresh();
    firstFrame();
  }

  // slots_ belongs to this panel and not to the managed column around it, so it is taken out of
  // that column before the members are destroyed.
  ~ProductDetailPanel() override {
    if (slots_ && slots_->get_parent() != nullptr) {
      slots_->get_parent()->remove(*slots_);
    }
  }

  // Uses the same product_ key that refresh watches, so a change made here is the one that gets
  // drawn. It is fetched on each call instead of being stored.
  ProductDetailNotifier& notifier() {
    return container_.read(productDetailProvider(product_).notifier());
  }

 private:
  // Lays out the parts that stay for the panel's life. The boxes headerPrice_, selectors_ and
  // addons_ are placed empty here and refilled on every refresh.
  void buildFrame() {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    header->get_style_context()->add_class("pdv-panel-header");
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    auto* name = editorLabel(product_->name, {"title-medium", "bold"});
    name->set_lines(2);
    name->set_line_wrap(true);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    titles->pack_start(*name, Gtk::PACK_SHRINK);
    titles->pack_start(headerPrice_, Gtk::PACK_SHRINK);
    header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
    auto* close = editorIconButton("window-close-symbolic", "Fechar");
    close->set_name("product-detail-close");
    close->set_valign(Gtk::ALIGN_START);
    close->signal_clicked().connect([this] { closeSlotConfigPanel(*this); });
    header->pack_end(*close, Gtk::PACK_SHRINK);

    if (options_.notice) {
      auto* notice = editorLabel(*options_.notice, {"body-small", "pdv-notice-banner"});
      notice->set_line_wrap(true);
      notice->set_margin_bottom(16);
      notice->set_name("product-detail-notice");
      body_.pack_start(*notice, Gtk::PACK_SHRINK);
    }
    const std::string description(
        trimmedDescription(product_->description.value_or(std::string())));
    if (!description.empty()) {
      auto* text = editorLabel(description, {"body-medium", "pdv-muted"});
      text->set_lines(3);
      text->set_line_wrap(true);
      text->set_ellipsize(Pango::ELLIPSIZE_END);
      text->set_margin_bottom(8);
      body_.pack_start(*text, Gtk::PACK_SHRINK);
    }
    body_.pack_start(selectors_, Gtk::PACK_SHRINK);
    search_.set_margin_bottom(16);
    // Keeps show_all from revealing the search field, whose visibility renderAddons decides. Since
    // show_all then does not reach inside it either, its entry is shown separately below.
    search_.set_no_show_all(true);
    body_.pack_start(search_, Gtk::PACK_SHRINK);
    body_.pack_start(addons_, Gtk::PACK_SHRINK);
    observation_.set_margin_bottom(20);
    body_.pack_start(observation_, Gtk::PACK_SHRINK);
    search_.entry().show();

    pack_start(*configuratorFrame(*header, body_, bar_), Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }

  // Strips spaces, tabs and line ends from both ends: "  a b " has its first other character at 2
  // and its last at 4, so substr(2, 3) gives "a b". Text of blanks alone gives an empty string,
  // which renderAddons also uses to recognise a blank search.
  static std::string trimmedDescription(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
      return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
  }

  // After the first frame: load the edited line, or choose the forced
  // variation.
  void firstFrame() {
    // Loading is skipped if the notifier was already initialised from an item, so choices it holds
    // are not overwritten.
    if (options_.editingItem && !loadRequested_ && !notifier().state().isInitializedFromItem) {
      loadRequested_ = true;
      afterFrame(alive_.guard(), [this] {
        notifier().initializeFromOrderItem(*options_.editingItem);
        // The flag starts out true, so ordinary refreshes leave the user's text alone. Setting it
        // to false lets one refresh copy the loaded observation into the field.
        observationLoaded_ = false;
      });
      return;
    }
    // Applies only to a new line with nothing selected yet; editing a line takes its choices from
    // that line. If no variation has the forced id, nothing is chosen.
    if (options_.forcedVariationId && !forcedApplied_ && !options_.editingItem &&
        !notifier().state().selectedVariation) {
      forcedApplied_ = true;
      for (const ProductVariation& variation : product_->variations) {
        if (variation.id == *options_.forcedVariationId) {
          // The callback gets its own copy, as the loop variable is out of scope when it runs.
          const ProductVariation copy = variation;
          afterFrame(alive_.guard(), [this, copy] { notifier().setVariation(copy); });
          break;
        }
      }
    }
  }

  void onSearch(const std::string& text) {
    searchText_ = text;
    refresh();
  }

  // Without an authenticated store the result is an empty string, and the panel still opens.
  std::string storeId() {
    try {
      return container_.read(authenticatedStoreIdProvider);
    } catch (const std::exception&) {
      return {};
    }
  }

  // A failing lookup counts as no discount, so the product can still be sold at its plain price.
  std::optional<std::int64_t> campaignDiscount() {
    try {
      return watches_.watch(productCampaignDiscountBpsProvider(
          ProductCampaignKey{product_->id, product_->categoryId}));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // Gives three results: a record, a loading flag, or neither when the ingredient is missing or
  // its lookup failed. Because the provider is watched, a record that arrives late refreshes the
  // names on screen.
  IngredientRecordLookup ingredientRecord(const std::string& id) {
    IngredientRecordLookup out;
    try {
      const auto& value = watches_.watch(ingredientByIdProvider(id));
      if (value.hasValue()) {
        if (value.value()) {
          out.record = *value.value();
        }
      } else if (value.isLoading()) {
        out.loading = true;
      }
    } catch (const std::exception&) {
    }
    return out;
  }

  // Tries the grid's current entry first, then the name carried by the variation itself if it is
  // not empty, and finally the bare id, so a choice always has some label while the grid loads.
  std::string variationName(const ProductVariation& variation) {
    try {
      const auto& grid = watches_.watch(gridByIdProvider(variation.gridId));
      if (grid.hasValue() && grid.value()) {
        if (const GridVariation* entry = grid.value()->getVariation(variation.gridVariationId)) {
          return entry->name;
        }
      }
    } catch (const std::exception&) {
    }
    if (variation.gridVariation && !variation.gridVariation->name.empty()) {
      return variation.gridVariation->name;
    }
    return variation.gridVariationId;
  }

  // An empty allowed set means no restriction. With active variations a and b and only b allowed,
  // the result is b; with nothing allowed explicitly it is both. The pointers lead into product_,
  // which the panel keeps alive.
  std::vector<const ProductVariation*> offeredVariations() const {
    std::vector<const ProductVariation*> offered;
    for (const ProductVariation& variation : product_->variations) {
      if (variation.isActive && (options_.allowedVariationIds.empty() ||
                                 options_.allowedVariationIds.contains(variation.id))) {
        offered.push_back(&variation);
      }
    }
    return offered;
  }

  // disableDivider wins over the state, so a divided state is then drawn and added as a single
  // item.
  bool multiFlavour(const ProductDetailState& state) const {
    return !options_.disableDivider && state.isDivided();
  }

  // Redraws everything that depends on the notifier or a watched provider. It can run at any time
  // after construction, so widgets inside the three refilled boxes must not be kept by pointer;
  // slots_ is the exception and is detached before its box is emptied.
  void refresh() {
    const ProductDetailState& state = watches_.watch(productDetailProvider(product_));
    const std::optional<std::int64_t> discount = campaignDiscount();
    renderHeader(state, discount.value_or(0));
    renderSelectors(state, discount);
    renderAddons(state);
    // Runs once per load: the flag goes up before the text is set, and later refreshes leave what
    // the user types untouched.
    if (state.isInitializedFromItem && !observationLoaded_) {
      observationLoaded_ = true;
      observation_.setText(state.observation.value_or(""));
    }
    bar_.update({.quantity = state.quantity,
                 .linePriceCents = state.totalPriceCents(),
                 .unitBaseCents = state.basePriceCents(),
                 .enabled = state.canAddToCart(),
                 .discountBps = discount,
                 .label = productButtonLabel(multiFlavour(state), options_.editingItem.has_value()),
                 .showQuantity = options_.showQuantitySelector,
                 .showPrice = options_.showQuantitySelector,
                 .unit = state.unit()});
  }

  // Without a discount there is one price line. With one, a badge and the struck plain price stand
  // above the discounted price, and only the discounted line carries "A partir de".
  void renderHeader(const ProductDetailState& state, std::int64_t discount) {
    discardChildren(headerPrice_);
    // A discount of 0 gives the undiscounted price, needed in both layouts.
    const HeaderPrice plain = productHeaderPrice(state, 0);
    auto priceLine = [](const HeaderPrice& price, const char* cssClass) {
      auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      if (price.from) {
        line->pack_start(*editorLabel("A partir de ", {"pdv-muted"}), Gtk::PACK_SHRINK);
      }
      line->pack_start(*editorLabel(price.text, {cssClass}), Gtk::PACK_SHRINK);
      return line;
    };
    if (discount < 1) {
      headerPrice_.pack_start(*priceLine(plain, "pdv-price"), Gtk::PACK_SHRINK);
    } else {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->pack_start(
          *editorLabel("-" + CurrencyUtils::formatPercentBps(discount), {"pdv-discount-badge"}),
          Gtk::PACK_SHRINK);
      auto* struck = editorLabel("", {"pdv-muted"});
      // The price is escaped because set_markup parses its argument; the strike tags are the only
      // markup meant to take effect.
      struck->set_markup("<s>" + Glib::Markup::escape_text(plain.text) + "</s>");
      row->pack_start(*struck, Gtk::PACK_SHRINK);
      headerPrice_.pack_start(*row, Gtk::PACK_SHRINK);
      auto* discounted = priceLine(productHeaderPrice(state, discount), "pdv-price-discounted");
      discounted->set_margin_top(2);
      headerPrice_.pack_start(*discounted, Gtk::PACK_SHRINK);
    }
    headerPrice_.show_all();
  }

  void renderSelectors(const ProductDetailState& state, std::optional<std::int64_t> discount) {
    // The choices are made again on every change (the first frame chooses
    // the default size): the focus goes back to the same choice.
    const std::optional<FocusMark> focused = markFocus(selectors_);
    discardChildren(selectors_);
    // Section builders may return null for nothing to show, and such sections add neither a widget
    // nor a gap.
    auto add = [this](Gtk::Widget* section, int gap) {
      if (section != nullptr) {
        section->set_margin_bottom(gap);
        selectors_.pack_start(*section, Gtk::PACK_SHRINK);
      }
    };
    const std::string store = storeId();
    // A forced variation leaves nothing to choose, so the selector is left out.
    if (!product_->variations.empty() && !options_.forcedVariationId) {
      std::optional<std::string> orderType;
      try {
        orderType = watches_.watch(draftOrderTypeProvider);
      } catch (const std::exception&) {
      }
      std::vector<VariationChoice> choices;
      for (const ProductVariation* variation : offeredVariations()) {
        // The price row is looked up only if the variation has an availability for this store.
        // Otherwise row stays null and the choice is given a price of 0.
        const Availability* row = nullptr;
        for (const Availability& candidate : variation->availabilities) {
          if (candidate.storeId == store) {
            row = ProductRestriction::priceRow(*product_, variation, store);
            break;
          }
        }
        // Stays empty if the draft's order type could not be read, and the choice then carries no
        // tag.
        std::optional<ModalityTag> tag;
        if (orderType) {
          tag = variationTagFor(*product_, *variation, *orderType, store);
        }
        choices.push_back({variation, variationName(*variation), row ? row->priceCents : 0, tag});
      }
      const std::optional<std::string> selected =
          state.selectedVariation ? std::optional(state.selectedVariation->id) : std::nullopt;
      add(variationSelector(choices, selected, discount,
                            [this](const ProductVariation& v) { notifier().setVariation(v); }),
          24);
    }
    // The flavour count needs a chosen variation that is explicitly divisible; an unset canDivide
    // counts as no. Until the dividers have loaded the section is missing, and the watch brings it
    // in later.
    if (!options_.disableDivider && state.selectedVariation &&
        state.selectedVariation->canDivide.value_or(false)) {
      try {
        const auto& dividers = watches_.watch(compatibleDividersProvider(product_->id));
        if (dividers.hasValue()) {
          if (auto found = dividerItemForVariation(dividers.value(), *state.selectedVariation)) {
            add(flavorCountSelector(found->first, flavourCountMax(found->second),
                                    state.selectedFlavorCount,
                                    [this](std::int64_t n, std::optional<DividerModel> divider) {
                                      notifier().setFlavorCount(n, std::move(divider));
                                    }),
                24);
          }
        }
      } catch (const std::exception&) {
      }
    }
    // The questions are left out while the product is divided into flavours.
    if (!multiFlavour(state)) {
      add(questionSelector(state.questions(), state.selectedQuestionAnswers,
                           [this](const std::string& question, std::optional<std::string> option) {
                             notifier().selectQuestionAnswer(question, std::move(option));
                           }),
          24);
    }
    selectors_.show_all();
    // Done last, when the new widgets exist and are visible and can take the focus.
    if (focused) {
      restoreFocus(selectors_, *focused);
    }
  }

  void renderAddons(const ProductDetailState& state) {
    // Emptying addons_ destroys the column that holds slots_, so the selector is lifted out first.
    // This is what lets renderGroups use it again with its places intact.
    if (slots_ && slots_->get_parent() != nullptr) {
      slots_->get_parent()->remove(*slots_);
    }
    discardChildren(addons_);
    const bool complementsPossible = complementsSectionPossible(state, options_.allowComplements);
    // The count comes from the whole state and not from the search result, so the field does not
    // vanish while a search narrows the list.
    const bool searchShown =
        addonEntryCount(state, options_.allowComplements) >= kAddonSearchThreshold;
    search_.set_visible(searchShown);
    // Text left in a hidden field must not filter anything, so it counts only while the field is
    // shown.
    const std::string search = searchShown ? searchText_ : std::string();
    const bool searching = !trimmedDescription(search).empty();
    const IngredientLookup lookup = [this](const std::string& id) { return ingredientRecord(id); };

    std::vector<std::pair<const CompositionGrouped*, std::vector<CompositionGroupItem>>> groups;
    for (const CompositionGrouped& group : state.compositionGroups()) {
      std::vector<CompositionGroupItem> items = searchedCompositionItems(group, search, lookup);
      // Groups without matches disappear only during a search. With a blank search a group stays,
      // even if it has no items.
      if (searching && items.empty()) {
        continue;
      }
      groups.emplace_back(&group, std::move(items));
    }
    std::vector<Composition> compositions;
    for (const Composition& composition : state.compositions()) {
      if (addonMatches(compositionIngredientName(composition, lookup), search)) {
        compositions.push_back(composition);
      }
    }
    std::vector<ComplementModel> complements;
    if (complementsPossible) {
      // A search that matches the section's title "Complementos" lists all selectable complements;
      // otherwise each one is matched by its own name.
      const bool all = addonMatches("Complementos", search);
      for (const ComplementModel& complement : state.selectableComplements()) {
        if (all || addonMatches(complement.name, search)) {
          complements.push_back(complement);
        }
      }
    }
    auto add = [this](Gtk::Widget* section, int gap) {
      if (section != nullptr) {
        section->set_margin_bottom(gap);
        addons_.pack_start(*section, Gtk::PACK_SHRINK);
      }
    };
    // Tells the user that a search found nothing; a product that has no add-ons gets no such
    // message.
    if (searching && groups.empty() && compositions.empty() && complements.empty()) {
      add(addonSearchEmpty(search), 24);
    }
    renderGroups(groups, lookup);
    add(compositionRemover(
            compositions,
            [lookup](const Composition& c) { return compositionIngredientName(c, lookup); },
            [this](const std::string& id) { return notifier().isCompositionKept(id); },
            [this](const std::string& id) { notifier().toggleCompositionKept(id); }),
        24);
    ComplementSelectorInputs inputs;
    inputs.complements = std::move(complements);
    // The limit depends on the selected variation as well as the product, so it is worked out
    // again on each refresh.
    inputs.limit = complementLimitOf(*product_, state.selectedVariation);
    inputs.quantity = [this](const std::string& id) {
      return notifier().getProductComplementQuantity(id);
    };
    // Counts what the notifier holds, including complements the search has filtered out, so the
    // limit applies to the whole selection and not only to the visible part.
    inputs.chosenTotal = notifier().totalProductComplementsCount();
    inputs.increment = [this](const ComplementModel& c) {
      notifier().incrementProductComplement(c);
    };
    inputs.decrement = [this](const std::string& id) { notifier().decrementProductComplement(id); };
    add(complementSelector(inputs), 24);
    addons_.show_all();
  }

  // Draws the groups left by the search. The first slots group gets the lasting SlotGroupSelector,
  // and the others, including further slots groups, get cards made anew each time.
  void renderGroups(
      const std::vector<std::pair<const CompositionGrouped*, std::vector<CompositionGroupItem>>>&
          groups,
      const IngredientLookup& lookup) {
    if (groups.empty()) {
      // With no group on show there is nothing for the selector to serve. If its group returns, a
      // new selector starts from the notifier's quantities.
      slots_.reset();
      return;
    }
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 24);
    column->set_name("composition-grouped-selector");
    column->set_margin_bottom(24);
    // The actions ask the notifier when they are called, so buttons and counters work with the
    // current quantities and not those of the moment they were drawn.
    CompositionGroupActions actions;
    actions.quantity = [this](const std::string& group, const std::string& ingredient) {
      return notifier().getItemQuantity(group, ingredient);
    };
    actions.total = [this](const std::string& group) {
      return notifier().getGroupTotalQuantity(group);
    };
    actions.toggle = [this](const std::string& group, const CompositionGroupItem& item,
                            std::int64_t limit) {
      notifier().toggleCompositionGroupedItem(group, item, limit);
    };
    actions.increment = [this](const std::string& group, const CompositionGroupItem& item,
                               std::int64_t limit) {
      notifier().incrementCompositionGroupedItem(group, item, limit);
    };
    actions.decrement = [this](const std::string& group, const std::string& ingredient) {
      notifier().decrementCompositionGroupedItem(group, ingredient);
    };
    actions.name = [lookup](const CompositionGroupItem& item) {
      return compositionItemName(item, lookup);
    };
    bool slotShown = false;
    for (const auto& [group, items] : groups) {
      if (group->isSlots() && !slotShown) {
        slotShown = true;
        SlotGroupInputs inputs;
        inputs.group = *group;
        // Reads the group's full items and not the searched ones. The search decides whether this
        // group appears, but must not drop chosen items from its slots.
        for (const CompositionGroupItem& item : group->items) {
          const std::int64_t quantity = notifier().getItemQuantity(group->id, item.ingredientId);
          // Only chosen ingredients are passed: quantities 0, 2 and 1 give two entries, with 2 and
          // 1.
          if (quantity > 0) {
            inputs.quantities.emplace_back(item.ingredientId, quantity);
          }
        }
        inputs.options = offeredCompositionItems(sortSlotItems(group->items), lookup);
        // The widget name identifies the group a selector was made for. The same group gets new
        // inputs and keeps its selector, along with the places held there; a different group
        // replaces it.
        if (slots_ && slots_->get_name() == "slots-" + group->id) {
          slots_->setInputs(std::move(inputs));
        } else {
          slots_ = std::make_unique<SlotGroupSelector>(
              container_, std::move(inputs),
              [this](const std::string& id, const SlotQuantities& quantities) {
                notifier().setCompositionGroupedQuantities(id, quantities);
              },
              actions.name);
        }
        column->pack_start(*slots_, Gtk::PACK_SHRINK);
        continue;
      }
      column->pack_start(*compositionGroupCard(*group, items, actions), Gtk::PACK_SHRINK);
    }
    // A selector whose group is no longer drawn is dropped, so it cannot be taken up again with
    // old places.
    if (!slotShown) {
      slots_.reset();
    }
    addons_.pack_start(*column, Gtk::PACK_SHRINK);
  }

  // adding_ blocks a second click while the first is still loading ingredients or waiting on the
  // divider screen. Without it, one product could be added twice.
  void handleAdd() {
    if (adding_ || !notifier().state().canAddToCart()) {
      return;
    }
    adding_ = true;
    finishAdd(this, alive_.guard()).detach();
  }

  // Static, with self as a plain pointer, because the panel can be closed during either wait.
  // After each wait the guard is checked before self is used.
  static Task<void> finishAdd(ProductDetailPanel* self, AliveToken::Guard guard) {
    Task<void> preload = self->notifier().preloadIngredients();
    co_await preload;
    if (!guard.alive()) {
      co_return;
    }
    // Built only after the ingredients have loaded, so the line can draw on them.
    const OrderItem line = self->notifier().buildOrderItem();
    // This is a copy, because its variation and divider are still used after the notifier may have
    // moved on during the divider screen.
    const ProductDetailState state = self->notifier().state();
    if (!self->multiFlavour(state)) {
      // Even a single line is wrapped in a vector, since the panel's result type is a vector of
      // order items. adding_ stays true because the panel is closing.
      std::vector<OrderItem> lines{line};
      closeSlotConfigPanel(*self, std::any(std::move(lines)));
      co_return;
    }
    // From here on the state is divided and is taken to hold both a variation and a divider.
    const ProductVariation& variation = *state.selectedVariation;
    std::optional<DividerItem> item;
    for (const DividerItem& candidate : state.selectedDivider->items) {
      // Both ids must match: a variation id is compared within its grid, and the first item that
      // fits is used.
      if (candidate.gridId == variation.gridId &&
          candidate.variationId == variation.gridVariationId) {
        item = candidate;
        break;
      }
    }
    if (!item) {
      // The divider changed while the panel was open.
      createLogger("OrderEditor")
          ->warn("Divider {} has no item for variation {}", state.selectedDivider->id,
                 variation.id);
      // Unlocks the button, as the panel stays open and the user can choose again.
      self->adding_ = false;
      co_return;
    }
    Task<std::optional<std::vector<OrderItem>>> dividing =
        DividerScreen::show(*self, self->container_, *state.selectedDivider, *item,
                            state.selectedFlavorCount, line, *self->product_);
    std::optional<std::vector<OrderItem>> lines = co_await dividing;
    if (!guard.alive()) {
      co_return;
    }
    // Cleared before the result is examined, so that leaving the divider screen without lines
    // returns to a panel that can be used again. Only a list with lines closes it.
    self->adding_ = false;
    if (lines && !lines->empty()) {
      closeSlotConfigPanel(*self, std::any(std::move(*lines)));
    }
  }

  ProviderContainer& container_;
  std::shared_ptr<const ProductModel> product_;
  ProductDetailOptions options_;
  // Holds the subscriptions made by refresh and the methods it calls; a change in any of them runs
  // refresh again.
  ProviderSubscriptionSet watches_;
  Gtk::Box headerPrice_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box selectors_{Gtk::ORIENTATION_VERTICAL, 0};
  AddonSearchField search_;
  Gtk::Box addons_{Gtk::ORIENTATION_VERTICAL, 0};
  ObservationInput observation_;
  ProductDetailBottomBar bar_;
  // Kept across refreshes, unlike the other add-on widgets, and null while no slots group is
  // shown.
  std::unique_ptr<SlotGroupSelector> slots_;
  std::string searchText_;
  bool loadRequested_ = false;
  bool forcedApplied_ = false;
  bool observationLoaded_ = true;
  bool adding_ = false;
  // Declared last and therefore destroyed first, ahead of the widgets and state that guarded
  // callbacks would use.
  AliveToken alive_;
};

}  // namespace

Task<std::optional<std::vector<OrderItem>>> ProductDetailScreen::show(
    Gtk::Widget& context, ProviderContainer& container, ProductModel product,
    ProductDetailOptions options) {
  ensureEditorStyle(container);
  // The product is moved into shared ownership so that the builder and the panel refer to one
  // unchanging object, which is also the key of its notifier.
  auto shared = std::make_shared<const ProductModel>(std::move(product));
  ProviderContainer* app = &container;
  // The builder keeps copies of the options and the shared product and does not rely on this
  // call's parameters. The container is held by pointer and has to outlive the panel.
  SlotPanelBuilder builder = [app, shared, options](Gtk::Widget&) -> Gtk::Widget* {
    return Gtk::make_managed<ProductDetailPanel>(*app, shared, options);
  };
  // The type given here must match what finishAdd puts in its std::any, a vector of OrderItem.
  return showSlotConfigPanel<std::vector<OrderItem>>(context, container, std::move(builder));
}

}  // namespace pdv
