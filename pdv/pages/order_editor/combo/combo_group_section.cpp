/*
 * Draws one combo group, and the chooser between alternative paths, from values handed in, and
 * turns clicks into calls on the given callbacks. A click does not change the counts by itself:
 * the owner changes its own state and passes new positions to update(), which stores them and runs
 * render() to fill the header and list boxes again. The section keeps the search text, the
 * unfolded flag and the last positions, the latter to tell a newly placed unit from a refresh.
 * Folding is worked out on demand from the inputs and that flag.
 */
#include "pdv/pages/order_editor/combo/combo_group_section.h"

#include <cmath>

#include "core/utils/currency_utils.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/widgets/images/cached_product_image.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr int kComboThumbSize = 40;

// The round mark of a choice row, drawn in the row's text colour.
class ComboRadioMark : public DrawnArea {
 public:
  explicit ComboRadioMark(bool on) : on_(on) {
    set_size_request(20, 20);
    set_valign(Gtk::ALIGN_CENTER);
  }
  bool on() const { return on_; }

 protected:
  // The ring reaches 9 px from the centre (radius 8 plus half of the 2 px line), which fits the 20
  // px the constructor asks for. Unchosen, it is drawn at half opacity.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const Gdk::RGBA colour = get_style_context()->get_color(get_state_flags());
    const double cx = get_allocated_width() / 2.0;
    const double cy = get_allocated_height() / 2.0;
    cr->set_source_rgba(colour.get_red(), colour.get_green(), colour.get_blue(), on_ ? 1.0 : 0.5);
    cr->set_line_width(2);
    cr->arc(cx, cy, 8, 0, 2 * M_PI);
    cr->stroke();
    if (on_) {
      cr->arc(cx, cy, 4.5, 0, 2 * M_PI);
      cr->fill();
    }
    return true;
  }

 private:
  bool on_;
};

// Takes the first image marked primary, else the first in the list. If the image taken has an
// empty url the answer is nullopt, even when a later image has one.
std::optional<std::string> comboThumbUrl(const ProductModel& product) {
  const ProductImage* chosen = nullptr;
  for (const ProductImage& image : product.images) {
    if (image.isPrimary) {
      chosen = &image;
      break;
    }
  }
  if (chosen == nullptr && !product.images.empty()) {
    chosen = &product.images.front();
  }
  if (chosen == nullptr || chosen->url.empty()) {
    return std::nullopt;
  }
  return chosen->url;
}

Gtk::Widget* comboEmptyThumb() {
  auto* box = Gtk::make_managed<Gtk::Box>();
  box->set_size_request(kComboThumbSize, kComboThumbSize);
  return box;
}

}  // namespace

// previous_ starts as a copy of the first positions, so units present on opening do not count as
// newly placed and do not run the collapse action. The copy reads inputs_, not the moved-from
// parameter, and so relies on inputs_ being declared before previous_.
ComboGroupSection::ComboGroupSection(ProviderContainer& container, ComboGroupSectionInputs inputs,
                                     ComboGroupSectionActions actions)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      inputs_(std::move(inputs)),
      actions_(std::move(actions)),
      previous_(inputs_.positions),
      searchField_("Buscar op\u00E7\u00F5es...", [this](const std::string& text) {
        // reopen() and foldAfterFrame() clear search_ before they empty the entry, so a report of
        // that change finds equal text here and starts no extra render().
        if (search_ != text) {
          search_ = text;
          render();
        }
      }) {
  set_name("combo-section-" + inputs_.group.id);
  pack_start(header_, Gtk::PACK_SHRINK);
  hint_.set_text("Toque no nome para completar");
  hint_.set_xalign(0);
  hint_.get_style_context()->add_class("body-small");
  hint_.get_style_context()->add_class("pdv-muted");
  // Without this, the show_all() below and the one the owner runs on its body would bring back a
  // hint that render() has hidden.
  hint_.set_no_show_all(true);
  pack_start(hint_, Gtk::PACK_SHRINK);
  searchField_.set_name("combo-search-" + inputs_.group.id);
  searchField_.set_no_show_all(true);
  // show_all() passes over a no-show-all widget together with its children, so the entry inside
  // has to be shown by hand.
  searchField_.entry().show();
  pack_start(searchField_, Gtk::PACK_SHRINK);
  pack_start(list_, Gtk::PACK_SHRINK);
  show_all();
  render();
}

