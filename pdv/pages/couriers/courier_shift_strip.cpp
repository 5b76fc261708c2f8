/*
 * Shows the couriers on shift as a band that redraws itself from the board's providers, with a
 * line beneath it offering the next suggested route. Both widgets follow one pattern: a
 * subscription set calls refresh() on a change, which either hides the widget or refills it from
 * the current state. The strip also refills after a resize that changes how many chips fit. Clicks
 * lead out of the band: a courier's chip to the conference of that shift, the summary controls to
 * a sheet of every courier, and the suggestion to route assembly, where the selection is started
 * before the dispatch sheet opens.
 */
#include "pdv/pages/couriers/courier_shift_strip.h"

#include "core/models/order/order_model.h"
#include "core/providers/repository_providers.h"
#include "pdv/board/route_selection.h"
#include "pdv/board/route_suggestion_hint.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_screen_texts.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/couriers/courier_conference_sheet.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/pages/couriers/dispatch_route_sheet.h"
#include "pdv/pages/couriers/route_assembly_bar.h"
#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

constexpr const char* kScooter = "🛵 ";

// The route of a courier on a route, when the board knows it.
const CourierRoute* shiftRouteOn(const CourierShiftView& shift, const CourierRoutesById& routes) {
  // The state is tested before the id, so a shift that still carries a routeId without being
  // onRoute gets null and shows no progress.
  if (shift.state != CourierShiftState::onRoute || !shift.routeId) {
    return nullptr;
  }
  return routes.find(*shift.routeId);
}

// Which layout a width gives: the narrow line, or the chips per row.
int stripLayoutKey(int width) {
  // Asking for 1000 couriers makes the key depend on the width alone, not on how many are on
  // shift. Widths with equal keys share a layout and need no rebuild; -1 covers every width under
  // 600, where a single line replaces the chips.
  return width < 600 ? -1 : static_cast<int>(courierChipLayout(1000, width).chips);
}

void openConference(Gtk::Widget& context, ProviderContainer& container,
                    const CourierShiftView& shift) {
  CourierConferenceSheet::show(context, container, shift.courierName, shift.shiftId).detach();
}

Gtk::Button* stripFlatButton(Gtk::Widget& content) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->add(content);
  button->set_relief(Gtk::RELIEF_NONE);
  return button;
}

}  // namespace

// --- suggestion line ---------------------------------------------------------------

RouteSuggestionLine::RouteSuggestionLine(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("route-suggestion-hint");
  text_.set_xalign(0);
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.get_style_context()->add_class("body-medium");
  pack_start(*boardIcon("dialog-information-symbolic", 16), false, false);
  pack_start(text_, false, false);
  use_.set_label("Usar");
  use_.get_style_context()->add_class("pdv-text");
  use_.signal_clicked().connect([this] { use(); });
  pack_start(use_, false, false);
  // Keeps a parent's show_all() from revealing the line when there is nothing to suggest. It also
  // blocks show_all() on this box, so the children are shown one by one and refresh() afterwards
  // only toggles the box itself.
  set_no_show_all(true);
  for (Gtk::Widget* child : get_children()) {
    child->show_all();
  }
  refresh();
}

// Worked out afresh for each refresh and again on the click, because orders of the suggestion can
// be routed or change in between.
std::vector<std::string> RouteSuggestionLine::usableIds() {
  const std::optional<SuggestedRoute>& suggestion = watches_.watch(routeSuggestionHintProvider);
  if (!suggestion) {
    return {};
  }
  std::vector<std::string> routed;
  for (const auto& [id, stop] : watches_.watch(courierBoardProvider).stopsByOrderId) {
    routed.push_back(id);
  }
  // courierOrdersById() reads the stream without subscribing, so this watch is what brings a new
  // refresh when the orders change.
  watches_.watch(ordersStreamProvider);
  return dispatchableIds(suggestion->orderIds, courierOrdersById(container_), routed);
}

