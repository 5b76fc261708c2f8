/*
 * Shows the movements of one register as rows and prints a single movement's receipt on demand.
 * show() empties the scrolled box, lets the subclass's render() fill it again and adds a spinner
 * row while more pages exist; what the view keeps of the input is the copies held by the receipt
 * buttons. Both layouts take direction and colours from movementLookOf and the print control from
 * receiptButton. Scrolling runs checkNearEnd, which tells the owner through onNearEnd, and the
 * owner answers with another show().
 */
#include "pdv/pages/cashier/cashier_movements_view.h"

#include "core/theme/domain_colors.h"
#include "core/utils/date_format_utils.h"
#include "pdv/cashier/cashier_screen_rules.h"
#include "pdv/pages/cashier/cashier_icons.h"
#include "pdv/pages/cashier/cashier_widgets.h"
#include "pdv/printing/print_dispatcher.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "ui/widgets/flow_focus.h"

namespace pdv {

namespace {

struct MovementLook {
  CashierMovementOperation operation = CashierMovementOperation::others;
  bool entry = true;
  Argb colour = 0;
  Argb amountColour = 0;
};

// Works out once per row what both layouts need. The operation's colour depends on operation and
// direction, the amount's on direction alone: an exit has its amount in the error colour whatever
// its operation is.
MovementLook movementLookOf(const CashierMovementModel& movement) {
  MovementLook look;
  look.operation = CashierMovementOperation::fromString(movement.operation);
  look.entry = cashierMovementIsEntry(movement);
  look.colour = DomainColors::getOperationColor(look.operation, look.entry);
  look.amountColour = look.entry ? AppPalette::success : AppPalette::error;
  return look;
}

// Only a sign that more is to come: the row loads nothing itself, checkNearEnd does that when the
// operator scrolls towards it.
Gtk::Widget* movementProgressRow() {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name("cashier-movements-more");
  spinner->set_size_request(24, 24);
  spinner->set_margin_top(12);
  spinner->set_margin_bottom(12);
  spinner->start();
  return spinner;
}

// Holds the texts as ready strings, so the coroutine below moves them into the question instead of
// building them from literals in its own body.
struct ReceiptQuestion {
  std::string title = "Deseja imprimir o comprovante?";
  std::string message = "Uma cópia da movimentação será enviada para a impressora.";
  std::string confirm = "Imprimir";
  std::string cancel = "Não";
};

void showMovementPrintToast(ProviderContainer& container, PrintDispatchResult result) {
  const CashierToastText toast = cashierMovementPrintToast(result);
  if (toast.success) {
    toastsOf(container).success(toast.text);
  } else {
    toastsOf(container).error(toast.text);
  }
}

}  // namespace

// The register and the movement come by value because the row that started the print can be
// rebuilt while the question is open. The context is used only before the first co_await; the
// container is used to the end and has to outlive the task.
Task<void> printCashierMovementReceipt(Gtk::Widget& context, ProviderContainer& container,
                                       std::optional<CashierModel> cashier,
                                       CashierMovementModel movement) {
  if (!cashier) {
    co_return;
  }
  // Taken before the wait, so that afterwards the screen can be asked whether it still stands
  // without touching the context widget.
  std::shared_ptr<WidgetContext> screen = WidgetContext::of(context);
  ReceiptQuestion question;
  Task<std::optional<bool>> asking =
      AppDialog::confirm(context, std::move(question.title), std::move(question.message),
                         std::move(question.confirm), std::move(question.cancel));
  const std::optional<bool> answer = co_await std::move(asking);
  // The answer has three states: true prints, while false and an empty answer both end here. A yes
  // given after the screen has gone prints nothing either.
  if (answer != std::optional<bool>(true) || !screen->mounted()) {
    co_return;
  }
  Task<PrintDispatchResult> printing =
      container.read(printDispatcherProvider)
          ->printCashierMovement(std::move(*cashier), std::move(movement));
  const PrintDispatchResult result = co_await std::move(printing);
  // The toast needs the container alone, so the outcome is told even when the screen was left
  // during the print.
  showMovementPrintToast(container, result);
}

CashierMovementsView::CashierMovementsView(ProviderContainer& container) : container_(container) {
  // With no horizontal scrolling, the minimum width of the rows becomes the minimum width of the
  // view; render() has to keep its rows able to shrink.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_vexpand(true);
  add(content_);
  get_vadjustment()->signal_value_changed().connect([this] { checkNearEnd(); });
}

// Replaces all rows on each call, so the caller passes the whole list loaded so far, not just the
// new page. Removing the old rows frees them, as they are managed.
void CashierMovementsView::show(CashierMovementsInput input) {
  for (Gtk::Widget* child : content_.get_children()) {
    content_.remove(*child);
  }
  render(content_, input);
  if (input.hasMore) {
    content_.pack_start(*movementProgressRow(), false, false);
  }
  content_.show_all();
}

// With an upper bound of 2000 and a page of 600 the last scroll position is 1400, so the end
// counts as near from 1200 on. Content that fits the page gives 0 and a threshold of -200, which
// the position 0 passes. Each scroll step within the zone queues another call, so the receiver has
// to bear repeats.
void CashierMovementsView::checkNearEnd() {
  const Glib::RefPtr<Gtk::Adjustment> adjustment = get_vadjustment();
  const double maxExtent = adjustment->get_upper() - adjustment->get_page_size();
  // The idle holds its own copy of the callback and can run after this view is gone; the callback
  // has to guard whatever it captures.
  if (onNearEnd && adjustment->get_value() >= maxExtent - 200) {
    // From an idle: the page replaces the rows the adjustment belongs to.
    Glib::signal_idle().connect_once([callback = onNearEnd] { callback(); });
  }
}

// Gives nullptr without a register or for a movement that has no receipt, and both render()
// methods then leave the button out.
Gtk::Widget* CashierMovementsView::receiptButton(const CashierMovementsInput& input,
                                                 const CashierMovementModel& movement) {
  if (!input.cashier || !cashierMovementHasReceipt(movement)) {
    return nullptr;
  }
  // The button outlives the input, which ends with show(), so it captures copies of the register
  // and the movement and a pointer to the container.
  ProviderContainer* container = &container_;
  std::optional<CashierModel> cashier = input.cashier;
  auto* guard = makeCashierGuardedIconButton(
      kCashierPrintIcon, "Imprimir comprovante",
      [this, container, cashier, movement]() {
        return printCashierMovementReceipt(*this, *container, cashier, movement);
      },
      18);
  guard->set_name("receipt-print-" + movement.id);
  return guard;
}

// --- table -------------------------------------------------------------------------

CashierMovementsTable::CashierMovementsTable(ProviderContainer& container)
    : CashierMovementsView(container) {
  set_name("cashier-movements-table");
}

// Five headed columns and a sixth without heading for the print button. Row 0 holds the headings.
void CashierMovementsTable::render(Gtk::Box& into, const CashierMovementsInput& input) {
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_column_spacing(16);
  grid->set_row_spacing(0);
  grid->set_margin_start(16);
  grid->set_margin_end(16);
  const char* headings[] = {"Data/Hora", "Descrição", "Operação", "Pagamento", "Valor"};
  for (int column = 0; column < 5; ++column) {
    Gtk::Label* heading = makeLabel(headings[column], {"label-medium", "pdv-outline-text"});
    heading->set_line_wrap(false);
    heading->set_margin_top(10);
    heading->set_margin_bottom(10);
    if (column == 4) {
      heading->set_xalign(1);
    }
    grid->attach(*heading, column, 0);
  }
  int row = 1;
  for (const auto& movement : input.movements) {
    // Each movement takes two grid rows, a separator over all six columns and then its cells: the
    // first uses rows 1 and 2, the second 3 and 4. The row counter moves on here and again with
    // the last cell.
    grid->attach(*Gtk::make_managed<Gtk::Separator>(), 0, row++, 6, 1);
    const MovementLook look = movementLookOf(*movement);
    Gtk::Label* when =
        makeLabel(DateFormatUtils::formatDateTime(movement->createdAt), {"body-small"});
    when->set_line_wrap(false);
    grid->attach(*when, 0, row);
    Gtk::Label* description = makeLabel(movement->description, {"body-small"});
    // The description is the one column that gives way: it takes the spare width and is cut with
    // an ellipsis when there is little, down to a request of 8 characters. The others keep their
    // text on one line.
    description->set_line_wrap(false);
    description->set_ellipsize(Pango::ELLIPSIZE_END);
    description->set_hexpand(true);
    description->set_width_chars(8);
    grid->attach(*description, 1, row);
    Gtk::Label* chip = makeCashierColouredLabel(cashierOperationLabel(look.operation, false),
                                                look.colour, true, {"label-small"});
    styleWidget(*chip, "color: " + argbToCss(look.colour) +
                           "; font-weight: bold; padding: 2px 8px; border-radius: 4px; "
                           "background-color: " +
                           argbToCss(look.colour, 10) + ";");
    chip->set_halign(Gtk::ALIGN_START);
    chip->set_valign(Gtk::ALIGN_CENTER);
    grid->attach(*chip, 2, row);
    Gtk::Label* payment = makeLabel(movement->displayName(input.methods), {"body-small"});
    payment->set_line_wrap(false);
    grid->attach(*payment, 3, row);
    Gtk::Label* amount = makeCashierColouredLabel(cashierSignedAmountText(*movement),
                                                  look.amountColour, true, {"body-medium"});
    amount->set_xalign(1);
    grid->attach(*amount, 4, row);
    // Attached even when there is no button, so rows with and without a receipt keep the same
    // height and the column its width.
    auto* trailing = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    trailing->set_size_request(40, 40);
    if (Gtk::Widget* print = receiptButton(input, *movement)) {
      trailing->pack_end(*print, false, false);
    }
    grid->attach(*trailing, 5, row++);
  }
  into.pack_start(*grid, false, false);
}

// --- list --------------------------------------------------------------------------

MobileCashierMovementsList::MobileCashierMovementsList(ProviderContainer& container)
    : CashierMovementsView(container) {
  set_name("cashier-movements-list");
}

// One card per movement: badge, two lines of text and, where there is a receipt, the print button
// at the far end.
void MobileCashierMovementsList::render(Gtk::Box& into, const CashierMovementsInput& input) {
  for (const auto& movement : input.movements) {
    const MovementLook look = movementLookOf(*movement);
    auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    card->set_margin_start(12);
    card->set_margin_end(12);
    card->set_margin_top(4);
    card->set_margin_bottom(4);
    styleWidget(*card, "padding: 10px; border-radius: 10px; border: 1px solid " +
                           argbToCss(AppPalette::mutedText, 25) + ";");
    card->pack_start(
        *makeCashierRoundBadge(cashierOperationIcon(look.operation), look.colour, 15, 40), false,
        false);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    // Operation and amount share a line while both fit; in a narrower card the amount flows to a
    // line of its own instead of widening the card.
    auto* first = Gtk::make_managed<Gtk::FlowBox>();
    first->set_selection_mode(Gtk::SELECTION_NONE);
    // A FlowBox wraps its children in cells that can take the keyboard focus, and turning the
    // selection off does not change that.
    focusControlsOnly(*first);
    first->set_max_children_per_line(2);
    first->set_homogeneous(false);
    Gtk::Label* label = makeLabel(cashierOperationLabel(look.operation, true), {"title-small"});
    label->set_line_wrap(false);
    first->add(*label);
    Gtk::Label* amount = makeCashierColouredLabel(cashierSignedAmountText(*movement),
                                                  look.amountColour, true, {"title-small"});
    amount->set_xalign(1);
    amount->set_hexpand(true);
    first->add(*amount);
    lines->pack_start(*first, false, false);
    auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    second->pack_start(*makeIcon(kCashierPaymentIcon, 14, AppPalette::mutedText), false, false);
    Gtk::Label* payment =
        makeLabel(movement->displayName(input.methods), {"body-small", "pdv-outline-text"});
    payment->set_line_wrap(false);
    // The payment name is cut before the date is, which keeps its full width at the right.
    payment->set_ellipsize(Pango::ELLIPSIZE_END);
    second->pack_start(*payment, true, true);
    Gtk::Label* when = makeLabel(DateFormatUtils::formatShortDateTime(movement->createdAt),
                                 {"body-small", "pdv-outline-text"});
    when->set_line_wrap(false);
    second->pack_end(*when, false, false);
    lines->pack_start(*second, false, false);
    card->pack_start(*lines, true, true);
    if (Gtk::Widget* print = receiptButton(input, *movement)) {
      card->pack_end(*print, false, false);
    }
    into.pack_start(*card, false, false);
  }
}

}  // namespace pdv
