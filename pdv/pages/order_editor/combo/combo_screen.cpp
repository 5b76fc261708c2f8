#include "pdv/pages/order_editor/combo/combo_screen.h"

#include <map>
#include <set>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/utils/currency_utils.h"
#include "pdv/compose/combo_assembly.h"
#include "pdv/compose/combo_option.h"
#include "pdv/compose/compose_catalog.h"
#include "pdv/compose/compose_providers.h"
#include "pdv/compose/product_detail_notifier.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

std::int64_t slotMin(const ComboItem& slot) {
  return slot.minValue.value_or(0);
}

std::int64_t slotMax(const ComboItem& slot) {
  return std::max<std::int64_t>(slot.maxValue.value_or(1), 1);
}

// One unit of a product taken as it is (its only allowed variation, if any).
OrderItem simpleUnit(ProviderContainer& container, const ProductModel& product,
                     const std::optional<std::string>& variationId) {
  auto shared = std::make_shared<const ProductModel>(product);
  ProductDetailNotifier& detail = container.read(productDetailProvider(shared).notifier());
  if (variationId) {
    for (const ProductVariation& variation : product.variations) {
      if (variation.id == *variationId) {
        detail.setVariation(variation);
      }
    }
  }
  return detail.buildOrderItem();
}

// The combo's slots with their offers, the units chosen per slot and the
// total; "Adicionar" once every required slot and alternative set is filled.
class ComboPanel : public ConfiguratorPanel {
 public:
  ComboPanel(ProviderContainer& container, ComboModel combo, std::vector<OrderItem> prefilled)
      : ConfiguratorPanel(combo.name, combo.description.value_or(""), "combo-add"),
        container_(container),
        combo_(std::move(combo)),
        watches_(container, [this] { refresh(); }) {
    set_name("combo-panel");
    try {
      storeId_ = container.read(authenticatedStoreIdProvider);
    } catch (const std::exception&) {
    }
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
    ScheduleOpenTest isOpen = [catalog](const std::optional<std::string>& group) {
      return catalog == nullptr || catalog->isScheduleGroupOpenNow(group);
    };
    slots_ = comboScreenItems(combo_, products, storeId_, isOpen, !prefilled.empty());
    for (OrderItem& unit : prefilled) {
      for (const ComboItem& slot : slots_) {
        if (unit.combo && unit.combo->itemId == slot.id) {
          chosen_[slot.id].push_back(Unit{unit, std::nullopt});
        }
      }
    }
    show_all();
    refresh();
  }

 private:
  struct Unit {
    OrderItem item;
    std::optional<std::string> variationId;
  };

  std::int64_t priceCents() const { return comboPriceFor(combo_, storeId_).value_or(0); }

  bool complete() const {
    std::int64_t total = 0;
    for (const auto& [id, units] : chosen_) {
      total += static_cast<std::int64_t>(units.size());
    }
    if (total == 0) {
      return false;
    }
    const ComboConfiguredSets sets = comboConfiguredSets(slots_);
    auto filled = [this](const ComboItem& slot) {
      auto it = chosen_.find(slot.id);
      const auto count = it == chosen_.end() ? 0 : static_cast<std::int64_t>(it->second.size());
      return count >= std::max<std::int64_t>(slotMin(slot), 1);
    };
    std::set<std::string> inSets;
    for (const auto& [number, members] : sets) {
      bool any = false;
      for (const ComboItem& slot : members) {
        inSets.insert(slot.id);
        any = any || filled(slot);
      }
      if (comboSetRequired(members) && !any) {
        return false;
      }
    }
    for (const ComboItem& slot : slots_) {
      if (!inSets.contains(slot.id) && slotMin(slot) > 0 && !filled(slot)) {
        return false;
      }
    }
    return true;
  }

  std::vector<ComboSlotSelection> selections() const {
    std::vector<ComboSlotSelection> out;
    for (const ComboItem& slot : slots_) {
      auto it = chosen_.find(slot.id);
      if (it == chosen_.end()) {
        continue;
      }
      for (const Unit& unit : it->second) {
        out.push_back({slot, unit.item});
      }
    }
    return out;
  }

