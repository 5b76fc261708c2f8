/*
 * Shows closed registers in a list and hands the activated one back as the dialog's result. The
 * constructor builds the frame with a spinner and leaves the first read to an idle callback; after
 * that, scrolling near the end queues loadMore. Both loads go through fetchPage, which appends to
 * cashiers_ and moves offset_ and hasMore_, and then rebuild draws the body again from those
 * fields. Row positions match positions in cashiers_, which is how an activated row finds its
 * register.
 */
#include "pdv/pages/cashier/cashier_history_dialog.h"

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_repository.h"
#include "core/utils/currency_utils.h"
#include "core/utils/date_format_utils.h"
#include "pdv/pages/cashier/cashier_icons.h"
#include "pdv/pages/cashier/cashier_widgets.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

namespace {

Gtk::Widget* cashierHistoryEntry(const CashierModel& cashier) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  row->set_margin_start(8);
  row->set_margin_end(8);
  row->pack_start(*makeCashierRoundBadge(kCashierClosedIcon, AppPalette::error, 15), false, false);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  text->pack_start(*makeLabel(cashier.userName.value_or(""), {"title-small"}), false, false);
  text->pack_start(*makeLabel("Aberto: " + DateFormatUtils::formatDateTime(cashier.openDate),
                              {"body-small", "pdv-outline-text"}),
                   false, false);
  // Without a closing date the line keeps its caption and the value stays blank; a missing closing
  // amount is shown as zero.
  const std::string closed =
      cashier.closeDate ? DateFormatUtils::formatDateTime(*cashier.closeDate) : std::string();
  text->pack_start(*makeLabel("Fechado: " + closed, {"body-small", "pdv-outline-text"}), false,
                   false);
  row->pack_start(*text, true, true);
  Gtk::Label* amount =
      makeLabel(CurrencyUtils::format(cashier.closeAmountCents.value_or(0)), {"title-small"});
  amount->set_line_wrap(false);
  styleWidget(*amount, "font-weight: bold;");
  row->pack_end(*amount, false, false);
  return row;
}

}  // namespace

Task<std::optional<CashierModel>> CashierHistoryDialog::show(Gtk::Widget& context,
                                                             ProviderContainer& container) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* dialog = Gtk::manage(new CashierHistoryDialog(container));
  Task<OverlayHost::Result> shown = host->showDialog(dialog, DialogOptions{});
  OverlayHost::Result answer = co_await std::move(shown);
  // Picking a row is what closes the dialog with a CashierModel. The type is checked before the
  // cast because std::any_cast throws on a mismatch.
  if (!answer || answer->type() != typeid(CashierModel)) {
    co_return std::nullopt;
  }
  co_return std::any_cast<CashierModel>(*answer);
}

CashierHistoryDialog::CashierHistoryDialog(ProviderContainer& container) : DialogRoot(container) {
  set_name("cashier-history-dialog");
  body_.set_size_request(-1, 380);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_vexpand(true);
  scroller_.add(list_);
  list_.set_selection_mode(Gtk::SELECTION_NONE);
  list_.set_activate_on_single_click(true);
  list_.set_header_func([](Gtk::ListBoxRow* row, Gtk::ListBoxRow* before) {
    // The first row gets no separator, and a row that already has one keeps it.
    if (before != nullptr && row->get_header() == nullptr) {
      row->set_header(*Gtk::make_managed<Gtk::Separator>());
    }
  });
  list_.signal_row_activated().connect([this](Gtk::ListBoxRow* row) {
    const int index = row->get_index();
    // The spinner row that follows the registers has index cashiers_.size(), so this range check
    // leaves it without effect.
    if (index >= 0 && static_cast<std::size_t>(index) < cashiers_.size()) {
      closeWith(std::any(cashiers_[static_cast<std::size_t>(index)]));
    }
  });
  scroller_.get_vadjustment()->signal_value_changed().connect([this] { onScroll(); });
  // The range also changes without any scrolling, for example when new rows are laid out.
  // Listening to it lets paging go on while the rows don't yet fill the view.
  scroller_.get_vadjustment()->signal_changed().connect([this] { onScroll(); });

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  Gtk::Button* close = makeButton("Fechar", "pdv-text");
  close->signal_clicked().connect([this] { closeWith(std::nullopt); });
  actions->pack_end(*close, false, false);

  AppDialogOptions frame;
  frame.title = "Histórico de Caixas";
  frame.content = &body_;
  frame.actions = actions;
  frame.icon = makeIcon(kCashierHistoryIcon, 24, AppPalette::accent);
  frame.maxWidth = 450;
  frame.maxHeight = 500;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
  rebuild();
  // The read blocks the main loop, so it waits for idle time and the dialog can come up with its
  // spinner first. Returning false makes it run once.
  firstLoad_ = Glib::signal_idle().connect([this] {
    loadInitial();
    return false;
  });
}

