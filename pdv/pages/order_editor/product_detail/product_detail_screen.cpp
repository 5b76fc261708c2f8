#include "pdv/pages/order_editor/product_detail/product_detail_screen.h"

#include <cmath>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/utils/currency_utils.h"
#include "core/utils/product_restriction.h"
#include "core/utils/quantity_utils.h"
#include "pdv/compose/product_detail_notifier.h"
#include "pdv/editor/modality.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/pages/order_editor/widgets/modality_tag_chip.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

std::string variationName(const ProductVariation& variation, std::size_t position) {
  if (variation.gridVariation && !variation.gridVariation->name.empty()) {
    return variation.gridVariation->name;
  }
  if (variation.name && !variation.name->empty()) {
    return *variation.name;
  }
  return "Op\u00E7\u00E3o " + std::to_string(position + 1);
}

std::int64_t groupLimit(const CompositionGrouped& group) {
  return group.maxValue >= 1 ? group.maxValue : 99;
}

// A minus / count / plus row whose count the panel redraws.
struct Stepper {
  Gtk::Box* row = nullptr;
  Gtk::Label* count = nullptr;
};

Stepper stepper(std::function<void()> minus, std::function<void()> plus) {
  Stepper s;
  s.row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* less = editorIconButton("list-remove-symbolic", "Menos", 16);
  less->signal_clicked().connect(std::move(minus));
  s.count = editorLabel("0", {"title-small", "bold"});
  s.count->set_width_chars(3);
  s.count->set_xalign(0.5);
  auto* more = editorIconButton("list-add-symbolic", "Mais", 16);
  more->signal_clicked().connect(std::move(plus));
  s.row->pack_start(*less, Gtk::PACK_SHRINK);
  s.row->pack_start(*s.count, Gtk::PACK_SHRINK);
  s.row->pack_start(*more, Gtk::PACK_SHRINK);
  return s;
}

// The configurator's content: variation, questions and groups of the chosen
// variation, quantity and observation over a bar with the total and
// "Adicionar". The choices live in the product's ProductDetailNotifier.
class ProductDetailPanel : public ConfiguratorPanel {
 public:
  ProductDetailPanel(ProviderContainer& container, std::shared_ptr<const ProductModel> product,
                     std::set<std::string> allowed, std::optional<OrderItem> editing)
      : ConfiguratorPanel(product->name, product->description.value_or(""), "product-detail-add"),
        container_(container),
        product_(std::move(product)),
        allowed_(std::move(allowed)),
        watches_(container, [this] { refresh(); }) {
    set_name("product-detail-panel");
    ProductDetailNotifier& detail = notifier();
    if (editing) {
      detail.initializeFromOrderItem(*editing);
    } else {
      const auto variations = offeredVariations();
      if (variations.size() == 1) {
        detail.setVariation(*variations.front());
      }
    }
    buildStatic();
    refresh();
  }

  ProductDetailNotifier& notifier() {
    return container_.read(productDetailProvider(product_).notifier());
  }

 private:
  std::vector<const ProductVariation*> offeredVariations() const {
    std::vector<const ProductVariation*> offered;
    for (const ProductVariation& variation : product_->variations) {
      if (variation.isActive && (allowed_.empty() || allowed_.contains(variation.id))) {
        offered.push_back(&variation);
      }
    }
    return offered;
  }

  std::string storeId() {
    try {
      return container_.read(authenticatedStoreIdProvider);
    } catch (const std::exception&) {
      return {};
    }
  }

