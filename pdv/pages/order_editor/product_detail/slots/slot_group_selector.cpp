/*
 * Lets the user fill the numbered places of one composition group and reports the result as
 * quantities per ingredient. A tap chooses the active place, and a pick, clear or fill goes
 * through commit, which stores the new arrangement, hands its quantities to the replace_ callback
 * and queues a redraw. Inputs coming back through setInputs keep the arrangement if their
 * quantities agree with it, and otherwise have it reconciled. Drawing reads slots_, active_,
 * lastPicked_ and inputs_ and builds all child widgets again, so state has to be changed before a
 * render is requested. The free functions supply the colours and cairo outlines.
 */
#include "pdv/pages/order_editor/product_detail/slots/slot_group_selector.h"

#include <algorithm>

#include "core/theme/app_palette.h"
#include "pdv/pages/order_editor/shared/after_frame.h"
#include "pdv/pages/order_editor/shared/editor_style.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/tap_area.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/status_badge.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr Argb kActiveSlotBorder = 0xFFFBBF24;
constexpr int kCupMaxWidth = 260;

// Colour channels as cairo takes them, from 0 to 1.
struct SlotRgba {
  double r, g, b, a;
};

// The top byte of argb is ignored; opacity comes only from the alpha argument. For example
// 0xFFFBBF24 gives 251/255, 191/255 and 36/255, about 0.98, 0.75 and 0.14, at alpha 1.
SlotRgba slotRgbaOf(Argb argb, double alpha = 1) {
  return {((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
          alpha};
}

// Text that GDK cannot parse as a colour becomes an opaque light grey, so drawing still goes on.
SlotRgba slotRgbaOf(const std::string& css) {
  Gdk::RGBA parsed;
  if (!parsed.set(css)) {
    return {0.9, 0.9, 0.9, 1};
  }
  return {parsed.get_red(), parsed.get_green(), parsed.get_blue(), parsed.get_alpha()};
}

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, const SlotRgba& c) {
  cr->set_source_rgba(c.r, c.g, c.b, c.a);
}

// Each cubic control point lies two thirds of the way from an end to the quadratic control point.
// From (0,12) with control (0,0) to (12,0), they are (0,4) and (4,0). The path needs a current
// point first, because the curve starts there.
void quadTo(const Cairo::RefPtr<Cairo::Context>& cr, double cx, double cy, double x, double y) {
  // A quadratic curve as the cubic cairo draws.
  double x0 = 0;
  double y0 = 0;
  cr->get_current_point(x0, y0);
  cr->curve_to(x0 + 2.0 / 3.0 * (cx - x0), y0 + 2.0 / 3.0 * (cy - y0), x + 2.0 / 3.0 * (cx - x),
               y + 2.0 / 3.0 * (cy - y), x, y);
}

// The four arcs run clockwise from the top right, and cairo joins them with straight sides. The
// new sub-path stops a line being drawn from an earlier point. Keep r within half of the shorter
// side, or the corners overlap.
void roundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double w, double h,
                 double r) {
  cr->begin_new_sub_path();
  cr->arc(x + w - r, y + r, r, -G_PI / 2, 0);
  cr->arc(x + w - r, y + h - r, r, 0, G_PI / 2);
  cr->arc(x + r, y + h - r, r, G_PI / 2, G_PI);
  cr->arc(x + r, y + r, r, G_PI, 3 * G_PI / 2);
  cr->close_path();
}

