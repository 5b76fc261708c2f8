/*
 * Turns a product's variations, questions, complements, group items and ingredients into GTK rows
 * that show a choice and report taps. The section functions read the state passed in, build
 * managed widgets and give each row a closure holding copies of the ids or models it reports; they
 * change no choice themselves. Those closures also hold the state as it was at build time, so a
 * section must be built again after a change. Several section functions return nullptr when there
 * is nothing to offer, which the caller must check before packing. The search field, the
 * observation box and the bottom bar keep their widgets as members instead, and the last two raise
 * a flag while code writes to them so that the write is not reported as an edit.
 */
#include "pdv/pages/order_editor/product_detail/widgets/configurator_sections.h"

#include <cmath>

#include "core/utils/complement_quantity.h"
#include "core/utils/currency_utils.h"
#include "core/utils/money.h"
#include "core/utils/quantity_utils.h"
#include "pdv/compose/configurator_rules.h"
#include "pdv/compose/product_detail_choices.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "pdv/pages/order_editor/shared/slot_config_panel.h"
#include "pdv/pages/order_editor/widgets/modality_tag_chip.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/status_badge.h"

namespace pdv {

namespace {

void sectionAddClass(Gtk::Widget& widget, const char* cssClass) {
  widget.get_style_context()->add_class(cssClass);
}

// Zero is the one amount shown as a word: 0 gives "Grátis", while 250 goes through
// CurrencyUtils::format.
std::string sectionMoneyOrFree(std::int64_t cents) {
  return cents == 0 ? "Gr\u00E1tis" : CurrencyUtils::format(cents);
}

// The label starts empty because its text is set as markup. The text has to be escaped first: an
// ingredient name holding "&" or an angle bracket would otherwise break the markup and the label
// would not show it.
Gtk::Label* sectionStruckLabel(const std::string& text, const char* cssClass) {
  auto* label = editorLabel("", {cssClass});
  label->set_markup("<s>" + Glib::Markup::escape_text(text) + "</s>");
  return label;
}

// A tappable row: a flat button holding `content`, tinted while chosen.
Gtk::Button* configuratorRow(Gtk::Widget& content, bool chosen, bool enabled,
                             std::function<void()> tap) {
  auto* row = Gtk::make_managed<Gtk::Button>();
  row->set_relief(Gtk::RELIEF_NONE);
  row->add(content);
  sectionAddClass(*row, "pdv-config-row");
  if (chosen) {
    sectionAddClass(*row, "chosen");
  }
  // An insensitive button makes everything inside it insensitive too, so a choice mark in
  // `content` is disabled along with its row.
  row->set_sensitive(enabled);
  row->signal_clicked().connect(std::move(tap));
  return row;
}

// A size is one choice among the product's: read by its name as the
// operator reads it, selected while chosen.
void readAsOneChoice(Gtk::Button& row, const ProductVariation& variation, const std::string& name,
                     bool chosen) {
  row.set_name("variation-" + variation.id);
  // To GTK the row is a plain button, so the radio role and the checked state must be given by
  // hand. The checked state is set once, from `chosen`, and is right only until the choice
  // changes.
  setAccessibleRole(row, ATK_ROLE_RADIO_BUTTON);
  setAccessibleName(row, name);
  setAccessibleChecked(row, chosen);
}

// Name (bold when chosen) over a price line.
Gtk::Box* sectionNamePrice(const std::string& name, const std::string& price, bool chosen) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = editorLabel(name, {"body-medium"});
  if (chosen) {
    sectionAddClass(*title, "bold");
  }
  // A long name wraps onto more lines instead of widening the row; the frame's scroller never
  // scrolls sideways, so extra width would push the whole panel wider.
  title->set_line_wrap(true);
  box->pack_start(*title, Gtk::PACK_SHRINK);
  box->pack_start(*editorLabel(price, {"body-small", "pdv-muted"}), Gtk::PACK_SHRINK);
  box->set_hexpand(true);
  return box;
}

// A check or radio mark that reports a click; its state is the caller's.
Gtk::Widget* sectionChoiceMark(bool radio, bool active, bool enabled, std::function<void()> tap) {
  // `mark` carries the state and the click, `shown` is what the caller packs. They differ only for
  // a radio, which needs a box to hold its hidden sibling.
  Gtk::ToggleButton* mark = nullptr;
  Gtk::Widget* shown = nullptr;
  if (radio) {
    // A radio alone in its group cannot be off: a hidden sibling takes the
    // group's choice while this one is not chosen.
    Gtk::RadioButton::Group group;
    // Both buttons are built from the same group object and so exclude each other. GTK turns on
    // the first radio of a group, which means `button` starts active and `off` inactive.
    auto* button = Gtk::make_managed<Gtk::RadioButton>(group);
    auto* off = Gtk::make_managed<Gtk::RadioButton>(group);
    // Keeps a later show_all on the panel from revealing the sibling.
    off->set_no_show_all(true);
    // With `active` false this turns the sibling on, and the group then turns `button` off. With
    // `active` true the sibling is already off and nothing changes.
    off->set_active(!active);
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    box->pack_start(*button, Gtk::PACK_SHRINK);
    box->pack_start(*off, Gtk::PACK_SHRINK);
    mark = button;
    shown = box;
  } else {
    mark = Gtk::make_managed<Gtk::CheckButton>();
    shown = mark;
  }
  // Must come before the click handler is connected: set_active on a toggle emits clicked when the
  // state changes, so connecting first would report a tap nobody made while the section is being
  // built.
  mark->set_active(active);
  mark->set_sensitive(enabled);
  // Keyboard focus skips the mark and stops at the row around it, so one choice is not two stops
  // for the Tab key.
  mark->set_can_focus(false);
  shown->set_valign(Gtk::ALIGN_CENTER);
  mark->signal_clicked().connect(std::move(tap));
  return shown;
}

// Plain pointers to managed widgets: the box owns both buttons once they are packed, and the box
// itself belongs to whichever container the caller packs it into.
struct SectionCountStepper {
  Gtk::Box* box;
  Gtk::Button* minus;
  Gtk::Button* plus;
};

// The count is fixed text. A tap only runs the callback, and the new number and button states
// appear when the caller builds the row again. The two enabled flags carry the limits, since this
// function knows none.
SectionCountStepper sectionCountStepper(std::int64_t count, bool minusEnabled, bool plusEnabled,
                                        std::function<void()> minus, std::function<void()> plus) {
  SectionCountStepper s{Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2), nullptr,
                        nullptr};
  s.minus = editorIconButton("list-remove-symbolic", "Menos", 16);
  s.minus->set_sensitive(minusEnabled);
  s.minus->signal_clicked().connect(std::move(minus));
  auto* value = editorLabel(std::to_string(count), {"bold"});
  // A minimum width keeps the plus button in place under the pointer when the count goes from 9 to
  // 10.
  value->set_size_request(32, -1);
  value->set_xalign(0.5);
  s.plus = editorIconButton("list-add-symbolic", "Mais", 16);
  s.plus->set_sensitive(plusEnabled);
  s.plus->signal_clicked().connect(std::move(plus));
  s.box->pack_start(*s.minus, Gtk::PACK_SHRINK);
  s.box->pack_start(*value, Gtk::PACK_SHRINK);
  s.box->pack_start(*s.plus, Gtk::PACK_SHRINK);
  s.box->set_valign(Gtk::ALIGN_CENTER);
  return s;
}

