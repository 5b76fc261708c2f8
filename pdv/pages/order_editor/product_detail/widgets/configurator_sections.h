#pragma once
// The sections of the product configurator: variation, flavour count,
// questions, complements, the add-on search, the composition group cards,
// the recipe ingredients and the observation, and the bottom bar the
// product and divider configurators share. Each section is a plain view
// built from values and callbacks; the configurator rebuilds it after every
// change of its state.

#include <gtkmm.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/enums.h"
#include "core/models/catalog/complement_model.h"
#include "core/models/catalog/composition.h"
#include "core/models/catalog/composition_grouped.h"
#include "core/models/catalog/divider_model.h"
#include "core/models/catalog/product_model.h"
#include "core/models/catalog/product_question.h"
#include "pdv/editor/modality.h"

namespace pdv {

// The frame of the product and divider configurators: the header over a
// scrolling body (16 px margins) and the bottom bar, in the side panel's
// scaffold.
Gtk::Widget* configuratorFrame(Gtk::Widget& header, Gtk::Widget& body, Gtk::Widget& bar);

// A section's header box: a semi-bold title over a subtitle, and an optional
// widget (a badge, an icon) at the right.
Gtk::Box* configuratorSectionHeader(const std::string& title, const std::string& subtitle,
                                    Gtk::Widget* trailing = nullptr);

struct VariationChoice {
  const ProductVariation* variation = nullptr;
  std::string name;
  std::int64_t priceCents = 0;
  std::optional<ModalityTag> tag;
};

// "Escolha uma opção": pills up to four variations, cards with prices from
// five on; nothing without one.
Gtk::Widget* variationSelector(const std::vector<VariationChoice>& choices,
                               const std::optional<std::string>& selectedId,
                               std::optional<std::int64_t> discountBps,
                               std::function<void(const ProductVariation&)> choose);

// "Quantos sabores?": chips 1 to `maxCount`.
Gtk::Widget* flavorCountSelector(
    const DividerModel& divider, std::int64_t maxCount, std::int64_t current,
    std::function<void(std::int64_t, std::optional<DividerModel>)> set);

// One block per active question; nothing without one.
Gtk::Widget* questionSelector(
    const std::vector<ProductQuestion>& questions,
    const std::map<std::string, std::string>& answers,
    std::function<void(const std::string&, std::optional<std::string>)> answer);

struct ComplementSelectorInputs {
  std::vector<ComplementModel> complements;
  std::optional<std::int64_t> limit;
  std::function<std::int64_t(const std::string&)> quantity;
  std::int64_t chosenTotal = 0;
  std::function<void(const ComplementModel&)> increment;
  std::function<void(const std::string&)> decrement;
};
// "Complementos" with unique rows (a check box) and counted rows (− n +).
Gtk::Widget* complementSelector(const ComplementSelectorInputs& inputs);

// The search field over the add-on sections; it keeps its own text.
class AddonSearchField : public Gtk::Box {
 public:
  AddonSearchField(const std::string& hint, std::function<void(const std::string&)> onChange);
  Gtk::Entry& entry() { return entry_; }
  Gtk::Button& clearButton() { return clear_; }

 private:
  Gtk::Entry entry_;
  Gtk::Button clear_;
  std::function<void(const std::string&)> onChange_;
};

Gtk::Widget* addonSearchEmpty(const std::string& search);

// "Observações": up to three lines, every change reported.
class ObservationInput : public Gtk::Box {
 public:
  explicit ObservationInput(std::function<void(std::optional<std::string>)> onChange);
  void setText(const std::string& text);
  std::string text() const;

 private:
  Gtk::TextView view_;
  std::function<void(std::optional<std::string>)> onChange_;
  bool setting_ = false;
};

struct CompositionGroupActions {
  std::function<std::int64_t(const std::string& groupId, const std::string& ingredientId)> quantity;
  std::function<std::int64_t(const std::string& groupId)> total;
  std::function<void(const std::string&, const CompositionGroupItem&, std::int64_t)> toggle;
  std::function<void(const std::string&, const CompositionGroupItem&, std::int64_t)> increment;
  std::function<void(const std::string&, const std::string&)> decrement;
  std::function<std::string(const CompositionGroupItem&)> name;
};
// One group card: name, rule text, badge and a row per searched item.
Gtk::Widget* compositionGroupCard(const CompositionGrouped& group,
                                  const std::vector<CompositionGroupItem>& items,
                                  const CompositionGroupActions& actions);

// "Ingredientes": a check box per recipe ingredient, ticked while kept.
Gtk::Widget* compositionRemover(const std::vector<Composition>& compositions,
                                const std::function<std::string(const Composition&)>& name,
                                const std::function<bool(const std::string&)>& isKept,
                                std::function<void(const std::string&)> toggle);

struct BottomBarInputs {
  double quantity = 1;
  std::int64_t linePriceCents = 0;
  std::int64_t unitBaseCents = 0;
  bool enabled = false;
  std::optional<std::int64_t> discountBps;
  std::string label;
  bool showQuantity = true;
  bool showPrice = true;
  UnitType unit = UnitType::un;
};

// The quantity row and the main button of the configurators.
class ProductDetailBottomBar : public Gtk::Box {
 public:
  ProductDetailBottomBar(std::function<void(double)> onQuantity, std::function<void()> onMain);
  void update(const BottomBarInputs& inputs);

  Gtk::Button& mainButton() { return main_; }
  Gtk::Button& minusButton() { return minus_; }
  Gtk::Button& plusButton() { return plus_; }
  std::string readoutText() const { return readout_.get_text(); }
  std::string mainLabel() const { return label_.get_text(); }
  // Empty while the price is hidden.
  std::string priceText() const { return price_.get_visible() ? price_.get_text() : ""; }

 private:
  std::function<void(double)> onQuantity_;
  std::function<void()> onMain_;
  BottomBarInputs inputs_;
  Gtk::Box quantityRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button minus_;
  Gtk::Label readout_;
  Gtk::SpinButton amount_;
  Gtk::Button plus_;
  Gtk::Label hint_;
  Gtk::Button main_;
  Gtk::Label label_;
  Gtk::Label strike_;
  Gtk::Label price_;
  bool updating_ = false;
};

}  // namespace pdv
