/*
 * Runs the combo configurator in a slot panel and hands back the finished order lines. Handlers
 * change ComboScreenState and then call scheduleRender(); render() reads the option lists,
 * rebuilds the body and refreshes the bottom bar, so the widgets follow the state. Building or
 * configuring a unit takes a coroutine, which checks its guard after the wait and before touching
 * the panel again. confirm() turns the selections into lines and closes the panel with them.
 * Editing loads the combo from the repository and goes the same way, with the old lines as
 * prefilled units.
 */
#include "pdv/pages/order_editor/combo/combo_screen.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "core/logging/logger.h"
#include "core/models/catalog/product_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/combo_repository.h"
#include "core/repositories/product_repository.h"
#include "pdv/compose/combo_assembly.h"
#include "pdv/compose/combo_option.h"
#include "pdv/compose/combo_screen_state.h"
#include "pdv/compose/combo_simple_unit.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/compose/compose_providers.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/pages/order_editor/combo/combo_group_section.h"
#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr double kComboScrollMs = 250;

std::shared_ptr<spdlog::logger> comboLog() {
  return createLogger("OrderEditor");
}

std::string comboStoreId(ProviderContainer& container) {
  try {
    return container.read(authenticatedStoreIdProvider);
  } catch (const std::exception&) {
    return {};
  }
}

// A product list that has not arrived is passed on as nullopt, not as an empty list, so the two
// can be told apart. Passing prefilled marks the edit case.
ComboScreenState openComboState(ProviderContainer& container, ComboModel combo,
                                std::optional<std::vector<OrderItem>> prefilled) {
  std::optional<std::vector<ProductModel>> products;
  const auto& list = container.read(orderProductsProvider);
  if (list.hasValue()) {
    products = list.value();
  }
  std::shared_ptr<ComposeCatalog> catalog;
  try {
    catalog = container.read(composeCatalogProvider);
  } catch (const std::exception&) {
  }
  // Without a catalog no schedule can be asked, so each group counts as open. The lambda shares
  // ownership of the catalog.
  ScheduleOpenTest isOpen = [catalog](const std::optional<std::string>& group) {
    return catalog == nullptr || catalog->isScheduleGroupOpenNow(group);
  };
  std::vector<ComboItem> items =
      comboScreenItems(combo, products, comboStoreId(container), isOpen, prefilled.has_value());
  return ComboScreenState(std::move(combo), std::move(items), std::move(prefilled));
}

// The panel's content. The rows, paths and count live in ComboScreenState;
// the panel keeps the group sections (their search and unfolded flag) for as
// long as their group stays on screen.
class ComboPanel : public Gtk::Box {
 public:
  ComboPanel(ProviderContainer& container, ComboModel combo,
             std::optional<std::vector<OrderItem>> prefilled)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
        container_(container),
        storeId_(comboStoreId(container)),
        state_(openComboState(container, std::move(combo), std::move(prefilled))),
        watches_(container, [this] { scheduleRender(); }),
        bar_([this](double count) { setCount(count); }, [this] { confirm(); }) {
    set_name("combo-panel");
    const ComboModel& model = state_.combo();
    auto* header = Gtk::make_managed<SlotConfigHeader>(
        model.name, model.description.value_or("Monte seu combo"),
        [this] { closeSlotConfigPanel(*this); });
    body_.set_spacing(24);
    pack_start(*configuratorFrame(*header, body_, bar_), Gtk::PACK_EXPAND_WIDGET);
    show_all();
    render();
  }

  // The sections belong to sections_ yet sit inside boxes, so they are taken out of those boxes
  // before the members are destroyed.
  ~ComboPanel() override { detachSections(); }

 private:
  std::int64_t basePriceCents() const {
    return comboPriceFor(state_.combo(), storeId_).value_or(0);
  }

  // Gathers changes: any number of calls before the queued render() lead to that one render. The
  // delay also matters for clicks, because render() discards the very buttons whose handlers get
  // here.
  void scheduleRender() {
    if (renderQueued_) {
      return;
    }
    renderQueued_ = true;
    afterFrame(alive_.guard(), [this] { render(); });
  }

  void setCount(double count) {
    state_.setComboCount(count);
    scheduleRender();
  }