CashierHistoryDialog::~CashierHistoryDialog() {
  // The idle callback holds a bare this, with no guard, so it must not outlive the dialog.
  firstLoad_.disconnect();
}

void CashierHistoryDialog::loadInitial() {
  // When called directly before the idle callback has run, this cancels that callback. Otherwise a
  // second load would follow and append the next page, as offset_ is not reset here.
  firstLoad_.disconnect();
  loading_ = true;
  error_ = false;
  fetchPage();
  loading_ = false;
  rebuild();
}

void CashierHistoryDialog::fetchPage() {
  const std::optional<std::string> storeId = container_.read(activeStoreIdProvider);
  if (!storeId) {
    hasMore_ = false;
    return;
  }
  try {
    const auto page =
        container_.read(cashierRepositoryProvider)->getClosedCashiers(*storeId, offset_);
    for (const auto& cashier : page) {
      cashiers_.push_back(*cashier);
    }
    offset_ += page.size();
    // A full page means there may be more. With 65 registers the pages hold 30, 30 and 5, and the
    // last one ends the paging; with exactly 30, one more read returns an empty page and ends it.
    hasMore_ = page.size() == 30;
  } catch (const std::exception& e) {
    createLogger("cashier")->error("Failed to load closed cashiers: {}", e.what());
    // A failure also stops the paging. Rows loaded earlier stay on screen, and the error text with
    // its retry button appears just when there are none.
    hasMore_ = false;
    error_ = true;
  }
}

void CashierHistoryDialog::loadMore() {
  if (loadingMore_ || !hasMore_) {
    return;
  }
  loadingMore_ = true;
  fetchPage();
  loadingMore_ = false;
  // Needed even when the page came back empty, as it takes the spinner row away.
  rebuild();
}

void CashierHistoryDialog::onScroll() {
  if (loadingMore_ || loading_ || !hasMore_ || cashiers_.empty()) {
    return;
  }
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller_.get_vadjustment();
  // The largest value the scroll position can take. With an upper bound of 1500 and a page size of
  // 300 it is 1200, so loading starts from 1000. If all rows fit, it is 0 and the test holds at
  // once.
  const double maxExtent = adjustment->get_upper() - adjustment->get_page_size();
  if (adjustment->get_value() >= maxExtent - 200) {
    // Outside the adjustment's own signal: the list is rebuilt.
    Glib::signal_idle().connect_once([this, alive = guard()] {
      if (alive.alive()) {
        loadMore();
      }
    });
  }
}

void CashierHistoryDialog::rebuild() {
  // The scroller and the list are members and are used again on later calls; here the scroller is
  // just detached from the body.
  for (Gtk::Widget* child : body_.get_children()) {
    body_.remove(*child);
  }
  for (Gtk::Widget* child : list_.get_children()) {
    list_.remove(*child);
    delete child;
  }
  if (loading_) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(32, 32);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->set_vexpand(true);
    spinner->start();
    body_.pack_start(*spinner, true, true);
  } else if (!cashiers_.empty()) {
    for (const CashierModel& cashier : cashiers_) {
      list_.append(*cashierHistoryEntry(cashier));
    }
    if (hasMore_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_size_request(24, 24);
      spinner->set_margin_top(8);
      spinner->set_margin_bottom(8);
      spinner->start();
      list_.append(*spinner);
      // The spinner was appended after the registers, so its row index equals their count. It must
      // not react to a click as a register would.
      if (Gtk::ListBoxRow* last = list_.get_row_at_index(static_cast<int>(cashiers_.size()))) {
        last->set_activatable(false);
      }
    }
    body_.pack_start(scroller_, true, true);
  } else {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    empty->set_valign(Gtk::ALIGN_CENTER);
    empty->set_vexpand(true);
    empty->pack_start(*makeIcon(kCashierHistoryIcon, 64, AppPalette::mutedText), false, false);
    Gtk::Label* text = makeLabel(
        error_ ? "Não foi possível carregar o histórico" : "Nenhum caixa fechado encontrado",
        {"body-medium", "pdv-outline-text"});
    text->set_xalign(0.5F);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    empty->pack_start(*text, false, false);
    if (error_) {
      Gtk::Button* retry = makeButton("Tentar novamente", "pdv-text", "view-refresh-symbolic");
      retry->set_halign(Gtk::ALIGN_CENTER);
      // After the press: the retry button goes with the rebuilt body.
      retry->signal_clicked().connect([this] {
        Glib::signal_idle().connect_once([this, alive = guard()] {
          if (alive.alive()) {
            loadInitial();
          }
        });
      });
      empty->pack_start(*retry, false, false);
    }
    body_.pack_start(*empty, true, true);
  }
  // Newly made GTK widgets start hidden, so each rebuild has to show them.
  body_.show_all();
}

}  // namespace pdv