// An event box draws no padding of its own: the row's content keeps clear
// of its edge.
void sectionPadRow(Gtk::Widget& content) {
  content.set_margin_start(12);
  content.set_margin_end(8);
  content.set_margin_top(6);
  content.set_margin_bottom(6);
}

// A row whose own buttons take the taps: tinted while chosen.
Gtk::EventBox* sectionStepperRow(Gtk::Widget& content, bool chosen) {
  // An event box rather than a button, so a tap beside the minus and plus buttons does nothing.
  auto* row = Gtk::make_managed<Gtk::EventBox>();
  sectionPadRow(content);
  row->add(content);
  sectionAddClass(*row, "pdv-config-row");
  if (chosen) {
    sectionAddClass(*row, "chosen");
  }
  return row;
}

Gtk::Box* sectionColumn(int spacing) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, spacing);
  return column;
}

}  // namespace

Gtk::Widget* configuratorFrame(Gtk::Widget& header, Gtk::Widget& body, Gtk::Widget& bar) {
  // The margins sit on the body, not on the scroller, so they scroll with the content and the
  // scroll bar stays at the panel's edge.
  body.set_margin_start(16);
  body.set_margin_end(16);
  body.set_margin_top(16);
  body.set_margin_bottom(16);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Vertical scrolling only: with the horizontal policy at never, the scroller asks for the full
  // minimum width of the body.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(body);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  // Packed outside the scroller, so the bar stays in view however long the body is.
  column->pack_start(bar, Gtk::PACK_SHRINK);
  return Gtk::make_managed<SlotConfigScaffold>(header, *column);
}

Gtk::Box* configuratorSectionHeader(const std::string& title, const std::string& subtitle,
                                    Gtk::Widget* trailing) {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*editorLabel(title, {"title-small", "pdv-semibold"}), Gtk::PACK_SHRINK);
  // An empty subtitle adds no label, which would otherwise leave a blank line under the title.
  if (!subtitle.empty()) {
    texts->pack_start(*editorLabel(subtitle, {"body-small", "pdv-muted"}), Gtk::PACK_SHRINK);
  }
  header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  if (trailing != nullptr) {
    trailing->set_valign(Gtk::ALIGN_CENTER);
    header->pack_end(*trailing, Gtk::PACK_SHRINK);
  }
  sectionAddClass(*header, "pdv-config-header");
  return header;
}