  // Options of every group that arrived (a failed load is an empty list);
  // whether every group is settled.
  bool readOptions() {
    std::map<std::string, std::vector<ComboOption>> options;
    bool settled = true;
    for (const ComboItem& group : state_.items()) {
      const auto& value =
          watches_.watch(comboGroupOptionsProvider(ComboSlotKey{state_.combo().id, group.id}));
      if (value.hasValue()) {
        options[group.id] = value.value();
      } else if (value.hasError()) {
        // An empty list is not the same as no entry: section() shows a group without options from
        // the state as loading, and a failed one must not look so for ever.
        options[group.id] = {};
      }
      // A value can be present while it reloads; its options are used, but the group is not
      // settled, which holds back the automatic fill.
      if (value.isLoading() || (!value.hasValue() && !value.hasError())) {
        settled = false;
      }
    }
    state_.setOptions(std::move(options));
    return settled;
  }

  // Before the options arrive each unit would look as if it were no longer offered, hence the
  // empty result. Watching a unit's product rather than reading it once lets the edit action
  // appear by itself when the product loads later.
  std::set<std::string> editableUnavailable(const ComboItem& group) {
    std::set<std::string> out;
    const std::vector<ComboOption>* options = state_.optionsOf(group.id);
    if (!state_.editMode() || options == nullptr) {
      return out;
    }
    for (const auto& position : state_.positionsOf(group.id)) {
      if (!position || std::any_of(options->begin(), options->end(), [&](const ComboOption& o) {
            return comboUnitIs(*position, o.product.id);
          })) {
        continue;
      }
      const auto& product = watches_.watch(comboUnitProductProvider(position->product.id));
      if (product.hasValue() && product.value()) {
        out.insert(position->product.id);
      }
    }
    return out;
  }

  void render() {
    // Cleared first, so that a change arriving during this render queues another instead of being
    // swallowed.
    renderQueued_ = false;
    const bool settled = readOptions();
    const auto& products = watches_.watch(orderProductsProvider);
    catalog_ = products.hasValue() ? products.value() : std::vector<ProductModel>{};
    // Passes once, at the first render with the products and all options in. The flag is set in
    // edit mode too, where prefilled units are left alone, and it keeps later reloads from
    // refilling a group the user has emptied. The fill waits for the frame because it changes the
    // state this render is reading.
    if (!autoFillDone_ && products.hasValue() && settled) {
      autoFillDone_ = true;
      if (!state_.editMode()) {
        afterFrame(alive_.guard(), [this] { autoFill(); });
      }
    }

    // The order matters: sections are owned by sections_ and must leave the body before
    // discardChildren() clears it, or their search text and unfolded flag could go too. blockTops_
    // points at widgets just discarded, so it is emptied with them.
    detachSections();
    discardChildren(body_);
    blockTops_.clear();
    std::set<std::string> used;
    for (const ComboBlock& block : state_.blocks()) {
      Gtk::Widget* top = nullptr;
      if (block.alternatives.empty()) {
        top = section(block.lead, used);
      } else {
        ComboAlternativesInputs inputs;
        inputs.alternatives = block.alternatives;
        inputs.picked = state_.pickedIn(*block.alternativeNumber, block.alternatives);
        inputs.required = block.required;
        for (const ComboItem& alternative : block.alternatives) {
          std::vector<ProductModel> offered;
          if (const auto* options = state_.optionsOf(alternative.id)) {
            for (const ComboOption& option : *options) {
              offered.push_back(option.product);
            }
          }
          inputs.pathExtraCents[alternative.id] = comboPathExtraCents(alternative, offered);
        }
        // The click comes after this loop step, so select owns a copy of the block. section may
        // hold used by reference because comboAlternativesSection() calls it before returning and
        // does not keep it.
        const ComboBlock copy = block;
        inputs.select = [this, copy](const ComboItem& alternative) {
          state_.selectPath(copy, alternative);
          scheduleRender();
        };
        inputs.section = [this, &used](const ComboItem& group) { return section(group, used); };
        top = comboAlternativesSection(inputs);
        top->set_name("combo-block-" + block.lead.id);
      }
      blockTops_[block.lead.id] = top;
      body_.pack_start(*top, Gtk::PACK_SHRINK);
    }
    // Drops the sections not drawn this time, such as those of a path left for another, along with
    // their search and unfolded flag. They were detached above, so no box still holds them.
    std::erase_if(sections_, [&](const auto& entry) { return !used.contains(entry.first); });
    body_.show_all();

    const std::int64_t unitPrice = state_.unitPriceCents(basePriceCents(), catalog_);
    bar_.update({.quantity = static_cast<double>(state_.comboCount()),
                 .linePriceCents = state_.totalCents(basePriceCents(), catalog_),
                 .unitBaseCents = unitPrice,
                 .enabled = state_.canSubmit(),
                 .discountBps = std::nullopt,
                 .label = state_.editMode() ? "Atualizar" : "Adicionar",
                 .showQuantity = true,
                 .showPrice = true,
                 .unit = UnitType::un});
  }