void RouteSuggestionLine::refresh() {
  const bool assembling = watches_.watch(routeSelectionProvider).active;
  const std::optional<SuggestedRoute> suggestion = watches_.watch(routeSuggestionHintProvider);
  const std::vector<std::string> ids = usableIds();
  const CourierShiftView* courier = nullptr;
  const CourierBoardState& board = watches_.watch(courierBoardProvider);
  if (suggestion) {
    // Only open shifts are searched, not recentShifts, so a suggestion for a courier whose shift
    // has ended finds no match and the line hides.
    for (const CourierShiftView& shift : board.shifts) {
      if (shift.courierId == suggestion->courierId) {
        courier = &shift;
        break;
      }
    }
  }
  // A suggestion needs at least two orders that can still go: if two of three have been taken, the
  // remaining one is not offered as a route.
  if (assembling || !suggestion || courier == nullptr || ids.size() < 2) {
    hide();
    return;
  }
  const CourierOrdersById orders = courierOrdersById(container_);
  std::vector<std::string> controls;
  for (const std::string& id : ids) {
    // at() throws for an unknown id, so this relies on usableIds() returning only ids present in
    // the orders map.
    controls.push_back(orders.at(id)->control);
  }
  text_.set_text(routeHintText(courier->courierName, controls, suggestion->leavesInS));
  show();
}

void RouteSuggestionLine::use() {
  const std::optional<SuggestedRoute> suggestion = container_.read(routeSuggestionHintProvider);
  const std::vector<std::string> ids = usableIds();
  // The suggestion may have shrunk since the line was drawn; the click then dismisses the hint
  // instead of starting a selection.
  if (!suggestion || ids.size() < 2) {
    container_.read(routeSuggestionHintProvider.notifier()).hide();
    return;
  }
  // The plan's distance and time only hold for the orders as suggested.
  const bool unchanged = ids == suggestion->orderIds;
  // The comparison covers order as well as content. With A, B, C suggested and C already taken,
  // ids is A, B, so both planned figures are left empty while the suggested courier is kept.
  container_.read(routeSelectionProvider.notifier())
      .start(RouteSelectionStart{
          .orderIds = ids,
          .suggestedCourierId = suggestion->courierId,
          .suggestedPlannedM = unchanged ? std::optional(suggestion->plannedM) : std::nullopt,
          .suggestedPlannedS = unchanged ? std::optional(suggestion->plannedS) : std::nullopt});
  DispatchRouteSheet::show(*this, container_, ids).detach();
}

// --- strip -----------------------------------------------------------------------------

CourierShiftStrip::CourierShiftStrip(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("courier-shift-strip");
  setWidgetStyle(*this, "box { background-color: " + argbToCss(kCourierOnRouteViolet, 10) +
                            "; padding: 8px; }");
  routeButton_ = Gtk::make_managed<MontarRotaButton>(container);
  routeButton_->set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(line_, true, true);
  row_.pack_end(*routeButton_, false, false);
  pack_start(row_, false, false);
  hint_ = Gtk::make_managed<RouteSuggestionLine>(container);
  pack_start(*hint_, false, false);
  // The strip's visibility belongs to refresh(), so a parent's show_all() must not override it.
  // Since show() does not reach children, row_ and line_ are shown here once, while the hint line
  // decides for itself.
  set_no_show_all(true);
  row_.show();
  line_.show();
  refresh();
}

void CourierShiftStrip::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  if (stripLayoutKey(allocation.get_width()) != shownWidth_) {
    // Refilling swaps child widgets, which must not happen in the middle of an allocation, so it
    // waits for the idle loop. track_obj drops the pending call if the strip is destroyed first.
    // Once refresh() has stored the new key, further allocations with that key schedule nothing.
    Glib::signal_idle().connect_once(sigc::track_obj([this] { refresh(); }, *this));
  }
}

void CourierShiftStrip::refresh() {
  // The chips take the theme's colours when built.
  watches_.watch(themeModeProvider);
  // Everything is watched before the early return, so a hidden strip still hears of the change
  // that should bring it back.
  const bool enabled = watches_.watch(courierAppEnabledProvider);
  const bool realtime = watches_.watch(courierRealtimeProvider);
  const CourierBoardState& board = watches_.watch(courierBoardProvider);
  if (!enabled || !realtime || (board.shifts.empty() && board.recentShifts.empty())) {
    hide();
    return;
  }
  // Before the first allocation there is no real width, so the narrow line is built first; an
  // allocation of 600 or more then changes the key and brings in the chips.
  const int width = std::max(get_allocated_width(), 1);
  fillLine(width);
  shownWidth_ = stripLayoutKey(width);
  show();
}