// The light theme is used when reading the theme mode throws a std::exception, so a failed
// provider does not stop the drawing.
bool slotDarkTheme(ProviderContainer& container) {
  try {
    return brightnessOf(container.read(themeModeProvider)) == Brightness::dark;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The top corners take a fixed 12 pixels while the lower curves scale with the box. At 200 × 100
// the sides are straight down to y = 45, then bend to a flat bottom between x = 40 and x = 160.
// Closing the path draws the left side.
void appendHullPath(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
  cr->move_to(0, 12);
  quadTo(cr, 0, 0, 12, 0);
  cr->line_to(w - 12, 0);
  quadTo(cr, w, 0, w, 12);
  cr->line_to(w, 0.45 * h);
  quadTo(cr, 0.97 * w, h, 0.8 * w, h);
  cr->line_to(0.2 * w, h);
  quadTo(cr, 0.03 * w, h, 0, 0.45 * h);
  cr->close_path();
}

// The walls lean inwards to 15% and 85% of the width, ending 12 pixels above the bottom where the
// rounded corners begin. At 200 × 100 the right wall runs from (200,0) to (170,88), and the bottom
// spans x = 40 to 160.
void appendCupPath(const Cairo::RefPtr<Cairo::Context>& cr, double w, double h) {
  cr->move_to(0, 0);
  cr->line_to(w, 0);
  cr->line_to(0.85 * w, h - 12);
  quadTo(cr, 0.84 * w, h, 0.8 * w, h);
  cr->line_to(0.2 * w, h);
  quadTo(cr, 0.16 * w, h, 0.15 * w, h - 12);
  cr->close_path();
}

// The arrangement is built from the quantities alone, as there are no earlier places to keep.
// rebuildFrom only queues a render, so render is also called directly to have the content there at
// once.
SlotGroupSelector::SlotGroupSelector(ProviderContainer& container, SlotGroupInputs inputs,
                                     Replace replace, ItemName name)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      inputs_(std::move(inputs)),
      replace_(std::move(replace)),
      name_(std::move(name)) {
  set_name("slots-" + inputs_.group.id);
  pack_start(content_, Gtk::PACK_SHRINK);
  rebuildFrom({});
  render();
}

void SlotGroupSelector::setInputs(SlotGroupInputs inputs) {
  // Compared before inputs_ is overwritten, against the number of places now held. A changed count
  // is treated like another group: the old places and the last pick are dropped.
  const bool sameGroup = inputs.group.id == inputs_.group.id &&
                         static_cast<std::size_t>(slotCount(inputs.group)) == slots_.size();
  inputs_ = std::move(inputs);
  if (!sameGroup) {
    lastPicked_.reset();
    rebuildFrom({});
    return;
  }
  // Quantities do not say which place holds what. When they already match, as when a commit comes
  // back from the configurator, rebuilding could move items or the active place, so only names,
  // prices and options are redrawn.
  if (sameSlotQuantities(inputs_.quantities, quantitiesFromSlots(slots_))) {
    scheduleRender();
    return;
  }
  rebuildFrom(slots_);
}

// Fits the places to inputs_.quantities, with the previous arrangement and the sorted item order
// as guides. The active place is then chosen again: an empty one, or none when all are filled.
void SlotGroupSelector::rebuildFrom(const SlotArrangement& previous) {
  std::vector<std::string> order;
  for (const CompositionGroupItem& item : sortSlotItems(inputs_.group.items)) {
    order.push_back(item.ingredientId);
  }
  slots_ = reconcileSlots(previous, inputs_.quantities, slotCount(inputs_.group), order);
  const int empty = nextEmptyIndex(slots_);
  active_ = empty >= 0 ? std::optional(empty) : std::nullopt;
  const SlotQuantities held = quantitiesFromSlots(slots_);
  if (!sameSlotQuantities(held, inputs_.quantities)) {
    // More units than places: the configurator keeps what the places hold.
    const std::string groupId = inputs_.group.id;
    // Handed over later because this can run inside the constructor or setInputs, while the
    // configurator is still in its own update. The guard ties the callback to this selector's
    // lifetime, and a selector that is neither mapped nor in a parent reports nothing.
    afterFrame(alive_.guard(), [this, groupId] {
      if (get_mapped() || get_parent() != nullptr) {
        replace_(groupId, quantitiesFromSlots(slots_));
      }
    });
  }
  scheduleRender();
}

// Without an active index, the selection moves on to an empty place, or to none when full. Without
// lastPicked the earlier pick is kept, so clearing or filling does not forget it.
void SlotGroupSelector::commit(SlotArrangement next, std::optional<int> active,
                               std::optional<std::string> lastPicked) {
  slots_ = std::move(next);
  if (active) {
    active_ = active;
  } else {
    const int empty = nextEmptyIndex(slots_);
    active_ = empty >= 0 ? std::optional(empty) : std::nullopt;
  }
  if (lastPicked) {
    lastPicked_ = std::move(lastPicked);
  }
  // Called after slots_ is updated: if the configurator answers at once through setInputs, the
  // quantities match and the arrangement stays as the user made it.
  replace_(inputs_.group.id, quantitiesFromSlots(slots_));
  scheduleRender();
}

// Moves the selection only; contents and quantities stay unchanged. A tap on another place
// activates it, a second tap on a filled one passes to an empty place or to none, and a second tap
// on an empty one changes nothing. Indexes outside the places are ignored.
void SlotGroupSelector::tapSlot(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) {
    return;
  }
  if (active_ != index) {
    active_ = index;
  } else if (slots_[static_cast<std::size_t>(index)]) {
    const int empty = nextEmptyIndex(slots_);
    active_ = empty >= 0 ? std::optional(empty) : std::nullopt;
  }
  scheduleRender();
}

// Puts the item in the active place, replacing what is there, and then moves on to an empty place.
// Nothing happens without an active place or when canPlace refuses the item.
void SlotGroupSelector::pick(const CompositionGroupItem& item) {
  if (!active_ || !canPlace(slots_, *active_, item)) {
    return;
  }
  SlotArrangement next = slots_;
  next[static_cast<std::size_t>(*active_)] = item.ingredientId;
  commit(std::move(next), std::nullopt, item.ingredientId);
}

// The cleared place becomes the active one, so the next pick goes into it and not into some other
// gap.
void SlotGroupSelector::clear(int index) {
  commit(clearSlot(slots_, index), index);
}

// Searches the offered options, not the whole group, so an ingredient that is no longer offered
// gives null. The pointer refers into inputs_ and is valid only until the next setInputs.
const CompositionGroupItem* SlotGroupSelector::optionFor(const std::string& ingredientId) const {
  for (const CompositionGroupItem& item : inputs_.options) {
    if (item.ingredientId == ingredientId) {
      return &item;
    }
  }
  return nullptr;
}

Gtk::Widget* SlotGroupSelector::slotTile(int index, bool cup) {
  const SlotPlace& place = slots_[static_cast<std::size_t>(index)];
  const bool active = active_ == index;
  const CompositionGroupItem* item = nullptr;
  if (place) {
    // Looked up in the group's items and not in the offered options, so a placed item missing from
    // the options still shows its name and price.
    for (const CompositionGroupItem& candidate : inputs_.group.items) {
      if (candidate.ingredientId == *place) {
        item = &candidate;
        break;
      }
    }
  }
  auto* tile = Gtk::make_managed<Gtk::EventBox>();
  // With no window of its own, the tile paints over its parent's drawing, and the hull or cup
  // shows around the rounded corners and through translucent fills.
  tile->set_visible_window(false);
  tile->set_name("slot-" + std::to_string(index));
  tile->set_size_request(-1, cup ? 44 : 60);
  tile->set_tooltip_text("Espa\u00E7o " + std::to_string(index + 1));
  if (auto accessible = tile->get_accessible()) {
    accessible->set_name("Espa\u00E7o " + std::to_string(index + 1));
    accessible->set_role(Atk::ROLE_PUSH_BUTTON);
  }
  const bool dark = slotDarkTheme(container_);
  // Only an item that was found can count as free. A placed id missing from the group gets the
  // accent tint, the id itself as its name and the label for price 0.
  const bool free = item != nullptr && item->priceCents == 0;
  const ThemeData theme = dark ? AppTheme::dark() : AppTheme::light();
  SlotRgba fill = slotRgbaOf(theme.surface);
  if (place) {
    fill = free ? slotRgbaOf(AppPalette::success, dark ? 0.28 : 0.18)
                : slotRgbaOf(AppPalette::accent, dark ? 0.35 : 0.2);
  }
  const SlotRgba border = active ? slotRgbaOf(kActiveSlotBorder) : slotRgbaOf(theme.outline);
  // Connected before the default handler and returning false, so the background is painted first
  // and the children are drawn on top.
  tile->signal_draw().connect(
      [tile, fill, border, active](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = tile->get_allocated_width();
        const double h = tile->get_allocated_height();
        const double line = active ? 3 : 1.5;
        // A stroke lies half on each side of its path. Moving the path in by half the line, 1.5
        // for the active width of 3, keeps the whole border inside the tile.
        roundedRect(cr, line / 2, line / 2, w - line, h - line, 10);
        setSource(cr, fill);
        cr->fill_preserve();
        setSource(cr, border);
        cr->set_line_width(line);
        cr->stroke();
        return false;
      },
      false);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->set_margin_start(8);
  // A filled place leaves more room at the end for the clear button laid over that corner.
  texts->set_margin_end(place ? 24 : 8);
  if (!place) {
    auto* label = editorLabel(active ? "Toque para escolher" : std::to_string(index + 1),
                              {"body-small", active ? "bold" : "pdv-muted"});
    label->set_xalign(0.5);
    label->set_lines(2);
    label->set_line_wrap(true);
    label->set_justify(Gtk::JUSTIFY_CENTER);
    texts->pack_start(*label, Gtk::PACK_SHRINK);
  } else {
    auto* name = editorLabel(item != nullptr ? name_(*item) : *place, {"body-small", "bold"});
    name->set_xalign(0.5);
    name->set_line_wrap(true);
    name->set_lines(cup ? 2 : 4);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    name->set_justify(Gtk::JUSTIFY_CENTER);
    texts->pack_start(*name, Gtk::PACK_SHRINK);
    if (!cup) {
      auto* price =
          editorLabel(slotPriceLabel(item != nullptr ? item->priceCents : 0), {"body-small"});
      price->set_xalign(0.5);
      texts->pack_start(*price, Gtk::PACK_SHRINK);
    }
  }
  overlay->add(*texts);
  if (place) {
    auto* close = editorIconButton("window-close-symbolic", "Tirar deste espa\u00E7o", 12);
    close->set_halign(Gtk::ALIGN_END);
    close->set_valign(Gtk::ALIGN_START);
    close->set_name("slot-clear-" + std::to_string(index));
    close->signal_clicked().connect([this, index] { clear(index); });
    overlay->add_overlay(*close);
  }
  tile->add(*overlay);
  tile->add_events(Gdk::BUTTON_RELEASE_MASK);
  tile->signal_button_release_event().connect([this, index](GdkEventButton* event) {
    if (event->button == 1) {
      tapSlot(index);
    }
    return true;
  });
  // A button for the keyboard too, selected while it is the place being
  // filled.
  makeTapFocusable(*tile, [this, index] { tapSlot(index); }, 10);
  setAccessibleSelected(*tile, active);
  return tile;
}

// Builds a tile for each place and, for a boat or cup, wraps them in a painted frame. A missing or
// different shape gives the plain grid.
Gtk::Widget* SlotGroupSelector::placesView() {
  const std::string shape = inputs_.group.slotShape.value_or("");
  const bool cup = shape == "cup";
  const int n = static_cast<int>(slots_.size());
  Gtk::Widget* places = nullptr;
  if (cup) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    // Packed from the last index to the first, so place 0 lands at the bottom and the cup fills
    // upwards.
    for (int i = n - 1; i >= 0; --i) {
      column->pack_start(*slotTile(i, true), Gtk::PACK_SHRINK);
    }
    places = column;
  } else {
    const SlotRowsLayout layout = slotRowsLayout(n);
    auto* grid = Gtk::make_managed<Gtk::Grid>();
    grid->set_row_spacing(8);
    grid->set_column_spacing(8);
    grid->set_column_homogeneous(true);
    for (int i = 0; i < n; ++i) {
      // Places run row by row; with 3 columns, index 4 goes to column 1 of row 1. The minimum of 1
      // prevents a division by zero if the layout has no columns.
      grid->attach(*slotTile(i, false), i % std::max(layout.columns, 1),
                   i / std::max(layout.columns, 1));
    }
    // Blank cells keep every place as wide as the others.
    for (int i = n; i < layout.rows * layout.columns; ++i) {
      // Five places in 2 rows of 3 leave index 5, at column 2 of row 1, to be blanked. With no
      // columns the loop's limit is 0, so this unguarded division is not reached.
      grid->attach(*Gtk::make_managed<Gtk::Label>(""), i % layout.columns, i / layout.columns);
    }
    places = grid;
  }
  if (shape != "boat" && !cup) {
    return places;
  }
  // The tinted hull or cup behind the places.
  auto* frame = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  frame->set_name(cup ? "slot-cup" : "slot-boat");
  frame->set_app_paintable(true);
  const bool dark = slotDarkTheme(container_);
  const ThemeData theme = dark ? AppTheme::dark() : AppTheme::light();
  const SlotRgba base = slotRgbaOf(theme.surfaceContainerHigh);
  const SlotRgba tint = slotRgbaOf(AppPalette::accent, dark ? 0.22 : 0.12);
  frame->signal_draw().connect(
      [frame, base, tint, cup](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double w = frame->get_allocated_width();
        const double h = frame->get_allocated_height();
        if (cup) {
          appendCupPath(cr, w, h);
        } else {
          appendHullPath(cr, w, h);
        }
        setSource(cr, base);
        // The path is kept so that the translucent accent can be laid over the same outline.
        cr->fill_preserve();
        setSource(cr, tint);
        cr->fill();
        return false;
      },
      false);
  frame->pack_start(*places, Gtk::PACK_EXPAND_WIDGET);
  if (cup) {
    frame->set_halign(Gtk::ALIGN_CENTER);
    frame->set_size_request(kCupMaxWidth, -1);
    // Integer arithmetic gives 4680 / 100 = 46 pixels on each side, leaving 168 of the 260. The
    // walls come in by 39 pixels at that width, so the tiles stay between them.
    places->set_margin_start(kCupMaxWidth * 18 / 100);
    places->set_margin_end(kCupMaxWidth * 18 / 100);
    places->set_margin_top(16);
    places->set_margin_bottom(16);
  } else {
    places->set_margin_start(16);
    places->set_margin_end(16);
    places->set_margin_top(8);
    // The bottom margin is the largest because the hull curves inwards there.
    places->set_margin_bottom(32);
  }
  return frame;
}