  // The section of one group, kept from the last draw when it was there.
  Gtk::Widget* section(const ComboItem& group, std::set<std::string>& used) {
    used.insert(group.id);
    const std::vector<ComboOption>* options = state_.optionsOf(group.id);
    ComboGroupSectionInputs inputs{group, options ? *options : std::vector<ComboOption>{},
                                   state_.positionsOf(group.id), options == nullptr,
                                   editableUnavailable(group)};
    ComboGroupSectionActions actions = actionsFor(group.id);
    auto& slot = sections_[group.id];
    if (slot) {
      slot->update(std::move(inputs), std::move(actions));
    } else {
      slot = std::make_unique<ComboGroupSection>(container_, std::move(inputs), std::move(actions));
    }
    return slot.get();
  }

  void detachSections() {
    for (auto& [id, section] : sections_) {
      if (section && section->get_parent() != nullptr) {
        section->get_parent()->remove(*section);
      }
    }
  }

  // The callbacks capture this without a guard because the sections that hold them are owned by
  // the panel; the coroutine behind editUnit gets one, as it can outlast the panel.
  ComboGroupSectionActions actionsFor(const std::string& groupId) {
    ComboGroupSectionActions actions;
    actions.addSimple = [this, groupId](const ComboOption& option, std::int64_t n) {
      addSimple(groupId, option, n);
    };
    actions.pickSingle = [this, groupId](const ComboOption& option) {
      pickSingle(groupId, option);
    };
    actions.configure = [this, groupId](const ComboOption& option) { configure(groupId, option); };
    actions.editUnit = [this, groupId](std::size_t index) {
      editSlot(this, alive_.guard(), groupId, index).detach();
    };
    actions.removeUnit = [this, groupId](std::size_t index) {
      state_.removeUnit(groupId, index);
      scheduleRender();
    };
    actions.decrement = [this, groupId](const ComboOption& option) {
      state_.decrement(groupId, option);
      scheduleRender();
    };
    actions.collapse = [this, groupId] { scrollToNextPending(groupId); };
    return actions;
  }

  // Adds the minimum of each planned group in one go: with a minimum of 2, two units of its
  // option. A minimum of 0 adds nothing, since addSimple() ignores it.
  void autoFill() {
    for (const auto& [groupId, option] : state_.autoFillPlan()) {
      if (const ComboItem* group = state_.group(groupId)) {
        addSimple(groupId, option, comboGroupMin(*group));
      }
    }
  }

  void pickSingle(const std::string& groupId, const ComboOption& option) {
    switch (state_.pickAction(groupId, option)) {
      case ComboPickAction::configure:
        configure(groupId, option);
        break;
      case ComboPickAction::build:
        buildAndPlace(this, alive_.guard(), groupId, option, 0).detach();
        break;
      case ComboPickAction::unpick:
        state_.emptyGroup(groupId);
        scheduleRender();
        break;
      case ComboPickAction::keep:
        break;
    }
  }

  void addSimple(const std::string& groupId, const ComboOption& option, std::int64_t n) {
    // 0 must not get through, because buildAndPlace() reads it as the choice of a group of one.
    if (option.simpleChoice && n > 0) {
      buildAndPlace(this, alive_.guard(), groupId, option, n).detach();
    }
  }

  // n 0: the choice of a group of one; else up to n units.
  static Task<void> buildAndPlace(ComboPanel* self, AliveToken::Guard guard, std::string groupId,
                                  ComboOption option, std::int64_t n) {
    std::optional<OrderItem> unit;
    try {
      Task<OrderItem> building = buildSimpleComboOrderItem(
          self->container_, option.product, option.simpleChoice.value_or(SimpleComboChoice{}));
      unit = co_await building;
    } catch (const std::exception& e) {
      comboLog()->warn("Combo unit of {} not built: {}", option.product.id, e.what());
    }
    // The guard comes before any further use of self, which may be destroyed by now. A unit that
    // failed to build is logged above and leaves the group as it was.
    if (!guard.alive() || !unit) {
      co_return;
    }
    if (n == 0) {
      self->state_.placeSingle(groupId, *unit);
    } else {
      self->state_.addUnits(groupId, *unit, n);
    }
    self->scheduleRender();
  }