  void section(Gtk::Box& into, const std::string& title, bool required) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_margin_top(16);
    row->pack_start(*editorLabel(title, {"title-medium", "bold"}), Gtk::PACK_SHRINK);
    if (required) {
      row->pack_start(
          *Gtk::make_managed<StatusBadge>("obrigat\u00F3rio", StatusBadgeVariant::error),
          Gtk::PACK_SHRINK);
    }
    into.pack_start(*row, Gtk::PACK_SHRINK);
  }

  // Variations, quantity and observation do not depend on the choices.
  void buildStatic() {
    const auto variations = offeredVariations();
    if (!variations.empty()) {
      section(body_, "Escolha uma op\u00E7\u00E3o", true);
      const std::string store = storeId();
      std::optional<std::string> orderType;
      try {
        orderType = container_.read(draftOrderTypeProvider);
      } catch (const std::exception&) {
      }
      Gtk::RadioButton::Group group;
      for (std::size_t i = 0; i < variations.size(); ++i) {
        const ProductVariation* variation = variations[i];
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        auto* radio = Gtk::make_managed<Gtk::RadioButton>(group, variationName(*variation, i));
        const Availability* price = ProductRestriction::priceRow(*product_, variation, store);
        row->pack_start(*radio, Gtk::PACK_EXPAND_WIDGET);
        if (orderType) {
          if (auto tag = variationTagFor(*product_, *variation, *orderType, store)) {
            row->pack_start(*Gtk::make_managed<ModalityTagChip>(*tag), Gtk::PACK_SHRINK);
          }
        }
        row->pack_end(*editorLabel(CurrencyUtils::format(price ? price->priceCents : 0),
                                   {"body-medium", "bold"}),
                      Gtk::PACK_SHRINK);
        const ProductVariation copy = *variation;
        radio->signal_toggled().connect([this, radio, copy] {
          if (radio->get_active() && !refreshing_) {
            notifier().setVariation(copy);
          }
        });
        variationRadios_.emplace_back(variation->id, radio);
        body_.pack_start(*row, Gtk::PACK_SHRINK);
      }
      // No variation is chosen until the operator picks one.
      noVariation_ = Gtk::make_managed<Gtk::RadioButton>(group);
      noVariation_->set_no_show_all(true);
    }
    body_.pack_start(choices_, Gtk::PACK_SHRINK);

    section(body_, "Quantidade", false);
    const UnitType unit = UnitType::fromCode(std::string_view(product_->un));
    if (unit == UnitType::un) {
      Stepper quantity = stepper(
          [this] { notifier().setQuantity(std::max(1.0, notifier().state().quantity - 1)); },
          [this] { notifier().setQuantity(notifier().state().quantity + 1); });
      quantityLabel_ = quantity.count;
      body_.pack_start(*quantity.row, Gtk::PACK_SHRINK);
    } else {
      amount_ = Gtk::make_managed<Gtk::SpinButton>(Gtk::Adjustment::create(1, 0.001, 999, 0.1, 1),
                                                   0.1, 3);
      amount_->set_halign(Gtk::ALIGN_START);
      amount_->signal_value_changed().connect([this] {
        if (!refreshing_) {
          notifier().setQuantity(amount_->get_value());
        }
      });
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->pack_start(*amount_, Gtk::PACK_SHRINK);
      row->pack_start(*editorLabel(std::string(unit.label()), {"body-medium"}), Gtk::PACK_SHRINK);
      body_.pack_start(*row, Gtk::PACK_SHRINK);
    }
    section(body_, "Observa\u00E7\u00E3o", false);
    observation_.set_placeholder_text("Ex.: sem cebola");
    observation_.signal_changed().connect([this] {
      if (!refreshing_) {
        const std::string text = observation_.get_text();
        notifier().setObservation(text.empty() ? std::nullopt : std::optional(text));
      }
    });
    body_.pack_start(observation_, Gtk::PACK_SHRINK);
    show_all();
  }

  // Questions and groups follow the chosen variation.
  void buildChoices(const ProductDetailState& state) {
    discardChildren(choices_);
    answers_.clear();
    groupSteppers_.clear();
    for (const ProductQuestion& question : state.questions()) {
      if (!question.isActive) {
        continue;
      }
      section(choices_, question.name, question.required);
      Gtk::RadioButton::Group group;
      auto* none = Gtk::make_managed<Gtk::RadioButton>(group);
      none->set_no_show_all(true);
      answers_.push_back({question.id, std::nullopt, none});
      for (const ProductQuestionOption& option : question.options) {
        if (!option.isActive) {
          continue;
        }
        auto* radio = Gtk::make_managed<Gtk::RadioButton>(group, option.label);
        const std::string questionId = question.id;
        const std::string optionId = option.id;
        radio->signal_toggled().connect([this, radio, questionId, optionId] {
          if (radio->get_active() && !refreshing_) {
            notifier().selectQuestionAnswer(questionId, optionId);
          }
        });
        answers_.push_back({question.id, option.id, radio});
        choices_.pack_start(*radio, Gtk::PACK_SHRINK);
      }
    }
    for (const CompositionGrouped& group : state.compositionGroups()) {
      if (!group.isActive) {
        continue;
      }
      std::string title = group.name;
      if (group.maxValue >= 1) {
        title += group.minValue > 0 ? " (" + std::to_string(group.minValue) + " a " +
                                          std::to_string(group.maxValue) + ")"
                                    : " (at\u00E9 " + std::to_string(group.maxValue) + ")";
      }
      section(choices_, title, group.required);
      for (const CompositionGroupItem& item : group.items) {
        if (!item.isActive) {
          continue;
        }
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        const std::string name = notifier().ingredientName(item.ingredientId, item.ingredient);
        auto* label = editorLabel(name, {"body-medium"});
        label->set_hexpand(true);
        row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
        if (item.priceCents > 0) {
          row->pack_start(*editorLabel("+ " + CurrencyUtils::format(item.priceCents),
                                       {"body-small", "pdv-muted"}),
                          Gtk::PACK_SHRINK);
        }
        const std::string groupId = group.id;
        const CompositionGroupItem copy = item;
        const std::int64_t limit = groupLimit(group);
        Stepper counter = stepper(
            [this, groupId, copy] {
              notifier().decrementCompositionGroupedItem(groupId, copy.ingredientId);
            },
            [this, groupId, copy, limit] {
              notifier().incrementCompositionGroupedItem(groupId, copy, limit);
            });
        row->pack_end(*counter.row, Gtk::PACK_SHRINK);
        groupSteppers_.push_back({group.id, item.ingredientId, counter.count});
        choices_.pack_start(*row, Gtk::PACK_SHRINK);
      }
    }
    choices_.show_all();
  }

  void refresh() {
    const ProductDetailState& state = watches_.watch(productDetailProvider(product_));
    refreshing_ = true;
    const std::string variationId = state.selectedVariation ? state.selectedVariation->id : "";
    if (!choicesBuilt_ || variationId != builtFor_) {
      choicesBuilt_ = true;
      builtFor_ = variationId;
      buildChoices(state);
    }
    for (auto& [id, radio] : variationRadios_) {
      if (id == variationId) {
        radio->set_active(true);
      }
    }
    if (variationId.empty() && noVariation_ != nullptr) {
      noVariation_->set_active(true);
    }
    for (const Answer& answer : answers_) {
      auto chosen = state.selectedQuestionAnswers.find(answer.questionId);
      const std::optional<std::string> current = chosen == state.selectedQuestionAnswers.end()
                                                     ? std::nullopt
                                                     : std::optional(chosen->second);
      if (current == answer.optionId) {
        answer.radio->set_active(true);
      }
    }
    for (const GroupStepper& counter : groupSteppers_) {
      counter.count->set_text(
          std::to_string(notifier().getItemQuantity(counter.groupId, counter.ingredientId)));
    }
    if (quantityLabel_ != nullptr) {
      quantityLabel_->set_text(QuantityUtils::formatNumber(state.quantity));
    }
    if (amount_ != nullptr && std::abs(amount_->get_value() - state.quantity) > 1e-9) {
      amount_->set_value(state.quantity);
    }
    total_.set_text(CurrencyUtils::format(state.totalPriceCents()));
    add_.set_sensitive(state.canAddToCart());
    refreshing_ = false;
  }

  void submit() override {
    if (!notifier().state().canAddToCart()) {
      return;
    }
    std::vector<OrderItem> lines{notifier().buildOrderItem()};
    closeSlotConfigPanel(*this, std::any(std::move(lines)));
  }

  struct Answer {
    std::string questionId;
    std::optional<std::string> optionId;
    Gtk::RadioButton* radio;
  };
  struct GroupStepper {
    std::string groupId;
    std::string ingredientId;
    Gtk::Label* count;
  };

  ProviderContainer& container_;
  std::shared_ptr<const ProductModel> product_;
  std::set<std::string> allowed_;
  ProviderSubscriptionSet watches_;
  Gtk::Box choices_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Entry observation_;
  Gtk::Label* quantityLabel_ = nullptr;
  Gtk::SpinButton* amount_ = nullptr;
  Gtk::RadioButton* noVariation_ = nullptr;
  std::vector<std::pair<std::string, Gtk::RadioButton*>> variationRadios_;
  std::vector<Answer> answers_;
  std::vector<GroupStepper> groupSteppers_;
  bool refreshing_ = false;
  bool choicesBuilt_ = false;
  std::string builtFor_;
};

}  // namespace

Task<std::optional<std::vector<OrderItem>>> ProductDetailScreen::show(
    Gtk::Widget& context, ProviderContainer& container, ProductModel product,
    std::set<std::string> allowedVariationIds, std::optional<OrderItem> editingItem) {
  auto shared = std::make_shared<const ProductModel>(std::move(product));
  ProviderContainer* app = &container;
  SlotPanelBuilder builder = [app, shared, allowedVariationIds,
                              editingItem](Gtk::Widget&) -> Gtk::Widget* {
    return Gtk::make_managed<ProductDetailPanel>(*app, shared, allowedVariationIds, editingItem);
  };
  return showSlotConfigPanel<std::vector<OrderItem>>(context, container, std::move(builder));
}

}  // namespace pdv