Gtk::Button* CourierShiftStrip::courierChip(const CourierShiftView& shift,
                                            const CourierRoutesById& routes) {
  const CourierRoute* route = shiftRouteOn(shift, routes);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  content->pack_start(*courierStateDot(shift.state), false, false);
  const bool muted =
      shift.state == CourierShiftState::busyElsewhere || shift.state == CourierShiftState::unknown;
  content->pack_start(
      *boardLabel(shift.courierName, {"label-medium"},
                  muted ? "color: " + boardTheme(container_).outline + ";" : std::string()),
      false, false);
  // Progress such as "2/5", delivered over total, appears only while the courier is on a route.
  if (shift.state == CourierShiftState::onRoute) {
    content->pack_start(
        *boardLabel(std::to_string(courierShiftDelivered(shift, route)) + "/" +
                        std::to_string(courierShiftTotal(shift, route)),
                    {"label-medium", "bold"}, "color: " + argbToCss(kCourierOnRouteViolet) + ";"),
        false, false);
  }
  Gtk::Button* chip = stripFlatButton(*content);
  chip->set_name("courier-chip-" + shift.shiftId);
  chip->set_tooltip_text(courierShiftLabel(shift, route));
  setWidgetStyle(*chip, "button { border-radius: 9999px; padding: 2px 10px; border: 1px solid " +
                            boardTheme(container_).outlinedBorder + "; }");
  // The handler keeps its own copy of the shift, because the reference points into a list local to
  // fillLine() that is gone by the time of a click.
  chip->signal_clicked().connect([this, shift] { openConference(*this, container_, shift); });
  return chip;
}

Gtk::Button* CourierShiftStrip::allCouriersChip(const std::string& label, const std::string& name) {
  Gtk::Button* chip = stripFlatButton(*boardLabel(label, {"label-medium"}));
  chip->set_name(name);
  setWidgetStyle(*chip, "button { border-radius: 9999px; padding: 2px 10px; border: 1px solid " +
                            boardTheme(container_).outlinedBorder + "; }");
  chip->signal_clicked().connect([this] { showAllCouriers(*this, container_); });
  return chip;
}

void CourierShiftStrip::fillLine(int width) {
  for (Gtk::Widget* child : line_.get_children()) {
    discardWidgetLater(child);
  }
  // A plain read is enough, as refresh() has already subscribed to the board.
  const CourierBoardState& board = container_.read(courierBoardProvider);
  const std::vector<CourierShiftView> open = sortCourierShifts(board.shifts);
  const std::size_t recent = board.recentShifts.size();
  if (width < 600) {
    // Route progress is passed to the narrow line only when exactly one shift is open; with
    // several there is no single route to describe.
    const CourierRoute* only =
        open.size() == 1 ? shiftRouteOn(open.front(), board.routes) : nullptr;
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    Gtk::Label* text = boardLabel(kScooter + courierStripLine(open, only, recent), {"body-medium"});
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    text->set_lines(1);
    content->pack_start(*text, true, true);
    content->pack_start(*boardIcon("pan-down-symbolic", 16), false, false);
    Gtk::Button* line = stripFlatButton(*content);
    line->set_name("courier-strip-line");
    line->signal_clicked().connect([this] { showAllCouriers(*this, container_); });
    line_.pack_start(*line, true, true);
    line_.show_all();
    return;
  }
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  // The heading is no stop for the keyboard; the chips are.
  focusControlsOnly(*flow);
  flow->set_column_spacing(8);
  flow->set_row_spacing(4);
  flow->set_max_children_per_line(64);
  flow->set_homogeneous(false);
  std::string heading = "Ninguém de turno";
  if (!open.empty()) {
    // Up to three couriers get the plain heading, since their chips tell the rest; from four on
    // the heading carries the summary.
    heading = open.size() < 4 ? std::string("De turno") : courierShiftSummary(open);
  }
  flow->add(*boardLabel(kScooter + heading, {"title-small", "bold"}));
  if (!open.empty()) {
    const CourierChipLayout layout = courierChipLayout(open.size(), width);
    for (std::size_t i = 0; i < layout.chips; ++i) {
      flow->add(*courierChip(open[i], board.routes));
    }
    if (layout.hidden > 0) {
      flow->add(*allCouriersChip("+" + std::to_string(layout.hidden), "courier-chip-more"));
    }
  }
  if (recent > 0) {
    flow->add(*allCouriersChip("Encerrados hoje (" + std::to_string(recent) + ")",
                               "courier-chip-recent"));
  }
  // Everything on one line while a row holds it; the group wraps after.
  const std::vector<Gtk::Widget*> items = flow->get_children();
  // The minimum is half the chips that fit plus two, capped by the number of items. If 8 chips
  // fit, that gives 6: ten items may wrap after six, while four items ask for four and stay
  // together.
  flow->set_min_children_per_line(static_cast<guint>(
      std::min<std::size_t>(items.size(), courierChipLayout(1000, width).chips / 2 + 2)));
  // FlowBox wraps each added widget in a flowboxchild of its own, so these items are the wrappers
  // and not the chips, and their theme padding is what gets removed.
  for (Gtk::Widget* child : items) {
    setWidgetStyle(*child, "flowboxchild { padding: 0; }");
    // A line the flow made taller than its chips (it measures its height
    // for fewer chips per line than it then lays out) leaves them their own
    // height instead of stretching them into ovals.
    child->set_valign(Gtk::ALIGN_CENTER);
  }
  line_.pack_start(*flow, true, true);
  line_.show_all();
}

