/*
 * Lays out the register summary as GTK widgets from figures that arrive already worked out in
 * cents, doing little arithmetic beyond the closing count. The constructor builds the lasting
 * frame once: title, status badge, print button and an empty body. Each update() then throws the
 * body away and fills it again from top to bottom: dates and operator, drawer, sales, order types.
 * The helpers return managed widgets, so the box that a row or tile is packed into owns it, and
 * resumeSection() hands back the box that the rows of a section go into.
 */
#include "pdv/pages/cashier/resume_panel.h"

#include "core/printing/receipt_text.h"
#include "core/utils/date_format_utils.h"
#include "pdv/cashier/cashier_screen_rules.h"
#include "pdv/pages/cashier/cashier_icons.h"
#include "pdv/pages/cashier/cashier_widgets.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/status_badge.h"

namespace pdv {

namespace {

// How a money row is drawn. emphasised wins: when it is set, the other two flags are not read.
struct ResumeRowFlags {
  bool emphasised = false;
  bool isSigned = false;
  bool greenWhenPositive = false;
};

// Label on the left, amount on the right. An emphasised row is bold and takes the plain cashierBrl
// text with no colour; any other row leaves both the text and the optional colour to
// cashierMoneyRowLook.
Gtk::Widget* resumeMoneyRow(const std::string& label, std::int64_t cents, ResumeRowFlags flags) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_top(3);
  row->set_margin_bottom(3);
  Gtk::Label* name = makeLabel(label, {"body-medium"});
  Gtk::Label* amount = nullptr;
  if (flags.emphasised) {
    styleWidget(*name, "font-weight: bold;");
    amount = makeLabel(cashierBrl(cents), {"body-medium"});
    styleWidget(*amount, "font-weight: bold; font-feature-settings: \"tnum\";");
  } else {
    const CashierMoneyRowLook look =
        cashierMoneyRowLook(cents, flags.isSigned, flags.greenWhenPositive);
    amount = makeLabel(look.text, {"body-medium"});
    // The "tnum" feature gives all digits the same width, so amounts in rows below each other line
    // up. With no colour in the look, the colour rule is left out and the label keeps the one it
    // inherits.
    styleWidget(*amount, std::string("font-feature-settings: \"tnum\";") +
                             (look.colour ? " color: " + argbToCss(*look.colour) + ";" : ""));
  }
  // The amount stays on one line; the name takes the spare width of the row.
  amount->set_line_wrap(false);
  amount->set_xalign(1);
  row->pack_start(*name, true, true);
  row->pack_end(*amount, false, false);
  return row;
}

Gtk::Widget* resumeInfoRow(const std::string& label, const std::string& value) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_top(2);
  row->pack_start(*makeLabel(label, {"body-small", "pdv-outline-text"}), true, true);
  Gtk::Label* text = makeLabel(value, {"body-small"});
  text->set_xalign(1);
  row->pack_end(*text, false, false);
  return row;
}

// A bordered box around one big figure. The same colour drives the figure, the background and the
// border; key becomes the widget name. An empty line adds no third label, which is how the
// difference tile uses it.
Gtk::Widget* resumeTile(const char* key, Argb colour, const std::string& label,
                        const std::string& value, const std::string& line) {
  auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  tile->set_name(key);
  tile->set_margin_top(6);
  tile->set_margin_bottom(6);
  styleWidget(*tile,
              "padding: 12px; border-radius: 10px; background-color: " + argbToCss(colour, 12) +
                  "; border: 1px solid " + argbToCss(colour, 40) + ";");
  tile->pack_start(*makeLabel(label, {"body-small", "pdv-outline-text"}), false, false);
  Gtk::Label* big = makeCashierColouredLabel(value, colour, true, {"headline-small"});
  big->set_xalign(0);
  tile->pack_start(*big, false, false);
  if (!line.empty()) {
    tile->pack_start(*makeLabel(line, {"body-small", "pdv-outline-text"}), false, false);
  }
  return tile;
}

Gtk::Widget* resumeThinDivider() {
  auto* divider = Gtk::make_managed<Gtk::Separator>();
  divider->set_margin_top(4);
  divider->set_margin_bottom(4);
  divider->set_opacity(0.5);
  return divider;
}

Gtk::Widget* resumeHint(const std::string& text) {
  Gtk::Label* hint = makeLabel(text, {"body-small", "pdv-outline-text"});
  hint->set_xalign(0.5F);
  hint->set_justify(Gtk::JUSTIFY_CENTER);
  hint->set_margin_top(8);
  hint->set_margin_bottom(8);
  return hint;
}