  void configure(const std::string& groupId, const ComboOption& option) {
    const ComboItem* group = state_.group(groupId);
    if (group == nullptr) {
      return;
    }
    // A group of one opens even when it is filled, so that its choice can be changed; a larger one
    // needs room for another unit.
    if (comboGroupMax(*group) != 1 &&
        !comboCanAdd(*group, comboFilledCount(state_.positionsOf(groupId)))) {
      return;
    }
    ProductDetailOptions options;
    options.disableDivider = true;
    options.showQuantitySelector = false;
    options.allowedVariationIds = {option.allowedVariationIds.begin(),
                                   option.allowedVariationIds.end()};
    if (option.allowedVariationIds.size() == 1) {
      options.forcedVariationId = option.allowedVariationIds.front();
    }
    configureUnit(this, alive_.guard(), groupId, option.product, std::move(options)).detach();
  }

  static Task<void> configureUnit(ComboPanel* self, AliveToken::Guard guard, std::string groupId,
                                  ProductModel product, ProductDetailOptions options) {
    Task<std::optional<std::vector<OrderItem>>> configuring =
        ProductDetailScreen::show(*self, self->container_, std::move(product), std::move(options));
    std::optional<std::vector<OrderItem>> lines = co_await configuring;
    // Closing without a result, or with no lines, changes nothing; of several lines the first is
    // placed.
    if (!guard.alive() || !lines || lines->empty()) {
      co_return;
    }
    self->state_.placeConfigured(groupId, lines->front());
    self->scheduleRender();
  }

  static Task<void> editSlot(ComboPanel* self, AliveToken::Guard guard, std::string groupId,
                             std::size_t index) {
    const ComboPositions& row = self->state_.positionsOf(groupId);
    const ComboItem* group = self->state_.group(groupId);
    if (group == nullptr || index >= row.size() || !row[index]) {
      co_return;
    }
    // Copies, because row and group refer into the state, which can change while the configurator
    // is open.
    const OrderItem unit = *row[index];
    const ComboItem groupCopy = *group;
    std::optional<ProductModel> product;
    // Read from the repository, not from the group's options, so that a unit no longer offered can
    // still be edited. A failed read and a missing product both end here with the unit unchanged.
    try {
      product = self->container_.read(productRepositoryProvider)
                    ->getByIdForStore(unit.product.id, self->storeId_);
    } catch (const std::exception& e) {
      comboLog()->warn("Combo unit product {} unreadable: {}", unit.product.id, e.what());
    }
    if (!product) {
      comboLog()->info("Combo unit product {} no longer in the store", unit.product.id);
      co_return;
    }
    ProductDetailOptions options;
    options.editingItem = unit;
    options.disableDivider = true;
    options.showQuantitySelector = false;
    const std::vector<std::string> allowed = comboAllowedVariationIds(groupCopy, *product);
    options.allowedVariationIds = {allowed.begin(), allowed.end()};
    Task<std::optional<std::vector<OrderItem>>> configuring =
        ProductDetailScreen::show(*self, self->container_, std::move(*product), std::move(options));
    std::optional<std::vector<OrderItem>> lines = co_await configuring;
    if (!guard.alive() || !lines || lines->empty()) {
      co_return;
    }
    self->state_.replaceUnit(groupId, index, lines->front());
    self->scheduleRender();
  }

  // Runs from the collapse action, after the frame in which the group folded, so the coordinates
  // below are those of the shorter layout. No pending target, no block on screen or no scrolled
  // window above the body means no scrolling.
  void scrollToNextPending(const std::string& groupId) {
    const std::optional<std::string> target = state_.nextPendingTarget(groupId);
    if (!target) {
      return;
    }
    const auto top = blockTops_.find(*target);
    Gtk::ScrolledWindow* scroller = nullptr;
    for (Gtk::Widget* up = body_.get_parent(); up != nullptr; up = up->get_parent()) {
      if ((scroller = dynamic_cast<Gtk::ScrolledWindow*>(up)) != nullptr) {
        break;
      }
    }
    if (top == blockTops_.end() || scroller == nullptr) {
      return;
    }
    int x = 0;
    int y = 0;
    if (!top->second->translate_coordinates(body_, 0, 0, x, y)) {
      return;
    }
    auto adjustment = scroller->get_vadjustment();
    // The furthest scroll value is the content height less one page: with 1200 px of content and a
    // 500 px page, a block at 900 stops at 700. y is measured inside body_, hence its top margin
    // is added.
    const double to = std::clamp<double>(y + body_.get_margin_top(), adjustment->get_lower(),
                                         adjustment->get_upper() - adjustment->get_page_size());
    const double from = adjustment->get_value();
    const gint64 start = g_get_monotonic_time();
    scroller->add_tick_callback([adjustment, from, to, start,
                                 guard = alive_.guard()](const Glib::RefPtr<Gdk::FrameClock>&) {
      if (!guard.alive()) {
        return false;
      }
      // Elapsed microseconds become a fraction of 250 ms. At 125 ms t is 0.5 and eased is 1 -
      // 0.125 = 0.875, so a scroll from 100 to 500 already stands at 450 and slows from there. At
      // t = 1 the target is set and returning false removes the callback.
      const double t = std::min(
          1.0, static_cast<double>(g_get_monotonic_time() - start) / 1000.0 / kComboScrollMs);
      const double eased = 1 - std::pow(1 - t, 3);
      adjustment->set_value(from + (to - from) * eased);
      return t < 1.0;
    });
  }