  std::int64_t extrasCents() const {
    std::int64_t extras = 0;
    for (const ComboItem& slot : slots_) {
      auto it = chosen_.find(slot.id);
      if (it == chosen_.end()) {
        continue;
      }
      for (const Unit& unit : it->second) {
        extras += comboSlotExtraCents(slot, unit.item, unit.variationId);
      }
    }
    return extras;
  }

  void choose(const ComboItem& slot, const ComboOption& option) {
    auto& units = chosen_[slot.id];
    if (static_cast<std::int64_t>(units.size()) >= slotMax(slot)) {
      return;
    }
    if (option.simpleChoice) {
      units.push_back(Unit{simpleUnit(container_, option.product, option.simpleChoice->variationId),
                           option.simpleChoice->variationId});
      rebuild();
      return;
    }
    std::set<std::string> allowed(option.allowedVariationIds.begin(),
                                  option.allowedVariationIds.end());
    configure(this, alive_.guard(), &container_, slot.id, option.product, allowed).detach();
  }

  static Task<void> configure(ComboPanel* self, AliveToken::Guard guard,
                              ProviderContainer* container, std::string slotId,
                              ProductModel product, std::set<std::string> allowed) {
    ProductDetailOptions options{.allowedVariationIds = std::move(allowed),
                                 .disableDivider = true,
                                 .showQuantitySelector = false};
    if (options.allowedVariationIds.size() == 1) {
      options.forcedVariationId = *options.allowedVariationIds.begin();
    }
    Task<std::optional<std::vector<OrderItem>>> configuring =
        ProductDetailScreen::show(*self, *container, std::move(product), std::move(options));
    std::optional<std::vector<OrderItem>> lines = co_await configuring;
    if (!guard.alive() || !lines || lines->empty()) {
      co_return;
    }
    std::optional<std::string> variationId;
    if (lines->front().product.gridVariationId) {
      variationId = lines->front().product.id;
    }
    self->chosen_[slotId].push_back(Unit{lines->front(), variationId});
    self->rebuild();
  }

  // Later, from an idle: the button that asked is still in its handler.
  void rebuild() {
    Glib::signal_idle().connect_once([this, guard = alive_.guard()] {
      if (guard.alive()) {
        built_ = false;
        refresh();
      }
    });
  }

  void refresh() {
    if (!built_) {
      built_ = true;
      discardChildren(body_);
      for (const ComboItem& slot : slots_) {
        buildSlot(slot);
      }
      body_.show_all();
    }
    // Offers that finished loading fill their lists.
    for (auto& [slotId, box] : offerBoxes_) {
      fillOffers(slotId, *box);
    }
    total_.set_text(CurrencyUtils::format(priceCents() + extrasCents()));
    add_.set_sensitive(complete());
  }

  void buildSlot(const ComboItem& slot) {
    auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    heading->set_margin_top(16);
    std::string title = slot.name;
    if (slotMax(slot) > 1) {
      title += " (at\u00E9 " + std::to_string(slotMax(slot)) + ")";
    }
    heading->pack_start(*editorLabel(title, {"title-medium", "bold"}), Gtk::PACK_SHRINK);
    if (slotMin(slot) > 0) {
      heading->pack_start(
          *Gtk::make_managed<StatusBadge>("obrigat\u00F3rio", StatusBadgeVariant::error),
          Gtk::PACK_SHRINK);
    }
    body_.pack_start(*heading, Gtk::PACK_SHRINK);
    auto& units = chosen_[slot.id];
    for (std::size_t i = 0; i < units.size(); ++i) {
      const std::string slotId = slot.id;
      auto* tile = Gtk::make_managed<OrderSlotTile>(
          static_cast<int>(i), units[i].item,
          OrderSlotTileActions{.pick = nullptr, .edit = nullptr, .remove = [this, slotId, i] {
                                 auto& list = chosen_[slotId];
                                 if (i < list.size()) {
                                   list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                                 }
                                 rebuild();
                               }});
      body_.pack_start(*tile, Gtk::PACK_SHRINK);
    }
    auto* offers = Gtk::make_managed<Gtk::FlowBox>();
    offers->set_selection_mode(Gtk::SELECTION_NONE);
    offers->set_max_children_per_line(3);
    offers->set_column_spacing(8);
    offers->set_row_spacing(8);
    offerBoxes_[slot.id] = offers;
    offerKeys_[slot.id].clear();
    body_.pack_start(*offers, Gtk::PACK_SHRINK);
  }