// A divider, the bold title with an optional muted count, then the rows.
Gtk::Box* resumeSection(Gtk::Box& body, const std::string& title, const std::string& count = {}) {
  body.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false, 12);
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* name = makeLabel(title, {"title-small"});
  styleWidget(*name, "font-weight: bold;");
  heading->pack_start(*name, true, true);
  if (!count.empty()) {
    Gtk::Label* counted = makeLabel(count, {"body-small", "pdv-outline-text"});
    counted->set_xalign(1);
    heading->pack_end(*counted, false, false);
  }
  body.pack_start(*heading, false, false, 4);
  // Already packed when returned, so callers just add rows. The pointer holds until the next
  // update() empties the body, so it must not be kept.
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  body.pack_start(*rows, false, false);
  return rows;
}

// The drawer from opening amount to expected cash and, for a closed register, on to the count.
// Money taken out is held as a positive figure in the report and negated here: a sangriaCents of
// 5000 is shown as -5000. Reversals keep the sign they come with.
void resumeCashierRows(Gtk::Box& rows, const CashierReport& report,
                       const std::optional<CashierModel>& closed) {
  rows.pack_start(*resumeMoneyRow("Saldo inicial", report.openingCents, {}), false, false);
  rows.pack_start(*resumeMoneyRow("Entradas manuais", report.manualEntriesCents, {}), false, false);
  rows.pack_start(*resumeMoneyRow("Vendas em dinheiro", report.cashSalesCents, {}), false, false);
  rows.pack_start(*resumeMoneyRow("Saídas manuais", -report.manualWithdrawalsCents, {}), false,
                  false);
  rows.pack_start(*resumeMoneyRow("Sangrias", -report.sangriaCents, {}), false, false);
  if (report.reversalsCents != 0) {
    rows.pack_start(*resumeMoneyRow("Estornos", report.reversalsCents,
                                    {.isSigned = true, .greenWhenPositive = true}),
                    false, false);
  }
  rows.pack_start(*resumeThinDivider(), false, false);
  rows.pack_start(
      *resumeMoneyRow("Esperado no caixa", report.expectedCashCents, {.emphasised = true}), false,
      false);
  // An open register has no count to compare with, so its section ends at the expected cash.
  if (!closed) {
    return;
  }
  // A closed register without a stored count is treated as counted at 0, so the whole expected
  // amount then appears as the difference.
  const std::int64_t counted = closed->closeAmountCents.value_or(0);
  rows.pack_start(*resumeMoneyRow("Contado pelo lojista", counted, {}), false, false);
  // Counted minus expected, in that order: 14800 counted against 15000 expected gives -200, a
  // shortage, while a positive result is a surplus.
  const CashierDifferenceLook look = summaryDifferenceLook(counted - report.expectedCashCents);
  rows.pack_start(
      *resumeTile("cashier-difference-tile", look.colour, look.label, look.amountText, {}), false,
      false);
  rows.pack_start(*resumeMoneyRow("Retirado no fechamento", -report.closingSangriaCents, {}), false,
                  false);
  // The closing withdrawal comes off the counted cash, not the expected cash: 14800 counted less
  // 10000 taken out leaves 4800.
  rows.pack_start(
      *resumeMoneyRow("Ficou no caixa", counted - report.closingSangriaCents, {.emphasised = true}),
      false, false);
}

// The payment list decides whether there were sales: when it is empty, the hint stands in for the
// total tile as well. Otherwise the methods follow the tile in the order given.
void resumeSalesRows(Gtk::Box& rows, const ResumePanelInputs& inputs) {
  if (inputs.payments.empty()) {
    rows.pack_start(*resumeHint("Nenhuma venda registrada"), false, false);
    return;
  }
  rows.pack_start(*resumeTile("cashier-sales-tile", AppPalette::accent, "Total de vendas",
                              cashierBrl(inputs.sales.totalCents),
                              cashierOrderCountText(inputs.sales.orderCount) + " · ticket médio " +
                                  cashierBrl(inputs.sales.averageTicketCents)),
                  false, false);
  for (const CashierPaymentSummary& payment : inputs.payments) {
    rows.pack_start(*resumeMoneyRow(payment.name, payment.totalCents, {}), false, false);
  }
}