std::vector<std::string> CourierShiftStrip::lineTexts() const {
  std::vector<std::string> texts;
  // The walk takes mutable widgets, hence the const_cast; this visitor only reads. It descends
  // through buttons too, so chip labels are included.
  walkWidgets(const_cast<Gtk::Box&>(line_), [&texts](Gtk::Widget& widget) {
    if (const auto* label = dynamic_cast<const Gtk::Label*>(&widget)) {
      texts.push_back(label->get_text());
    }
    return WidgetWalk::descend;
  });
  return texts;
}

std::vector<Gtk::Button*> CourierShiftStrip::lineButtons() const {
  std::vector<Gtk::Button*> buttons;
  walkWidgets(const_cast<Gtk::Box&>(line_), [&buttons](Gtk::Widget& widget) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) {
      buttons.push_back(button);
      // The content of a button is not searched, so each control is listed once.
      return WidgetWalk::skipBelow;
    }
    return WidgetWalk::descend;
  });
  return buttons;
}

void CourierShiftStrip::showAllCouriers(Gtk::Widget& context, ProviderContainer& container) {
  // The sheet is a snapshot: it reads the board once and does not follow later changes while open.
  const CourierBoardState& board = container.read(courierBoardProvider);
  const std::vector<CourierShiftView> open = sortCourierShifts(board.shifts);
  auto* sheet = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  sheet->set_name("all-couriers-sheet");
  setWidgetStyle(*sheet, "box { background-color: " + boardTheme(container).dialog +
                             "; padding: 16px; border-radius: 16px 16px 0 0; }");
  sheet->pack_start(
      *boardLabel(open.empty() ? std::string("Ninguém de turno") : courierShiftSummary(open),
                  {"title-medium", "bold"}),
      false, false, 4);
  // Each row closes the sheet and opens that shift's conference.
  auto row = [&container, sheet](Gtk::Widget* content, const CourierShiftView& shift) {
    Gtk::Button* button = stripFlatButton(*content);
    button->set_name("all-couriers-row-" + shift.shiftId);
    button->signal_clicked().connect([&container, sheet, shift] {
      // The host is looked up at the click. A sheet that has already left it, as after a second
      // click, gives null and the click is ignored.
      OverlayHost* host = OverlayHost::of(*sheet);
      if (host == nullptr) {
        return;
      }
      // The conference needs a context that is still on screen, and the sheet no longer is after
      // close(), so the host takes its place.
      Gtk::Widget& context = *host;
      host->close(*sheet);
      openConference(context, container, shift);
    });
    return button;
  };
  for (const CourierShiftView& shift : open) {
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->pack_start(*courierStateDot(shift.state), false, false);
    content->pack_start(
        *boardLabel(courierShiftLabel(shift, shiftRouteOn(shift, board.routes)), {"body-medium"}),
        true, true);
    sheet->pack_start(*row(content, shift), false, false);
  }
  if (!board.recentShifts.empty()) {
    sheet->pack_start(*boardLabel("Encerrados hoje", {"title-small", "bold"}), false, false, 8);
    for (const CourierShiftView& shift : board.recentShifts) {
      sheet->pack_start(
          *row(boardLabel(courierRecentShiftLabel(shift, courierZone(container)), {"body-medium"}),
               shift),
          false, false);
    }
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Long lists scroll vertically; without a horizontal scrollbar, the rows have to fit the sheet's
  // width.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*sheet);
  showBottomSheet(context, scroller,
                  BottomSheetOptions{
                      .heightFactor = 0.7, .draggable = true, .minFactor = 0.4, .maxFactor = 0.7})
      .detach();
}

}  // namespace pdv