  void confirm() {
    if (!state_.canSubmit()) {
      return;
    }
    const std::vector<ComboSlotSelection> selections = state_.selections();
    if (selections.empty()) {
      return;
    }
    // The list of the last render, which also priced the bottom bar, so lines and bar rest on the
    // same products. The lambda has its own copy.
    const std::vector<ProductModel> catalog = catalog_;
    const ComboSlotExtra extra = [catalog](const ComboItem& group, const OrderItem& unit) {
      return comboUnitExtraCents(group, unit, catalog);
    };
    std::vector<OrderItem> lines = buildComboOrderItems(state_.combo(), basePriceCents(), extra,
                                                        state_.comboCount(), selections);
    // The any has to hold this very vector type, the one show() names to showSlotConfigPanel().
    closeSlotConfigPanel(*this, std::any(std::move(lines)));
  }

  ProviderContainer& container_;
  std::string storeId_;
  ComboScreenState state_;
  ProviderSubscriptionSet watches_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  ProductDetailBottomBar bar_;
  std::vector<ProductModel> catalog_;
  std::map<std::string, std::unique_ptr<ComboGroupSection>> sections_;
  // Not owned, and valid until the next render(): the top widget of each block by its lead's id,
  // for scrolling.
  std::map<std::string, Gtk::Widget*> blockTops_;
  bool autoFillDone_ = false;
  bool renderQueued_ = false;
  // Source of the guards for delayed calls, coroutines and the scroll; declared last, it is
  // destroyed before the members they use.
  AliveToken alive_;
};

}  // namespace

Task<std::optional<std::vector<OrderItem>>> ComboScreen::show(
    Gtk::Widget& context, ProviderContainer& container, ComboModel combo,
    std::optional<std::vector<OrderItem>> prefilled) {
  ensureEditorStyle(container);
  ProviderContainer* app = &container;
  // The builder can run after this function has returned, so the arguments live on the heap with
  // it; it copies them instead of moving, so a repeated call would still find them.
  auto args = std::make_shared<std::pair<ComboModel, std::optional<std::vector<OrderItem>>>>(
      std::move(combo), std::move(prefilled));
  SlotPanelBuilder builder = [app, args](Gtk::Widget&) -> Gtk::Widget* {
    return Gtk::make_managed<ComboPanel>(*app, args->first, args->second);
  };
  return showSlotConfigPanel<std::vector<OrderItem>>(context, container, std::move(builder));
}

Task<std::optional<std::vector<OrderItem>>> ComboScreen::editGroup(Gtk::Widget& context,
                                                                   ProviderContainer& container,
                                                                   std::vector<OrderItem> lines) {
  if (lines.empty() || !lines.front().combo) {
    co_return std::nullopt;
  }
  ComboRepository::Ptr combo;
  try {
    combo = container.read(comboRepositoryProvider)->getById(lines.front().combo->id);
  } catch (const std::exception& e) {
    comboLog()->warn("Combo unreadable: {}", e.what());
  }
  // Reached with an empty pointer both when the combo is gone and when reading it failed; either
  // way no panel opens and the result is nullopt.
  if (!combo) {
    comboLog()->info("Combo {} cannot be edited: it is gone", lines.front().combo->code);
    co_return std::nullopt;
  }
  Task<std::optional<std::vector<OrderItem>>> editing =
      show(context, container, *combo, std::move(lines));
  co_return co_await editing;
}

}  // namespace pdv