// Compares positions index by index. From [A, empty] to [A, B], index 1 counts as placed; a unit
// that keeps its place and product but changes in other ways does not. The fold is requested
// before render(), so that the same call draws the group folded.
void ComboGroupSection::update(ComboGroupSectionInputs inputs, ComboGroupSectionActions actions) {
  inputs_ = std::move(inputs);
  actions_ = std::move(actions);
  bool placed = false;
  for (std::size_t i = 0; i < inputs_.positions.size(); ++i) {
    const auto& now = inputs_.positions[i];
    if (!now) {
      continue;
    }
    if (i >= previous_.size() || !previous_[i] || previous_[i]->product.id != now->product.id) {
      placed = true;
    }
  }
  previous_ = inputs_.positions;
  // An update that repeats the same units leaves a reopened group open; without the placed test
  // any refresh of a full group would fold it under the user's hands.
  if (placed && comboCollapses(inputs_.group, inputs_.options.size(), held())) {
    foldAfterFrame();
  }
  render();
}

bool ComboGroupSection::single() const {
  return comboGroupMax(inputs_.group) == 1;
}

std::int64_t ComboGroupSection::held() const {
  return comboFilledCount(inputs_.positions);
}

// Three conditions together: the options have arrived, comboCollapses() agrees for the current
// count, and the user has not unfolded the group. reopened_ outlasts ordinary updates;
// foldAfterFrame() is what clears it.
bool ComboGroupSection::folded() const {
  return !inputs_.loading && comboCollapses(inputs_.group, inputs_.options.size(), held()) &&
         !reopened_;
}

void ComboGroupSection::reopen() {
  reopened_ = true;
  search_.clear();
  searchField_.entry().set_text("");
  render();
}

// Clears the flag at once but draws nothing: both callers run render() next, which then shows the
// summary. The collapse action waits until after the frame, so that an owner that scrolls measures
// the folded layout. It is looked up when it runs, so an update() in between supplies the newer
// one.
void ComboGroupSection::foldAfterFrame() {
  reopened_ = false;
  search_.clear();
  searchField_.entry().set_text("");
  afterFrame(alive_.guard(), [this] {
    if (actions_.collapse) {
      actions_.collapse();
    }
  });
}

// Tapping the option already chosen places nothing new, so update() would not fold the group
// again; this does it for a reopened group with a minimum above 0. refold is worked out before the
// action because the action may bring new inputs.
void ComboGroupSection::pick(const ComboOption& option, bool selected) {
  const bool refold = selected && comboGroupMin(inputs_.group) > 0 && reopened_;
  if (actions_.pickSingle) {
    actions_.pickSingle(option);
  }
  if (refold) {
    foldAfterFrame();
    render();
  }
}

// Looks the option up by id in the current inputs; an unknown id does nothing. In a group of more
// than one, a simple option is added in one go with the number comboFillCount() gives, while any
// other option is configured one unit at a time.
void ComboGroupSection::tapOption(const std::string& productId) {
  const std::vector<OrderItem> units = comboUnits(inputs_.positions);
  for (const ComboOption& option : inputs_.options) {
    if (option.product.id != productId) {
      continue;
    }
    const bool simple = option.simpleChoice.has_value();
    // Counted the same way as in optionRow(), so that a tap treats as chosen exactly what the row
    // shows as chosen.
    const std::int64_t count =
        simple ? comboUnitsOf(units, productId)
               : std::count_if(units.begin(), units.end(),
                               [&](const auto& u) { return comboUnitIs(u, productId); });
    if (single()) {
      if (simple) {
        pick(option, count > 0);
      } else if (actions_.configure) {
        actions_.configure(option);
      }
      return;
    }
    if (simple) {
      const std::int64_t fill = comboFillCount(inputs_.group, held());
      if (fill >= 1 && actions_.addSimple) {
        actions_.addSimple(option, fill);
      }
    } else if (comboCanAdd(inputs_.group, held()) && actions_.configure) {
      actions_.configure(option);
    }
    return;
  }
}