// Every choice must carry a non-null variation, as it is dereferenced unchecked. The pointers need
// to stay valid only during this call, because the handlers keep their own copies. An empty
// selectedId, or one that matches no choice, leaves all rows unselected.
Gtk::Widget* variationSelector(const std::vector<VariationChoice>& choices,
                               const std::optional<std::string>& selectedId,
                               std::optional<std::int64_t> discountBps,
                               std::function<void(const ProductVariation&)> choose) {
  if (choices.empty()) {
    return nullptr;
  }
  auto* column = sectionColumn(8);
  column->set_name("variation-selector");
  column->pack_start(*editorLabel("Escolha uma op\u00E7\u00E3o", {"title-small", "pdv-semibold"}),
                     Gtk::PACK_SHRINK);
  // A missing, zero or negative discount counts as none, so the cards then show a single plain
  // price.
  const bool discounted = discountBps && *discountBps >= 1;
  // Four choices still make pills, five make cards. Pills have no room for a price, so the
  // discount matters only to the cards.
  if (choices.size() <= 4) {
    auto* pills = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    // Equal widths for all pills; the names are ellipsized below so that one long name cannot
    // claim more than its share.
    pills->set_homogeneous(true);
    sectionAddClass(*pills, "pdv-pill-row");
    // A pill shows no tag of its own. Only the selected variation's tag is kept, and it appears as
    // one chip under the pills; with no selection, or a selected variation without a tag, there is
    // no chip.
    std::optional<ModalityTag> selectedTag;
    for (const VariationChoice& choice : choices) {
      const bool selected = selectedId && *selectedId == choice.variation->id;
      auto* name = editorLabel(choice.name, {"body-medium"});
      name->set_xalign(0.5);
      name->set_ellipsize(Pango::ELLIPSIZE_END);
      // The handler outlives this call, while the variation belongs to the caller, so it is
      // captured by value.
      const ProductVariation copy = *choice.variation;
      auto* pill = configuratorRow(*name, selected, true, [choose, copy] { choose(copy); });
      sectionAddClass(*pill, "pdv-pill");
      // Assistive tools get the full name here even when the visible label is cut short.
      readAsOneChoice(*pill, *choice.variation, choice.name, selected);
      pills->pack_start(*pill, Gtk::PACK_EXPAND_WIDGET);
      if (selected) {
        selectedTag = choice.tag;
      }
    }
    column->pack_start(*pills, Gtk::PACK_SHRINK);
    if (selectedTag) {
      auto* chip = Gtk::make_managed<ModalityTagChip>(*selectedTag);
      chip->set_halign(Gtk::ALIGN_START);
      column->pack_start(*chip, Gtk::PACK_SHRINK);
    }
    return column;
  }
  for (const VariationChoice& choice : choices) {
    const bool selected = selectedId && *selectedId == choice.variation->id;
    auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*editorLabel(choice.name, {"body-medium", "bold"}), Gtk::PACK_SHRINK);
    auto* prices = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    if (discounted) {
      prices->pack_start(*sectionStruckLabel(CurrencyUtils::format(choice.priceCents), "pdv-muted"),
                         Gtk::PACK_SHRINK);
      prices->pack_start(
          *editorLabel(CurrencyUtils::format(applyDiscountBps(choice.priceCents, *discountBps)),
                       {"pdv-price-discounted"}),
          Gtk::PACK_SHRINK);
    } else {
      prices->pack_start(*editorLabel(CurrencyUtils::format(choice.priceCents), {"pdv-price"}),
                         Gtk::PACK_SHRINK);
    }
    texts->pack_start(*prices, Gtk::PACK_SHRINK);
    if (choice.tag) {
      auto* chip = Gtk::make_managed<ModalityTagChip>(*choice.tag);
      chip->set_halign(Gtk::ALIGN_START);
      texts->pack_start(*chip, Gtk::PACK_SHRINK);
    }
    card->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // The mark and the row around it get the same action, so a tap on either one chooses the card.
    const ProductVariation copy = *choice.variation;
    card->pack_end(*sectionChoiceMark(true, selected, true, [choose, copy] { choose(copy); }),
                   Gtk::PACK_SHRINK);
    auto* row = configuratorRow(*card, selected, true, [choose, copy] { choose(copy); });
    sectionAddClass(*row, "pdv-variation-card");
    readAsOneChoice(*row, *choice.variation, choice.name, selected);
    column->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return column;
}