// Three outcomes: no report or no summaries adds nothing, not even a heading; missing orders give
// one section with a notice; otherwise each order type gets its own section.
void resumeOrderTypeSections(Gtk::Box& body, const std::optional<CashierOrderTypeReport>& report) {
  if (!report || report->summaries.empty()) {
    return;
  }
  // Checked before any figures are drawn, because sums by type that lack some orders would not
  // match the sales total above. A count of 3 shows the notice for 3 orders and no amounts.
  if (report->missingOrderCount > 0) {
    Gtk::Box* rows = resumeSection(body, "Vendas por tipo");
    rows->pack_start(
        *resumeHint(std::to_string(report->missingOrderCount) +
                    " pedido(s) deste caixa não estão neste PDV, por isso o detalhe por tipo não "
                    "é exibido."),
        false, false);
    return;
  }
  for (const CashierOrderTypeSummary& summary : report->summaries) {
    Gtk::Box* rows = resumeSection(body, cashierOrderTypeTitle(summary.type),
                                   cashierOrderCountText(summary.orderCount));
    for (const CashierPaymentSummary& payment : summary.payments) {
      rows->pack_start(*resumeMoneyRow(payment.name, payment.totalCents, {}), false, false);
    }
    rows->pack_start(*resumeThinDivider(), false, false);
    rows->pack_start(*resumeMoneyRow("Produtos", summary.subtotalCents, {}), false, false);
    // Fees that did not occur are skipped, so a type without delivery has no delivery row. The
    // ones shown are marked as signed, since they add to the products subtotal.
    const std::pair<const char*, std::int64_t> fees[] = {
        {"Taxa de entrega", summary.deliveryFeeCents},
        {"Taxa de pagamento", summary.paymentFeeCents},
        {"Taxa de serviço", summary.serviceFeeCents},
        {"Taxa adicional", summary.additionalFeeCents}};
    for (const auto& [label, cents] : fees) {
      if (cents > 0) {
        rows->pack_start(*resumeMoneyRow(label, cents, {.isSigned = true}), false, false);
      }
    }
    // Held as a positive amount and negated for display: 500 becomes -500.
    if (summary.discountCents > 0) {
      rows->pack_start(*resumeMoneyRow("Descontos", -summary.discountCents, {}), false, false);
    }
    // Taken from the summary as it is, not added up from the rows above.
    rows->pack_start(*resumeMoneyRow("Total", summary.totalCents, {.emphasised = true}), false,
                     false);
  }
}

}  // namespace

// Builds the parts that survive every update. The body stays empty until the first update() call.
ResumePanel::ResumePanel(std::function<Task<void>()> print) {
  set_name("cashier-resume-panel");
  // No sideways scrolling: the content has to fit the width of the panel, and just the height
  // scrolls.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  column_.set_margin_top(16);
  column_.set_margin_bottom(16);
  column_.set_margin_start(16);
  column_.set_margin_end(16);
  Gtk::Label* title = makeLabel("Resumo do caixa", {"title-medium"});
  styleWidget(*title, "font-weight: bold;");
  title->set_line_wrap(false);
  header_.pack_start(*title, false, false);
  status_.set_name("cashier-status-badge");
  status_.set_valign(Gtk::ALIGN_CENTER);
  status_.get_style_context()->add_class("label-small");
  header_.pack_start(status_, false, false);
  // print_ is a plain pointer to a button owned by the header, so it must not be deleted here.
  print_ = makeCashierGuardedIconButton(kCashierPrintIcon, "Imprimir resumo", std::move(print), 20);
  header_.pack_end(*print_, false, false);
  column_.pack_start(header_, false, false);
  column_.pack_start(body_, false, false);
  add(column_);
}

void ResumePanel::update(const ResumePanelInputs& inputs) {
  const std::optional<CashierModel>& shown = inputs.state.shownCashier();
  // Set just when a close date exists, so code that finds closed engaged may read closeDate
  // without another check.
  std::optional<CashierModel> closed;
  if (shown && shown->closeDate) {
    closed = shown;
  }
  status_.set_visible(shown.has_value());
  // With no register at all this picks the open look, which is not seen because the badge is
  // hidden in that case.
  const Argb colour = closed ? AppPalette::error : AppPalette::success;
  status_.set_text(closed ? "FECHADO" : "ABERTO");
  styleWidget(status_, "font-weight: bold; padding: 2px 8px; border-radius: 4px; color: " +
                           argbToCss(colour) + "; background-color: " + argbToCss(colour, 15) +
                           ";");

  // get_children() returns its own list, so removing while looping is fine. The old rows are
  // managed and go away with the removal.
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
  }
  auto* context = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  context->set_margin_top(8);
  if (shown) {
    context->pack_start(
        *resumeInfoRow("Aberto em", DateFormatUtils::formatDateTime(shown->openDate)), false,
        false);
    if (closed) {
      context->pack_start(
          *resumeInfoRow("Fechado em", DateFormatUtils::formatDateTime(*closed->closeDate)), false,
          false);
    }
    // An unknown operator name leaves the value blank but keeps the row.
    context->pack_start(
        *resumeInfoRow(closed ? "Operador" : "Aberto por", shown->userName.value_or("")), false,
        false);
    context->pack_start(*resumeInfoRow("Movimentações", std::to_string(inputs.movementCount)),
                        false, false);
  }
  body_.pack_start(*context, false, false);
  resumeCashierRows(*resumeSection(body_, "Caixa"), inputs.report, closed);
  resumeSalesRows(*resumeSection(body_, "Vendas"), inputs);
  resumeOrderTypeSections(body_, inputs.orderTypes);
  show_all();
  // show_all() also reveals the badge, so its visibility has to be set again after it; otherwise a
  // badge would show with no register.
  status_.set_visible(shown.has_value());
}

}  // namespace pdv
