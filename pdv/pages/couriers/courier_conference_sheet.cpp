/*
 * Loads the summary of one shift and shows it in a side panel or bottom sheet. load() clears the
 * old result, draws the spinner and starts runLoad(), which stores the answer and calls rebuild()
 * again. rebuild() draws the whole body from error_ and summary_: failure with a retry button,
 * waiting, or the figures with the settlement block. Since requests run detached, a generation
 * number and an alive guard decide whether an answer may still touch the sheet.
 */
#include "pdv/pages/couriers/courier_conference_sheet.h"

#include "core/utils/currency_utils.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_screen_texts.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/pages/couriers/courier_settlement_block.h"
#include "pdv/pages/couriers/courier_view_parts.h"
#include "pdv/pages/order_editor/shared/bottom_sheet.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/widget_disposal.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

namespace {

Gtk::Button* conferenceIconButton(const std::string& icon, const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_image(*boardIcon(icon, 20));
  button->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*button, tooltip);
  return button;
}

}  // namespace

CourierConferenceSheet::CourierConferenceSheet(ProviderContainer& container,
                                               std::string courierName, std::string shiftId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      courierName_(std::move(courierName)),
      shiftId_(std::move(shiftId)) {
  set_name("courier-conference");
  setWidgetStyle(*this, "box { padding: 16px; }");
  get_style_context()->add_class("pdv-sheet-surface");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  header->pack_start(*boardLabel("Conferência do motoboy", {"title-large", "bold"}), true, true);
  Gtk::Button* refresh = conferenceIconButton("view-refresh-symbolic", "Atualizar");
  refresh->signal_clicked().connect([this] { load(); });
  header->pack_start(*refresh, false, false);
  Gtk::Button* close = conferenceIconButton("window-close-symbolic", "Fechar");
  // Looks up the host at click time and closes the sheet through it, which lets the wait in show()
  // finish.
  close->signal_clicked().connect([this] {
    if (OverlayHost* host = OverlayHost::of(*this)) {
      host->close(*this);
    }
  });
  header->pack_start(*close, false, false);
  pack_start(*header, false, false);
  subtitle_.set_xalign(0);
  subtitle_.set_name("conference-subtitle");
  subtitle_.get_style_context()->add_class("body-medium");
  // Keeps the show_all() of the sheet from revealing an empty subtitle while the first load runs;
  // its visibility is set by rebuild() alone.
  subtitle_.set_no_show_all(true);
  pack_start(subtitle_, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The amounts end at the right edge: a scrollbar drawn over them hid
  // their last digit. It takes a room of its own beside them instead.
  scroller->set_overlay_scrolling(false);
  scroller->add(body_);
  pack_start(*scroller, true, true);
  // The first request starts here, so a new sheet opens on the spinner without the caller asking.
  load();
}

CourierConferenceSheet::~CourierConferenceSheet() = default;

Task<void> CourierConferenceSheet::show(Gtk::Widget& context, ProviderContainer& container,
                                        std::string courierName, std::string shiftId) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return;
  }
  auto* sheet = Gtk::make_managed<CourierConferenceSheet>(container, std::move(courierName),
                                                          std::move(shiftId));
  // The width of the whole window decides, not that of the calling widget: a narrow card in a wide
  // window still opens the side panel.
  const Gtk::Widget* window = context.get_toplevel();
  const int width = window ? window->get_allocated_width() : context.get_allocated_width();
  if (width >= 600) {
    sheet->set_size_request(kPanelWidth, -1);
    sheet->set_halign(Gtk::ALIGN_END);
    sheet->set_valign(Gtk::ALIGN_FILL);
    sheet->set_vexpand(true);
    DialogOptions options;
    options.barrierDismissible = false;
    Task<OverlayHost::Result> shown = host->showSidePanel(sheet, options);
    sheet->show_all();
    co_await std::move(shown);
  } else {
    Task<OverlayHost::Result> shown =
        showBottomSheet(context, sheet, BottomSheetOptions{.heightFactor = 0.9});
    co_await std::move(shown);
  }
}

// Each call makes the earlier ones stale. The constructor uses generation 1; two quick refreshes
// make 2 and 3, and the answer to 2 is then dropped even if it arrives last. Clearing both error_
// and summary_ before rebuild() is what brings the spinner back.
void CourierConferenceSheet::load() {
  ++generation_;
  error_ = false;
  summary_.reset();
  rebuild();
  runLoad(this, alive_.guard(), generation_).detach();
}

// Static and detached, so the sheet may be destroyed while the request is under way. After the
// await, self must not be touched before the guard has been asked.
Task<void> CourierConferenceSheet::runLoad(CourierConferenceSheet* self, AliveToken::Guard guard,
                                           int generation) {
  // The local shared_ptr keeps the service alive across the await, whatever happens to the sheet.
  std::shared_ptr<CourierAppService> service = self->container_.read(courierAppServiceProvider);
  std::optional<ShiftSummary> summary;
  try {
    summary = co_await service->shiftSummary(self->shiftId_);
  } catch (const std::exception&) {
    // A failed request ends as an empty summary, and error_ is derived from that below, so an
    // error and a summary are never both set.
    summary.reset();
  }
  // The order matters: guard.alive() comes first because the other two tests read the sheet.
  if (!guard.alive() || generation != self->generation_ || !courierScreenOpen(*self)) {
    co_return;
  }
  self->summary_ = std::move(summary);
  self->error_ = !self->summary_;
  self->rebuild();
}