// With a maximum of one there is nothing to choose, so no section is built. Otherwise a tap
// reports the new count, with the divider attached only when the product is really divided.
Gtk::Widget* flavorCountSelector(
    const DividerModel& divider, std::int64_t maxCount, std::int64_t current,
    std::function<void(std::int64_t, std::optional<DividerModel>)> set) {
  if (maxCount <= 1) {
    return nullptr;
  }
  auto* column = sectionColumn(8);
  column->set_name("flavor-count-selector");
  column->pack_start(*editorLabel("Quantos sabores?", {"title-small", "pdv-semibold"}),
                     Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<Gtk::FlowBox>();
  chips->set_selection_mode(Gtk::SELECTION_NONE);
  // A FlowBox wraps each chip in a child that can take focus itself, which would add a second stop
  // beside the button inside it.
  focusControlsOnly(*chips);
  chips->set_row_spacing(8);
  chips->set_column_spacing(8);
  // Eight chips at most share a line, so a ninth starts the next one; a narrow panel may wrap
  // sooner.
  chips->set_max_children_per_line(8);
  for (std::int64_t k = 1; k <= maxCount; ++k) {
    auto* chip = Gtk::make_managed<Gtk::Button>(flavourChipLabel(k));
    sectionAddClass(*chip, "pdv-category-chip");
    if (k == current) {
      sectionAddClass(*chip, "selected");
    }
    // Tapping the current count does nothing. With current 1, tapping 3 calls set(3, divider);
    // with current 3, tapping 1 calls set(1, nullopt), which drops the divider. The divider is
    // captured by value because the caller's reference need not last until the tap.
    chip->signal_clicked().connect([set, divider, k, current] {
      if (k == current) {
        return;
      }
      set(k, k >= 2 ? std::optional(divider) : std::nullopt);
    });
    chips->add(*chip);
  }
  column->pack_start(*chips, Gtk::PACK_SHRINK);
  return column;
}

Gtk::Widget* questionSelector(
    const std::vector<ProductQuestion>& questions,
    const std::map<std::string, std::string>& answers,
    std::function<void(const std::string&, std::optional<std::string>)> answer) {
  auto* column = sectionColumn(24);
  column->set_name("question-selector");
  // The list may hold nothing but inactive questions, so being non-empty is not enough to decide
  // whether there is a section to show.
  bool any = false;
  for (const ProductQuestion& question : questions) {
    if (!question.isActive) {
      continue;
    }
    any = true;
    auto* block = sectionColumn(8);
    // Only required questions carry a badge; a null trailing widget leaves the header's right side
    // empty.
    Gtk::Widget* badge = question.required ? Gtk::make_managed<StatusBadge>(
                                                 "obrigat\u00F3rio", StatusBadgeVariant::error)
                                           : nullptr;
    block->pack_start(*configuratorSectionHeader(question.name, "1 op\u00E7\u00E3o", badge),
                      Gtk::PACK_SHRINK);
    auto* options = sectionColumn(4);
    // A question not yet answered has no entry in the map, and then none of its options is chosen.
    const auto current = answers.find(question.id);
    for (const ProductQuestionOption& option : question.options) {
      if (!option.isActive) {
        continue;
      }
      const bool chosen = current != answers.end() && current->second == option.id;
      const std::string questionId = question.id;
      const std::string optionId = option.id;
      const bool required = question.required;
      // Tapping the chosen option of an optional question clears the answer: with "a" chosen it
      // reports nullopt. For a required question the same tap reports "a" again, so an answer can
      // be changed but not removed. A radio that is already on still emits clicked, so the mark
      // behaves like the row here.
      auto tap = [answer, questionId, optionId, chosen, required] {
        answer(questionId, chosen && !required ? std::nullopt : std::optional(optionId));
      };
      auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* label = editorLabel(option.label, {"body-medium"});
      content->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
      content->pack_end(*sectionChoiceMark(true, chosen, true, tap), Gtk::PACK_SHRINK);
      options->pack_start(*configuratorRow(*content, chosen, true, tap), Gtk::PACK_SHRINK);
    }
    block->pack_start(*options, Gtk::PACK_SHRINK);
    column->pack_start(*block, Gtk::PACK_SHRINK);
  }
  return any ? column : nullptr;
}

// Quantities are asked for through the callback, while the total and the limit come as values, so
// all of them must describe the same moment. Unique complements get a check box and the others a
// stepper.
Gtk::Widget* complementSelector(const ComplementSelectorInputs& in) {
  if (in.complements.empty()) {
    return nullptr;
  }
  auto* column = sectionColumn(4);
  column->set_name("complement-selector");
  // A limit that is absent or below 1 shows no counter. With a limit of 3 and 2 chosen, the badge
  // reads "2/3".
  const bool limited = in.limit && *in.limit >= 1;
  Gtk::Widget* counter = nullptr;
  if (limited) {
    counter = Gtk::make_managed<StatusBadge>(
        std::to_string(in.chosenTotal) + "/" + std::to_string(*in.limit),
        StatusBadgeVariant::primary);
  }
  auto* header = configuratorSectionHeader("Complementos", complementSubtitle(in.limit), counter);
  header->set_margin_bottom(4);
  column->pack_start(*header, Gtk::PACK_SHRINK);
  // Worked out once for the whole list, since the limit is held against the total of all
  // complements and not against each row.
  const bool atLimit = complementsAtLimit(in.limit, in.chosenTotal);
  for (const ComplementModel& complement : in.complements) {
    const std::int64_t quantity = in.quantity(complement.id);
    const bool chosen = quantity > 0;
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->pack_start(
        *sectionNamePrice(complement.name, sectionMoneyOrFree(complement.priceCents), chosen),
        Gtk::PACK_EXPAND_WIDGET);
    const ComplementModel copy = complement;
    if (complement.isUnique) {
      // The tap decides between adding and removing by the `chosen` seen at build time. The row
      // must therefore be rebuilt after each change, or a second tap would repeat the first
      // action. `in` is a reference parameter, so capturing it by value gives the closure its own
      // callbacks.
      auto toggle = [in, copy, chosen] {
        if (chosen) {
          in.decrement(copy.id);
        } else {
          in.increment(copy);
        }
      };
      content->pack_end(*sectionChoiceMark(false, chosen, true, toggle), Gtk::PACK_SHRINK);
      auto* row = configuratorRow(*content, chosen, true, [toggle, atLimit, chosen] {
        if (chosen || !atLimit) {
          toggle();
        }
      });
      column->pack_start(*row, Gtk::PACK_SHRINK);
    } else {
      // Minus works from a quantity of 1 up. Plus stops once the limit is reached, for every
      // counted row at the same time.
      SectionCountStepper stepper = sectionCountStepper(
          quantity, quantity >= 1, !atLimit, [in, copy] { in.decrement(copy.id); },
          [in, copy] { in.increment(copy); });
      content->pack_end(*stepper.box, Gtk::PACK_SHRINK);
      column->pack_start(*sectionStepperRow(*content, chosen), Gtk::PACK_SHRINK);
    }
  }
  return column;
}

// All changes of the text, typed or cleared, pass through the entry's changed signal, which
// updates the clear icon and then reports the text. The handlers capture `this`, which holds
// because the widgets that emit the signals are members.
AddonSearchField::AddonSearchField(const std::string& hint,
                                   std::function<void(const std::string&)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0), onChange_(std::move(onChange)) {
  set_name("addon-search-field");
  entry_.set_placeholder_text(hint);
  nameFieldByHint(entry_);
  entry_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  entry_.get_style_context()->add_class("pdv-search-field");
  entry_.set_hexpand(true);
  // The button stays hidden even after show_all. It exists to hold the clear action, which the
  // icon in the entry triggers and clearButton() gives access to.
  clear_.set_no_show_all(true);
  // Emptying the entry emits changed, so the callback receives an empty string without a call
  // here.
  clear_.signal_clicked().connect([this] { entry_.set_text(""); });
  // An entry icon is not a widget and has no clicked signal of its own. Releases on the primary
  // icon, the magnifier, are ignored.
  entry_.signal_icon_release().connect(
      [this](Gtk::EntryIconPosition position, const GdkEventButton*) {
        if (position == Gtk::ENTRY_ICON_SECONDARY) {
          clear_.clicked();
        }
      });
  entry_.signal_changed().connect([this] {
    const std::string text = entry_.get_text();
    // The clear button shows only while there is text.
    if (text.empty()) {
      entry_.unset_icon(Gtk::ENTRY_ICON_SECONDARY);
    } else {
      entry_.set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
      entry_.set_icon_tooltip_text("Limpar busca", Gtk::ENTRY_ICON_SECONDARY);
    }
    onChange_(text);
  });
  pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(clear_, Gtk::PACK_SHRINK);
}

Gtk::Widget* addonSearchEmpty(const std::string& search) {
  auto* label = editorLabel(addonSearchEmptyText(search), {"body-medium", "pdv-muted"});
  label->set_xalign(0.5);
  label->set_line_wrap(true);
  label->set_margin_top(24);
  label->set_margin_bottom(24);
  label->set_name("addon-search-empty");
  return label;
}

// Every edit reports the whole text, not the difference. Text written through setText() is not
// reported.
ObservationInput::ObservationInput(std::function<void(std::optional<std::string>)> onChange)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), onChange_(std::move(onChange)) {
  set_name("observation-input");
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("accessories-text-editor-symbolic", Gtk::ICON_SIZE_BUTTON);
  pack_start(
      *configuratorSectionHeader("Observa\u00E7\u00F5es", "alguma instrucao especial?", icon),
      Gtk::PACK_SHRINK);
  // Breaks between words where possible and inside a word when it is longer than the line, so the
  // text never asks for more width.
  view_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_.set_accepts_tab(false);  // Tab moves on to the next control
  view_.set_input_hints(Gtk::INPUT_HINT_UPPERCASE_SENTENCES);
  view_.set_left_margin(8);
  view_.set_right_margin(8);
  view_.set_top_margin(8);
  view_.set_bottom_margin(8);
  view_.set_tooltip_text("Ex: Sem pimenta, bem passado...");
  // Read by the section's title above it.
  setAccessibleName(view_, "Observa\u00E7\u00F5es");
  view_.get_style_context()->add_class("pdv-observation");
  auto* frame = Gtk::make_managed<Gtk::Frame>();
  frame->add(view_);
  // Three lines of body text.
  frame->set_size_request(-1, 72);
  frame->get_style_context()->add_class("pdv-observation-frame");
  pack_start(*frame, Gtk::PACK_SHRINK);
  view_.get_buffer()->signal_changed().connect([this] {
    if (setting_) {
      return;
    }
    // An empty box is reported as nullopt, not as an empty string. The text is not trimmed, so a
    // lone space counts as an observation.
    const std::string text = view_.get_buffer()->get_text();
    onChange_(text.empty() ? std::nullopt : std::optional(text));
  });
}