// Rebuilds the header and the list from scratch but only toggles the hint and the search field.
// The field must survive because render() runs from its own text callback; rebuilding it would
// lose the cursor while the user types.
void ComboGroupSection::render() {
  discardChildren(header_);
  header_.pack_start(*header(), Gtk::PACK_SHRINK);
  header_.show_all();
  discardChildren(list_);
  // Counts all options, not the matches, so the field does not vanish when a search narrows the
  // list.
  const bool many = inputs_.options.size() >= kComboSearchThreshold;
  const bool isFolded = folded();
  const bool open = !inputs_.loading && !isFolded;
  hint_.set_visible(open && !single() &&
                    std::any_of(inputs_.options.begin(), inputs_.options.end(),
                                [](const ComboOption& o) { return o.simpleChoice.has_value(); }) &&
                    comboFillHint(inputs_.group, held()));
  searchField_.set_visible(open && many);
  if (inputs_.loading) {
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    bar->pulse();
    list_.pack_start(*bar, Gtk::PACK_SHRINK);
  } else if (isFolded) {
    list_.pack_start(*collapsedSummary(), Gtk::PACK_SHRINK);
  } else {
    std::vector<const ComboOption*> visible;
    for (const ComboOption& option : inputs_.options) {
      if (comboOptionMatches(option.product, search_)) {
        visible.push_back(&option);
      }
    }
    if (many && visible.empty()) {
      list_.pack_start(*editorLabel("Nenhuma op\u00E7\u00E3o encontrada", {"pdv-muted"}),
                       Gtk::PACK_SHRINK);
    }
    for (const ComboOption* option : visible) {
      list_.pack_start(*optionRow(*option), Gtk::PACK_SHRINK);
    }
    // Units whose product is no longer offered.
    for (std::size_t i = 0; i < inputs_.positions.size(); ++i) {
      // Not filtered by the search, so that such a unit can still be seen and removed whatever is
      // typed.
      const auto& unit = inputs_.positions[i];
      if (!unit ||
          std::any_of(inputs_.options.begin(), inputs_.options.end(),
                      [&](const ComboOption& o) { return comboUnitIs(*unit, o.product.id); })) {
        continue;
      }
      std::function<void()> edit;
      if (inputs_.editableUnavailable.contains(unit->product.id) && actions_.editUnit) {
        edit = [this, i] { actions_.editUnit(i); };
      }
      list_.pack_start(*unitTile(i, std::move(edit), "Indispon\u00EDvel"), Gtk::PACK_SHRINK);
    }
  }
  list_.show_all();
}