  void fillOffers(const std::string& slotId, Gtk::FlowBox& box) {
    const auto& options = watches_.watch(comboGroupOptionsProvider({combo_.id, slotId}));
    if (!options.hasValue()) {
      return;
    }
    std::vector<std::string> key;
    for (const ComboOption& option : options.value()) {
      key.push_back(option.product.id);
    }
    if (key == offerKeys_[slotId]) {
      return;
    }
    offerKeys_[slotId] = key;
    discardChildren(box);
    const ComboItem* slot = nullptr;
    for (const ComboItem& candidate : slots_) {
      if (candidate.id == slotId) {
        slot = &candidate;
      }
    }
    if (slot == nullptr) {
      return;
    }
    for (const ComboOption& option : options.value()) {
      std::string label = option.product.name;
      const std::int64_t extra =
          slot->surchargeCentsFor(std::nullopt, option.product.id, std::nullopt);
      if (extra > 0) {
        label += " (+" + CurrencyUtils::format(extra) + ")";
      }
      auto* button = Gtk::make_managed<Gtk::Button>(label);
      button->get_style_context()->add_class("pdv-outlined");
      const ComboItem slotCopy = *slot;
      const ComboOption optionCopy = option;
      button->signal_clicked().connect(
          [this, slotCopy, optionCopy] { choose(slotCopy, optionCopy); });
      box.add(*button);
    }
    box.show_all();
  }

  void submit() override {
    if (!complete()) {
      return;
    }
    const std::vector<ComboSlotSelection> chosen = selections();
    // The surcharge of each unit follows the variation it was taken in.
    std::vector<std::optional<std::string>> unitVariations;
    for (const ComboItem& slot : slots_) {
      auto it = chosen_.find(slot.id);
      if (it == chosen_.end()) {
        continue;
      }
      for (const Unit& unit : it->second) {
        unitVariations.push_back(unit.variationId);
      }
    }
    auto order = std::make_shared<std::size_t>(0);
    ComboSlotExtra extra = [unitVariations, order](const ComboItem& slot, const OrderItem& unit) {
      const std::size_t at = (*order)++;
      return comboSlotExtraCents(slot, unit,
                                 at < unitVariations.size() ? unitVariations[at] : std::nullopt);
    };
    std::vector<OrderItem> lines = buildComboOrderItems(combo_, priceCents(), extra, 1, chosen);
    closeSlotConfigPanel(*this, std::any(std::move(lines)));
  }

  ProviderContainer& container_;
  ComboModel combo_;
  std::string storeId_;
  std::vector<ComboItem> slots_;
  std::map<std::string, std::vector<Unit>> chosen_;
  std::map<std::string, Gtk::FlowBox*> offerBoxes_;
  std::map<std::string, std::vector<std::string>> offerKeys_;
  ProviderSubscriptionSet watches_;
  bool built_ = false;
  AliveToken alive_;
};

}  // namespace

Task<std::optional<std::vector<OrderItem>>> ComboScreen::show(Gtk::Widget& context,
                                                              ProviderContainer& container,
                                                              ComboModel combo,
                                                              std::vector<OrderItem> prefilled) {
  ProviderContainer* app = &container;
  SlotPanelBuilder builder = [app, combo, prefilled](Gtk::Widget&) -> Gtk::Widget* {
    return Gtk::make_managed<ComboPanel>(*app, combo, prefilled);
  };
  return showSlotConfigPanel<std::vector<OrderItem>>(context, container, std::move(builder));
}

}  // namespace pdv