// Replacing the buffer's text emits changed before set_text returns, so raising the flag around
// that one call is enough to keep it from the callback. Without it, loading a stored text would
// come back to the owner as an edit.
void ObservationInput::setText(const std::string& text) {
  setting_ = true;
  view_.get_buffer()->set_text(text);
  setting_ = false;
}

std::string ObservationInput::text() const {
  return view_.get_buffer()->get_text();
}

// The counts come from `actions` rather than from adding up `items`, because the items passed may
// be only those that match a search while the limit applies to the whole group.
Gtk::Widget* compositionGroupCard(const CompositionGrouped& group,
                                  const std::vector<CompositionGroupItem>& items,
                                  const CompositionGroupActions& actions) {
  const std::int64_t limit = ProductDetailChoices::groupLimit(group);
  const std::int64_t total = actions.total(group.id);
  auto* card = sectionColumn(4);
  card->set_name("group-card-" + group.id);
  // A required group shows the word in place of the count; the others show the total against the
  // limit, such as "1/3".
  Gtk::Widget* badge =
      group.required
          ? Gtk::make_managed<StatusBadge>("obrigat\u00F3rio", StatusBadgeVariant::error)
          : Gtk::make_managed<StatusBadge>(std::to_string(total) + "/" + std::to_string(limit),
                                           StatusBadgeVariant::primary);
  auto* header =
      configuratorSectionHeader(group.name, compositionRuleText(group.minValue, limit), badge);
  header->set_margin_bottom(4);
  card->pack_start(*header, Gtk::PACK_SHRINK);
  for (const CompositionGroupItem& item : items) {
    const std::int64_t quantity = actions.quantity(group.id, item.ingredientId);
    const bool chosen = quantity > 0;
    // Takes the group's total and limit as well as the item's own quantity and maximum, so it has
    // to be worked out again for each row.
    const bool canIncrement =
        ComplementQuantity::canIncrementOption(quantity, limit, total, item.maxQuantity);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->pack_start(
        *sectionNamePrice(actions.name(item), sectionMoneyOrFree(item.priceCents), chosen),
        Gtk::PACK_EXPAND_WIDGET);
    const std::string groupId = group.id;
    const CompositionGroupItem copy = item;
    // Each case keeps its own braces because it declares initialised locals: without them, a jump
    // to a later case would cross those declarations and not compile.
    switch (compositionRowKind(group, item)) {
      // Rows stay enabled whatever canIncrement says, so another option can be tapped while one is
      // already chosen. The toggle is given 1 as its limit instead of the group's own.
      case CompositionRowKind::single: {
        auto tap = [actions, groupId, copy] { actions.toggle(groupId, copy, 1); };
        content->pack_end(*sectionChoiceMark(true, chosen, true, tap), Gtk::PACK_SHRINK);
        card->pack_start(*configuratorRow(*content, chosen, true, tap), Gtk::PACK_SHRINK);
        break;
      }
      case CompositionRowKind::checkbox: {
        auto tap = [actions, groupId, copy, limit] { actions.toggle(groupId, copy, limit); };
        // A ticked row stays enabled when nothing more can be added; otherwise a full group could
        // not be unticked to make room.
        const bool enabled = chosen || canIncrement;
        content->pack_end(*sectionChoiceMark(false, chosen, enabled, tap), Gtk::PACK_SHRINK);
        card->pack_start(*configuratorRow(*content, chosen, enabled, tap), Gtk::PACK_SHRINK);
        break;
      }
      // The two buttons are limited separately: minus by the item's own quantity, plus by
      // canIncrement.
      case CompositionRowKind::stepper: {
        SectionCountStepper stepper = sectionCountStepper(
            quantity, quantity >= 1, canIncrement,
            [actions, groupId, copy] { actions.decrement(groupId, copy.ingredientId); },
            [actions, groupId, copy, limit] { actions.increment(groupId, copy, limit); });
        content->pack_end(*stepper.box, Gtk::PACK_SHRINK);
        card->pack_start(*sectionStepperRow(*content, chosen), Gtk::PACK_SHRINK);
        break;
      }
    }
  }
  return card;
}