Gtk::Widget* ComboGroupSection::header() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* name = editorLabel(inputs_.group.name, {"title-small", "bold"});
  name->set_line_wrap(true);
  line->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
  auto* count = editorLabel(comboGroupCountText(inputs_.group, held()), {"pdv-combo-count"});
  count->set_name("combo-count-" + inputs_.group.id);
  // With a minimum of 0 the count is complete from the start; with a minimum of 2 it turns
  // complete at the second unit and stays so above it.
  if (held() >= comboGroupMin(inputs_.group)) {
    count->get_style_context()->add_class("complete");
  }
  line->pack_end(*count, Gtk::PACK_SHRINK);
  column->pack_start(*line, Gtk::PACK_SHRINK);
  column->pack_start(*editorLabel(comboGroupRuleText(inputs_.group), {"body-small", "pdv-muted"}),
                     Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* ComboGroupSection::collapsedSummary() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->get_style_context()->add_class("pdv-combo-summary");
  const std::vector<OrderItem> units = comboUnits(inputs_.positions);
  auto* text = editorLabel(comboCollapsedSummary(units), {"body-medium"});
  // GTK honours the limit of two lines only for a label that both wraps and ellipsizes, so the
  // three calls belong together.
  text->set_line_wrap(true);
  text->set_lines(2);
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  auto* change = Gtk::make_managed<Gtk::Button>("alterar");
  change->set_relief(Gtk::RELIEF_NONE);
  change->set_name("combo-reopen-" + inputs_.group.id);
  change->set_valign(Gtk::ALIGN_CENTER);
  change->signal_clicked().connect([this] { reopen(); });
  row->pack_end(*change, Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* ComboGroupSection::thumb(const ProductModel& product) {
  const std::optional<std::string> url = comboThumbUrl(product);
  if (!url) {
    return nullptr;
  }
  auto* image = Gtk::make_managed<CachedProductImage>(
      container_, *url, kComboThumbSize, kComboThumbSize, [] { return comboEmptyThumb(); });
  image->set_size_request(kComboThumbSize, kComboThumbSize);
  image->set_valign(Gtk::ALIGN_CENTER);
  image->get_style_context()->add_class("pdv-combo-thumb");
  return image;
}

Gtk::Widget* ComboGroupSection::optionName(const ComboOption& option, std::int64_t count) {
  auto* part = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (Gtk::Widget* picture = thumb(option.product)) {
    part->pack_start(*picture, Gtk::PACK_SHRINK);
  }
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* name = editorLabel(option.product.name, {"body-medium"});
  name->set_line_wrap(true);
  name->set_lines(2);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  if (count > 0) {
    name->get_style_context()->add_class("pdv-semibold");
  }
  texts->pack_start(*name, Gtk::PACK_SHRINK);
  const std::int64_t extra = comboOptionExtraCents(inputs_.group, option.product);
  if (extra > 0) {
    texts->pack_start(*editorLabel("+" + CurrencyUtils::format(extra), {"pdv-combo-extra"}),
                      Gtk::PACK_SHRINK);
  }
  part->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  return part;
}

// In a group of one the whole row is a button ending in a radio mark. Otherwise the row is a plain
// box, since it holds three separate buttons: name, minus and plus.
Gtk::Widget* ComboGroupSection::optionRow(const ComboOption& option) {
  const std::string& productId = option.product.id;
  const std::string key = inputs_.group.id + "-" + productId;
  const bool simple = option.simpleChoice.has_value();
  const std::vector<OrderItem> units = comboUnits(inputs_.positions);
  const std::int64_t count =
      simple ? comboUnitsOf(units, productId)
             : std::count_if(units.begin(), units.end(),
                             [&](const OrderItem& u) { return comboUnitIs(u, productId); });
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  if (single()) {
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("combo-option-" + key);
    row->set_relief(Gtk::RELIEF_NONE);
    row->get_style_context()->add_class("pdv-config-row");
    if (count > 0) {
      row->get_style_context()->add_class("chosen");
    }
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->pack_start(*optionName(option, count), Gtk::PACK_EXPAND_WIDGET);
    content->pack_end(*Gtk::make_managed<ComboRadioMark>(count > 0), Gtk::PACK_SHRINK);
    row->add(*content);
    // productId is a reference, but capturing it by value copies the string, so the handler
    // survives the replacement of inputs_ and looks the option up afresh.
    row->signal_clicked().connect([this, productId] { tapOption(productId); });
    block->pack_start(*row, Gtk::PACK_SHRINK);
  } else {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    row->set_name("combo-option-" + key);
    row->get_style_context()->add_class("pdv-config-row");
    if (count > 0) {
      row->get_style_context()->add_class("chosen");
    }
    auto* name = Gtk::make_managed<Gtk::Button>();
    name->set_relief(Gtk::RELIEF_NONE);
    name->set_name("combo-name-" + key);
    name->add(*optionName(option, count));
    name->signal_clicked().connect([this, productId] { tapOption(productId); });
    row->pack_start(*name, Gtk::PACK_EXPAND_WIDGET);
    const std::string product = option.product.name;
    auto* minus = editorIconButton("list-remove-symbolic", "Tirar " + product, 16);
    minus->set_name("combo-minus-" + key);
    minus->set_sensitive(count > 0);
    minus->set_valign(Gtk::ALIGN_CENTER);
    // The two counter buttons hand the whole option to the owner, so they carry a copy; a
    // reference would dangle once update() replaced the options.
    const ComboOption copy = option;
    minus->signal_clicked().connect([this, copy] {
      if (actions_.decrement) {
        actions_.decrement(copy);
      }
    });
    auto* qty = editorLabel(std::to_string(count), {"body-medium", "bold"});
    qty->set_name("combo-qty-" + key);
    qty->set_width_chars(2);
    qty->set_xalign(0.5);
    auto* plus = editorIconButton("list-add-symbolic", "Somar " + product, 16);
    plus->set_name("combo-add-" + key);
    const bool room = comboCanAdd(inputs_.group, held());
    plus->set_sensitive(room);
    plus->set_valign(Gtk::ALIGN_CENTER);
    plus->signal_clicked().connect([this, copy] {
      if (!comboCanAdd(inputs_.group, held())) {
        return;
      }
      if (copy.simpleChoice) {
        if (actions_.addSimple) {
          actions_.addSimple(copy, 1);
        }
      } else if (actions_.configure) {
        actions_.configure(copy);
      }
    });
    row->pack_end(*plus, Gtk::PACK_SHRINK);
    row->pack_end(*qty, Gtk::PACK_SHRINK);
    row->pack_end(*minus, Gtk::PACK_SHRINK);
    block->pack_start(*row, Gtk::PACK_SHRINK);
  }
  for (std::size_t i = 0; i < inputs_.positions.size(); ++i) {
    const auto& unit = inputs_.positions[i];
    // Units of a simple option are told by the counter alone unless they have a note; options that
    // need configuring get a tile per unit. i is the position in the group, not the rank among
    // tiles: with [A, empty, B], B's tile reports 2.
    if (!unit || !comboUnitIs(*unit, productId) || (simple && !comboUnitHasNote(*unit))) {
      continue;
    }
    std::function<void()> edit;
    if (actions_.editUnit) {
      edit = [this, i] { actions_.editUnit(i); };
    }
    block->pack_start(*unitTile(i, std::move(edit), std::nullopt), Gtk::PACK_SHRINK);
  }
  return block;
}

// positions[index] must hold a unit, as it is dereferenced unchecked; both callers, render() and
// optionRow(), test that first.
Gtk::Widget* ComboGroupSection::unitTile(std::size_t index, std::function<void()> edit,
                                         std::optional<std::string> status) {
  const OrderItem& unit = *inputs_.positions[index];
  // The remove callback reads actions_ at the click, so it uses the actions of the latest
  // update(), but it keeps the index it was built with.
  auto* tile =
      Gtk::make_managed<OrderSlotTile>(static_cast<int>(index), unit,
                                       OrderSlotTileActions{.pick = [] {},
                                                            .edit = std::move(edit),
                                                            .remove =
                                                                [this, index] {
                                                                  if (actions_.removeUnit) {
                                                                    actions_.removeUnit(index);
                                                                  }
                                                                }},
                                       std::move(status));
  tile->set_name("combo-" + inputs_.group.id + "-unit-" + std::to_string(index) + "-" +
                 unit.product.id);
  tile->set_margin_start(16);
  return tile;
}

Gtk::Widget* comboAlternativesSection(const ComboAlternativesInputs& inputs) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*editorLabel("Escolha um caminho", {"title-small", "bold"}), Gtk::PACK_SHRINK);
  column->pack_start(
      *editorLabel(inputs.required ? "Obrigat\u00F3rio" : "Opcional", {"body-small", "pdv-muted"}),
      Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  focusControlsOnly(*chips);
  chips->set_column_spacing(8);
  chips->set_row_spacing(8);
  chips->set_homogeneous(false);
  chips->set_max_children_per_line(4);
  auto isPicked = [&](const std::string& id) {
    return std::find(inputs.picked.begin(), inputs.picked.end(), id) != inputs.picked.end();
  };
  for (const ComboItem& alternative : inputs.alternatives) {
    auto* chip = Gtk::make_managed<Gtk::Button>();
    chip->set_name("combo-path-" + alternative.id);
    chip->get_style_context()->add_class("pdv-path-chip");
    const bool chosen = isPicked(alternative.id);
    if (chosen) {
      chip->get_style_context()->add_class("chosen");
    }
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*editorLabel(alternative.name, {"body-medium", "pdv-semibold"}),
                      Gtk::PACK_SHRINK);
    const auto extra = inputs.pathExtraCents.find(alternative.id);
    if (extra != inputs.pathExtraCents.end() && extra->second > 0) {
      texts->pack_start(*editorLabel(comboPathChipPrice(extra->second), {"pdv-combo-extra"}),
                        Gtk::PACK_SHRINK);
    }
    chip->add(*texts);
    // Announced as one of a group of mutually exclusive buttons, with its state.
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(chip->gobj()));
    atk_object_set_role(accessible, ATK_ROLE_RADIO_BUTTON);
    atk_object_notify_state_change(accessible, ATK_STATE_CHECKED, chosen);
    // The click comes after this function has returned and the caller's inputs may be gone, so the
    // handler owns copies of the path and of the callback.
    const ComboItem copy = alternative;
    auto select = inputs.select;
    chip->signal_clicked().connect([select, copy] {
      if (select) {
        select(copy);
      }
    });
    chips->add(*chip);
  }
  column->pack_start(*chips, Gtk::PACK_SHRINK);
  // More than one picked path is possible input, not an error: the block warns, and the loop below
  // still draws the sections of all picked paths.
  if (inputs.picked.size() >= 2) {
    auto* warning = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    warning->get_style_context()->add_class("pdv-combo-warning");
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name("dialog-warning-symbolic", Gtk::ICON_SIZE_BUTTON);
    warning->pack_start(*icon, Gtk::PACK_SHRINK);
    warning->pack_start(*editorLabel("Escolha s\u00F3 um caminho", {"body-medium"}),
                        Gtk::PACK_SHRINK);
    column->pack_start(*warning, Gtk::PACK_SHRINK);
  }
  // Follows the order of the alternatives, not of picked, so sections sit in chip order. section
  // is called here and not stored, which lets a caller's callback refer to its own locals.
  for (const ComboItem& alternative : inputs.alternatives) {
    if (isPicked(alternative.id) && inputs.section) {
      if (Gtk::Widget* section = inputs.section(alternative)) {
        section->set_margin_top(8);
        column->pack_start(*section, Gtk::PACK_SHRINK);
      }
    }
  }
  return column;
}

}  // namespace pdv