void SlotGroupSelector::scheduleRender() {
  // Taps come from the widgets being replaced: they are rebuilt after the
  // handler has returned.
  if (renderQueued_) {
    // Several changes before the queued callback runs share one render, which reads the state as
    // it is by then.
    return;
  }
  renderQueued_ = true;
  afterFrame(alive_.guard(), [this] {
    // Reset before rendering, so that a request made during the render is queued and not lost.
    renderQueued_ = false;
    render();
  });
}

void SlotGroupSelector::render() {
  // Everything is made again: the keyboard stays on the same place or option.
  const std::optional<FocusMark> focused = markFocus(content_);
  discardChildren(content_);
  // This pointed at one of the discarded children; it stays null unless the button is made again
  // below, so fillButton does not return a stale widget.
  fill_ = nullptr;
  const std::int64_t n = static_cast<std::int64_t>(slots_.size());
  // A negative index means no place is empty. The badge then shows the count, such as 4/4 for four
  // places, and until then marks the group as required.
  const bool full = nextEmptyIndex(slots_) < 0;
  Gtk::Widget* badge =
      full ? static_cast<Gtk::Widget*>(Gtk::make_managed<StatusBadge>(
                 std::to_string(n) + "/" + std::to_string(n), StatusBadgeVariant::success))
           : Gtk::make_managed<StatusBadge>("obrigat\u00F3rio", StatusBadgeVariant::error);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*editorLabel(inputs_.group.name, {"title-small", "pdv-semibold"}),
                     Gtk::PACK_SHRINK);
  titles->pack_start(*editorLabel(slotHeaderText(slots_), {"body-small", "pdv-muted"}),
                     Gtk::PACK_SHRINK);
  header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  badge->set_valign(Gtk::ALIGN_CENTER);
  header->pack_end(*badge, Gtk::PACK_SHRINK);
  content_.pack_start(*header, Gtk::PACK_SHRINK);
  content_.pack_start(*placesView(), Gtk::PACK_SHRINK);

  // The button needs an earlier pick that is still among the offered options and that
  // slotFillOffered accepts for the current places.
  if (lastPicked_) {
    if (const CompositionGroupItem* item = optionFor(*lastPicked_);
        item != nullptr && slotFillOffered(slots_, *item)) {
      fill_ = Gtk::make_managed<Gtk::Button>();
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      auto* icon = Gtk::make_managed<Gtk::Image>();
      icon->set_from_icon_name("color-fill-symbolic", Gtk::ICON_SIZE_BUTTON);
      row->pack_start(*icon, Gtk::PACK_SHRINK);
      row->pack_start(*editorLabel("Encher os vazios com " + name_(*item), {"pdv-slot-pick"}),
                      Gtk::PACK_SHRINK);
      fill_->add(*row);
      fill_->set_relief(Gtk::RELIEF_NONE);
      fill_->set_halign(Gtk::ALIGN_START);
      fill_->set_name("slot-fill");
      // The click handler keeps its own copy, because item points into inputs_, which setInputs
      // may replace before or during the click.
      const CompositionGroupItem copy = *item;
      // The item's maximum quantity is passed along as the limit for the fill. As no active place
      // is given, commit selects a place that is still empty, if there is one.
      fill_->signal_clicked().connect(
          [this, copy] { commit(fillEmptyWith(slots_, copy.ingredientId, copy.maxQuantity)); });
      content_.pack_start(*fill_, Gtk::PACK_SHRINK);
    }
  }

  auto* options = Gtk::make_managed<Gtk::Grid>();
  options->set_row_spacing(4);
  options->set_column_spacing(4);
  options->set_column_homogeneous(true);
  options->set_name("slot-options");
  // What the active place holds, used to mark its option as chosen. Indexing is in range because
  // tapSlot checks its index and rebuildFrom chooses the active place again whenever the number of
  // places changes.
  const std::optional<std::string> activeIngredient =
      active_ ? slots_[static_cast<std::size_t>(*active_)] : std::nullopt;
  int position = 0;
  for (const CompositionGroupItem& item : inputs_.options) {
    auto* tile = Gtk::make_managed<Gtk::Button>();
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* name = editorLabel(name_(item), {"body-small", "bold"});
    name->set_lines(2);
    name->set_line_wrap(true);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    texts->pack_start(*name, Gtk::PACK_SHRINK);
    texts->pack_start(*editorLabel(slotPriceLabel(item.priceCents), {"body-small", "pdv-muted"}),
                      Gtk::PACK_SHRINK);
    tile->add(*texts);
    tile->set_size_request(-1, 52);
    tile->get_style_context()->add_class("pdv-config-row");
    if (activeIngredient && *activeIngredient == item.ingredientId) {
      tile->get_style_context()->add_class("chosen");
    }
    // Asks the same question as pick, for the same place, so an option that would be refused there
    // is greyed out.
    tile->set_sensitive(!active_ || canPlace(slots_, *active_, item));
    const CompositionGroupItem copy = item;
    tile->signal_clicked().connect([this, copy] { pick(copy); });
    tile->set_name("slot-option-" + item.ingredientId);
    // Three options to a row: position 4 goes to column 1 of row 1.
    options->attach(*tile, position % 3, position / 3);
    ++position;
  }
  content_.pack_start(*options, Gtk::PACK_SHRINK);
  content_.show_all();
  // The replacement widgets have to exist and be shown before one of them can take the focus back.
  if (focused) {
    restoreFocus(content_, *focused);
  }
}

}  // namespace pdv