// A tick means the ingredient stays, so unticking removes it. `name` and `isKept` are used only
// while building and are taken by reference; `toggle` is kept by the handlers and is taken by
// value.
Gtk::Widget* compositionRemover(const std::vector<Composition>& compositions,
                                const std::function<std::string(const Composition&)>& name,
                                const std::function<bool(const std::string&)>& isKept,
                                std::function<void(const std::string&)> toggle) {
  if (compositions.empty()) {
    return nullptr;
  }
  auto* column = sectionColumn(4);
  column->set_name("composition-remover");
  auto* header = configuratorSectionHeader("Ingredientes", "deseja remover algo?");
  header->set_margin_bottom(4);
  column->pack_start(*header, Gtk::PACK_SHRINK);
  for (const Composition& composition : compositions) {
    const bool kept = isKept(composition.ingredientId);
    const std::string id = composition.ingredientId;
    auto tap = [toggle, id] { toggle(id); };
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    Gtk::Label* label = kept ? editorLabel(name(composition), {"body-medium"})
                             : sectionStruckLabel(name(composition), "pdv-muted");
    content->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    auto* mark = sectionChoiceMark(false, kept, true, tap);
    // Of widgets packed at the end, the first lies furthest right, so the mark keeps the row's
    // edge and the badge lands to its left.
    content->pack_end(*mark, Gtk::PACK_SHRINK);
    if (!kept) {
      auto* removed = Gtk::make_managed<StatusBadge>("removido", StatusBadgeVariant::error);
      removed->set_valign(Gtk::ALIGN_CENTER);
      content->pack_end(*removed, Gtk::PACK_SHRINK);
    }
    // Never tinted as chosen: a kept ingredient is the normal state here, and the struck name and
    // the badge mark the removed ones.
    column->pack_start(*configuratorRow(*content, false, true, tap), Gtk::PACK_SHRINK);
  }
  return column;
}