// One label and value row. Emphasis marks the main totals; the indent marks a line that details
// the one above it.
void CourierConferenceSheet::addLine(Gtk::Box& list, const std::string& label,
                                     const std::string& value, bool emphasised, bool indented) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_top(4);
  row->set_margin_bottom(4);
  row->set_margin_start(indented ? 16 : 0);
  const char* style = emphasised ? "title-small" : "body-medium";
  row->pack_start(*boardLabel(label, {style}), true, true);
  Gtk::Label* shown = boardLabel(value, {style});
  shown->set_xalign(1);
  row->pack_start(*shown, false, false);
  list.pack_start(*row, false, false);
}

// Draws one of three states, tested in this order: failed, still loading, loaded. Every call
// starts from an emptied body, so no row is updated in place.
void CourierConferenceSheet::rebuild() {
  for (Gtk::Widget* child : body_.get_children()) {
    // The retry button is one of these children and its own click leads here through load(), so
    // the old widgets are handed over for later disposal instead of being deleted inside their own
    // signal.
    discardWidgetLater(child);
  }
  const date::time_zone* zone = courierZone(container_);
  subtitle_.set_visible(summary_.has_value());
  if (error_) {
    auto* failed = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    failed->set_valign(Gtk::ALIGN_CENTER);
    failed->set_vexpand(true);
    Gtk::Label* text = boardLabel("Não foi possível carregar a conferência", {"body-large"});
    text->set_xalign(0.5);
    failed->pack_start(*text, false, false);
    Gtk::Button* retry = makeButton("Tentar de novo", "pdv-filled");
    retry->set_halign(Gtk::ALIGN_CENTER);
    retry->signal_clicked().connect([this] { load(); });
    failed->pack_start(*retry, false, false);
    body_.pack_start(*failed, true, true, 32);
    body_.show_all();
    return;
  }
  if (!summary_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    spinner->set_size_request(32, 32);
    body_.pack_start(*spinner, false, false, 32);
    body_.show_all();
    return;
  }
  const ShiftSummary& summary = *summary_;
  subtitle_.set_text(conferenceHeaderText(courierName_, summary, zone));
  // Worked out from the start, the end and the current time. It decides below whether the payout
  // line is shown and how the settlement block is built.
  const bool ended =
      conferenceShiftEnded(summary.startedAt, summary.endedAt, courierNow(container_));
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  addLine(*list, "Dinheiro a receber", CurrencyUtils::format(summary.cashCents), true);
  addLine(*list, "Maquininha a conferir", CurrencyUtils::format(summary.cardMachineCents), true);
  // These lines split the card machine amount above by kind; they are not further money to add to
  // it.
  for (const CardMachineAmount& card : summary.cardMachine) {
    addLine(*list, conferenceCardLabel(card.kind), CurrencyUtils::format(card.cents), false, true);
  }
  addLine(*list, "Pago online", CurrencyUtils::format(summary.paidOnlineCents));
  // Shown just when something is pending, unlike the paid amount, which keeps its row even at
  // zero.
  if (summary.awaitingOnlineCents > 0) {
    addLine(*list, "Aguardando pagamento online",
            CurrencyUtils::format(summary.awaitingOnlineCents));
  }
  for (const OtherAmount& other : summary.other) {
    addLine(*list, other.name, CurrencyUtils::format(other.cents));
  }
  addLine(*list, "Km", conferenceKm(summary.kmM));
  addLine(*list, "Taxas de entrega", CurrencyUtils::format(summary.freightCents));
  addLine(*list, "Tempo em rota", conferenceDuration(summary.onRouteS));
  list->pack_start(*boardLabel(conferenceCountsText(summary), {"body-medium"}), false, false, 6);
  // The payout line is for a shift still running; once it has ended, the line is left out.
  if (!ended) {
    list->pack_start(*boardLabel(conferencePayoutText(summary), {"body-medium", "bold"}), false,
                     false, 2);
  }
  list->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 6);
  // A new block is made at every rebuild, so anything held in the old widget is lost on a refresh.
  auto* settlement =
      Gtk::make_managed<CourierSettlementBlock>(container_, shiftId_, courierName_, ended);
  settlement->set_name(ended ? "conference-settlement-ended" : "conference-settlement-open");
  list->pack_start(*settlement, false, false);
  list->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 6);
  for (const ShiftSummaryItem& item : summary.items) {
    Gtk::Label* line = boardLabel(conferenceItemLine(item, zone), {"body-small"});
    // The scroller does not move sideways, so long delivery lines have to wrap.
    line->set_line_wrap(true);
    list->pack_start(*line, false, false, 1);
  }
  body_.pack_start(*list, false, false);
  body_.show_all();
}

}  // namespace pdv