// Sets up what stays the same; everything that depends on the product is filled in by update().
// Until its first call the stored inputs are the defaults, a quantity of 1 with the main button's
// action disabled.
ProductDetailBottomBar::ProductDetailBottomBar(std::function<void(double)> onQuantity,
                                               std::function<void()> onMain)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      onQuantity_(std::move(onQuantity)),
      onMain_(std::move(onMain)) {
  set_name("product-detail-bottom-bar");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_top(12);
  set_margin_bottom(16);
  quantityRow_.pack_start(*editorLabel("Quantidade", {"body-medium", "pdv-semibold"}),
                          Gtk::PACK_EXPAND_WIDGET);
  auto* stepper = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  stepper->get_style_context()->add_class("pdv-quantity-box");
  // The tuples hold pointers to the member buttons, so the loop sets up the members themselves
  // even though each tuple is copied.
  for (auto [button, icon, tip] : {std::tuple{&minus_, "list-remove-symbolic", "Menos"},
                                   std::tuple{&plus_, "list-add-symbolic", "Mais"}}) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
    button->set_image(*image);
    button->set_relief(Gtk::RELIEF_NONE);
    setIconTooltip(*button, tip);
  }
  minus_.set_name("quantity-minus");
  plus_.set_name("quantity-plus");
  // The buttons only ask for a quantity. At 3, plus calls onQuantity_(4), and the readout stays at
  // 3 until the owner answers with update().
  minus_.signal_clicked().connect([this] { onQuantity_(inputs_.quantity - 1); });
  plus_.signal_clicked().connect([this] { onQuantity_(inputs_.quantity + 1); });
  readout_.set_width_chars(6);
  readout_.get_style_context()->add_class("bold");
  // Weighed and measured units are typed, in steps of the unit's smallest part.
  amount_.set_adjustment(Gtk::Adjustment::create(1, 0.001, 9999, 0.1, 1));
  // Three decimals let the field show its lower bound of 0.001. The arrows move it by 0.1 and the
  // page keys by 1.
  amount_.set_digits(3);
  // update() alone decides whether this field is seen; without the flag, a show_all on the panel
  // would put it beside the piece readout. The hint and the struck price are guarded in the same
  // way.
  amount_.set_no_show_all(true);
  amount_.signal_value_changed().connect([this] {
    if (!updating_) {
      onQuantity_(amount_.get_value());
    }
  });
  stepper->pack_start(minus_, Gtk::PACK_SHRINK);
  stepper->pack_start(amount_, Gtk::PACK_SHRINK);
  stepper->pack_start(readout_, Gtk::PACK_SHRINK);
  stepper->pack_start(plus_, Gtk::PACK_SHRINK);
  quantityRow_.pack_end(*stepper, Gtk::PACK_SHRINK);
  pack_start(quantityRow_, Gtk::PACK_SHRINK);
  hint_.set_text("Os adicionais valem para cada unidade.");
  hint_.set_xalign(0);
  hint_.get_style_context()->add_class("body-small");
  hint_.get_style_context()->add_class("pdv-muted");
  hint_.set_no_show_all(true);
  pack_start(hint_, Gtk::PACK_SHRINK);

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  label_.set_hexpand(true);
  label_.set_xalign(0.5);
  content->pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  strike_.set_no_show_all(true);
  strike_.set_opacity(0.6);
  // Packed from the right edge inwards: the price to pay comes last and the struck price stands
  // just before it.
  content->pack_end(price_, Gtk::PACK_SHRINK);
  content->pack_end(strike_, Gtk::PACK_SHRINK);
  main_.add(*content);
  main_.set_name("product-detail-add");
  main_.get_style_context()->add_class("pdv-configurator-main");
  main_.set_margin_top(16);
  main_.signal_clicked().connect([this] {
    // Checked besides the button's sensitivity, because a clicked() call made through mainButton()
    // emits the signal even on an insensitive button.
    if (inputs_.enabled) {
      onMain_();
    }
  });
  pack_start(main_, Gtk::PACK_SHRINK);
}

// The one way new state enters the bar. The inputs are stored before any widget changes, since the
// button handlers read them, and `updating_` covers the whole refresh so that setting the amount
// is not sent back through onQuantity_.
void ProductDetailBottomBar::update(const BottomBarInputs& in) {
  updating_ = true;
  inputs_ = in;
  const bool perPiece = in.unit == UnitType::un;
  quantityRow_.set_visible(in.showQuantity);
  // Follows the visibility both ways: a hidden row must not be brought back by show_all, and a
  // shown one must let show_all reach its children.
  quantityRow_.set_no_show_all(!in.showQuantity);
  minus_.set_visible(perPiece);
  plus_.set_visible(perPiece);
  // Pieces go no lower than 1, so minus is off at that quantity.
  minus_.set_sensitive(in.quantity > 1);
  readout_.set_visible(perPiece);
  readout_.set_text(QuantityUtils::formatTyped(in.unit, in.quantity));
  amount_.set_visible(!perPiece);
  // Writes the field only when the value really differs. A typed 0.35 goes to the owner and
  // returns here as 0.35; rewriting it would disturb the text still being typed. The tolerance
  // allows for rounding in doubles.
  if (!perPiece && std::abs(amount_.get_value() - in.quantity) > 1e-9) {
    amount_.set_value(in.quantity);
  }
  // With a single piece, "for each unit" says nothing new, and for typed amounts there is no piece
  // to speak of.
  hint_.set_visible(in.showQuantity && perPiece && in.quantity > 1);
  label_.set_text(in.label);
  price_.set_visible(in.showPrice);
  // A hidden price also rules out the struck one, so the two cannot disagree.
  const bool discounted = in.showPrice && in.discountBps && *in.discountBps >= 1;
  if (discounted) {
    strike_.set_markup("<s>" + Glib::Markup::escape_text(CurrencyUtils::format(in.linePriceCents)) +
                       "</s>");
    price_.set_text(CurrencyUtils::format(discountedLinePriceCents(
        in.linePriceCents, in.unitBaseCents, in.quantity, *in.discountBps)));
    price_.get_style_context()->add_class("pdv-button-discount");
  } else {
    price_.set_text(CurrencyUtils::format(in.linePriceCents));
    // The label lives on between updates, so the class from an earlier discount has to be taken
    // off again.
    price_.get_style_context()->remove_class("pdv-button-discount");
  }
  strike_.set_visible(discounted);
  main_.set_sensitive(in.enabled);
  updating_ = false;
}

}  // namespace pdv
