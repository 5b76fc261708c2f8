/*
 * Runs the cash register page: it follows the register's state, lists its movements page by page
 * with two filters, shows the summary and offers the actions that fit the state. A change in a
 * watched provider leads to refresh(), which renews the inputs, toolbar and summary and rebuilds
 * the body; a change of register also restarts the pager and the change listener from an idle.
 * Filters, scrolling and data changes go through the pager and end in refreshDisplay(). The large
 * parts are members that move between the wide and narrow layouts, so each is taken from its old
 * parent before it is packed again. Callbacks and coroutines that can outlast the page carry a
 * guard from alive_.
 */
#include "pdv/pages/cashier/cashier_page.h"

#include <tuple>

#include "core/logging/logger.h"
#include "core/models/catalog/payment_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/cashier/cashier_providers.h"
#include "pdv/cashier/cashier_report_providers.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/pages/cashier/cashier_flows.h"
#include "pdv/pages/cashier/cashier_history_dialog.h"
#include "pdv/pages/cashier/cashier_icons.h"
#include "pdv/pages/cashier/cashier_movement_dialogs.h"
#include "pdv/pages/cashier/cashier_movements_view.h"
#include "pdv/pages/cashier/cashier_widgets.h"
#include "pdv/pages/cashier/resume_panel.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/app_sidebar.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "ui/widgets/keyboard_focus.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

// The toolbar button of an action, by which the focus finds it again.
std::string actionControlName(CashierPage::Action action) {
  // Built from the enum's number, so a button made again for the same action gets the same name,
  // whatever its label says by then.
  return "cashier-action-" + std::to_string(static_cast<int>(action));
}

std::shared_ptr<spdlog::logger> cashierPageLog() {
  static const std::shared_ptr<spdlog::logger> logger = createLogger("cashier-page");
  return logger;
}

// Does nothing for a widget without a parent, so callers need not know which layout last held it.
void unparentCashierWidget(Gtk::Widget& widget) {
  if (Gtk::Container* parent = widget.get_parent()) {
    parent->remove(widget);
  }
}

// Removes every child; managed ones go with it.
void clearCashierBox(Gtk::Container& box) {
  // get_children() returns a list of its own, so removing while looping is sound. Member widgets
  // are not managed: they only lose their parent here and can be packed again.
  for (Gtk::Widget* child : box.get_children()) {
    box.remove(*child);
  }
}

struct CashierActionLabels {
  std::string toolbar;
  std::string menu;
};

// Opening and closing share one action, and its label is the only one that depends on the state;
// that case leaves the switch for the return at the end.
CashierActionLabels cashierActionLabels(CashierPage::Action action, bool open) {
  switch (action) {
    case CashierPage::Action::returnToCurrent:
      return {"Caixa Atual", "Caixa Atual"};
    case CashierPage::Action::newCashierMovement:
      return {"Nova", "Nova movimentação"};
    case CashierPage::Action::sangria:
      return {"Sangria", "Sangria"};
    case CashierPage::Action::print:
      return {"Imprimir resumo", "Imprimir caixa"};
    case CashierPage::Action::history:
      return {"Histórico", "Histórico"};
    case CashierPage::Action::openClose:
      break;
  }
  return open ? CashierActionLabels{"Fechar Caixa", "Fechar Caixa"}
              : CashierActionLabels{"Abrir Caixa", "Abrir Caixa"};
}

// The page's own success toasts, outside the coroutines (GCC 12 and literals
// in coroutine frames).
void cashierPageSuccess(ProviderContainer& container, CashierPage::Action action) {
  switch (action) {
    case CashierPage::Action::newCashierMovement:
      toastsOf(container).success("Movimentação registrada com sucesso!");
      return;
    case CashierPage::Action::sangria:
      toastsOf(container).success("Sangria registrada com sucesso!");
      return;
    // Reached only after opening: runAction asks for no toast here when a register was closed.
    case CashierPage::Action::openClose:
      toastsOf(container).success("Caixa aberto com sucesso!");
      return;
    default:
      return;
  }
}

// All the empty states of the page share one widget name; they differ in their texts alone.
Gtk::Widget* cashierEmptyMovements(const std::string& title,
                                   const std::optional<std::string>& subtitle = std::nullopt) {
  auto* empty = Gtk::make_managed<EmptyState>(kCashierReceiptIcon, title, subtitle);
  empty->set_name("empty-cashier-movements");
  empty->set_vexpand(true);
  return empty;
}

}  // namespace

CashierPage::CashierPage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("cashier-page");
  get_style_context()->add_class("pdv-page");
  table_ = std::make_unique<CashierMovementsTable>(container_);
  list_ = std::make_unique<MobileCashierMovementsList>(container_);
  for (CashierMovementsView* view : {table_.get(), list_.get()}) {
    // The view calls this from an idle that can come after the page is destroyed, so the guard is
    // asked before the page is touched.
    view->onNearEnd = [this, alive = alive_.guard()] {
      if (alive) {
        loadMore();
      }
    };
  }
  // The panel expects a task in any case, so a page that is gone answers with one that is already
  // finished.
  resume_ = std::make_unique<ResumePanel>([this, alive = alive_.guard()]() -> Task<void> {
    if (!alive) {
      return ready();
    }
    return printShown(this, alive);
  });

  toolbar_.set_name("cashier-toolbar");
  toolbar_.set_margin_start(16);
  toolbar_.set_margin_end(16);
  toolbar_.set_margin_top(8);
  toolbar_.set_margin_bottom(8);
  paymentFilter_.set_name("cashier-payment-filter");
  kindFilter_.set_name("cashier-kind-filter");
  // Each filter stands under its name (above it, not beside it: the wide
  // toolbar has no width to spare); the name labels the drop-down for a
  // screen reader too.
  for (auto [field, caption, filter] :
       {std::tuple{&paymentField_, &paymentCaption_, &paymentFilter_},
        std::tuple{&kindField_, &kindCaption_, &kindFilter_}}) {
    caption->get_style_context()->add_class("body-small");
    caption->get_style_context()->add_class("pdv-outline-text");
    caption->set_xalign(0);
    // By the caption, not by the entry it shows ("Todos").
    labelField(*caption, *filter);
    field->pack_start(*caption, false, false);
    field->pack_start(*filter, false, false);
  }
  kindFilter_.append("", "Todos");
  kindFilter_.append("entry", "Entrada");
  kindFilter_.append("withdrawal", "Saída");
  // Set before the signal is connected, so the first choice does not start a load.
  kindFilter_.set_active_id("");
  // Only the operator's own choice counts. Code that fills or sets the drop-down raises filling_
  // first, since set_active_id and remove_all can emit the same signal.
  paymentFilter_.signal_changed().connect([this] {
    if (!filling_) {
      choosePaymentFilter(paymentFilter_.get_active_id().raw());
    }
  });
  kindFilter_.signal_changed().connect([this] {
    if (!filling_) {
      chooseKindFilter(kindFilter_.get_active_id().raw());
    }
  });
  fillPaymentFilter();
  filterRow_.set_homogeneous(true);
  filterRow_.set_margin_start(12);
  filterRow_.set_margin_end(12);
  filterRow_.set_margin_top(8);
  movementsTab_.pack_start(display_, true, true);
  tabs_.add(movementsTab_, "movements", "Movimentações");
  tabSwitcher_.set_stack(tabs_);
  tabSwitcher_.set_halign(Gtk::ALIGN_CENTER);
  display_.set_vexpand(true);
  summary_.set_name("cashier-summary-column");

  // The order counts: refresh() sets the inputs that applyLayout() builds from, and as the page
  // has no children yet it leaves the body alone. applyLayout() then builds the body once.
  refresh();
  applyLayout();
  // The load begins only after the constructor has returned, so its state changes meet a finished
  // page.
  Glib::signal_idle().connect_once([this, alive = alive_.guard()] {
    if (alive) {
      loadCashier();
    }
  });
}

// The layout idle and the change listener capture the page without a guard, so both have to end
// before any member does.
CashierPage::~CashierPage() {
  layoutIdle_.disconnect();
  changes_.cancel();
  // The persistent parts leave their managed parents before those go.
  for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{
           table_.get(), list_.get(), resume_.get(), &display_, &summary_, &filterRow_,
           &paymentFilter_, &kindFilter_, &paymentCaption_, &kindCaption_, &paymentField_,
           &kindField_, &toolbar_, &body_, &tabs_, &tabSwitcher_, &movementsTab_,
           &actionsBox_}) {
    unparentCashierWidget(*widget);
  }
}

CashierMovementsView& CashierPage::movementsView() {
  return wide_ ? *table_ : *list_;
}

// Made anew from payments_ on each call, so names are looked up in the methods last loaded.
PaymentMethodsById CashierPage::methods() const {
  return PaymentModel::paymentsById(payments_);
}

// --- watched inputs ----------------------------------------------------------------

void CashierPage::refresh() {
  // Reading through watches_ is what makes a later change of a provider call refresh() again.
  // state_ and cashControl_ have to be set before refreshToolbar(), which picks the actions from
  // them.
  state_ = watches_.watch(cashierNotifierProvider);
  // A stream without a value keeps the last known flag, so the open/close button does not vanish
  // while it reloads: true followed by no value stays true. Before the first value the flag counts
  // as false.
  if (const std::optional<bool> flag = watches_.watch(activeStoreCashierEnabledStreamProvider)) {
    lastCashControl_ = flag;
  }
  cashControl_ = lastCashControl_.value_or(false);
  const auto& payments = watches_.watch(paymentsStreamProvider);
  std::vector<PaymentModel> loaded = payments.valueIfAny().value_or(std::vector<PaymentModel>{});
  // Compares what the drop-down shows, id and name, so other refreshes do not refill it. The sizes
  // come first because std::equal is given no end for the second list and would read past a
  // shorter one.
  if (loaded.size() != payments_.size() ||
      !std::equal(loaded.begin(), loaded.end(), payments_.begin(),
                  [](const PaymentModel& a, const PaymentModel& b) {
                    return a.id == b.id && a.displayName() == b.displayName();
                  })) {
    payments_ = std::move(loaded);
    fillPaymentFilter();
  }
  followShownRegister();
  refreshToolbar();
  refreshSummary();
  // False only for the call from the constructor, where applyLayout() follows and builds the body.
  if (!get_children().empty()) {
    rebuildBody();
  }
}

// Restarts the list only when the register's id changes: from none to "a" starts a load, a refresh
// with "a" again does not. Changes within the same register come through the listener instead.
void CashierPage::followShownRegister() {
  const std::optional<CashierModel> register_ = shown();
  std::optional<std::string> id;
  if (register_) {
    id = register_->id;
  }
  if (id == lastRegisterId_) {
    return;
  }
  // Stored before the idle runs, so further refreshes in between do not queue a second load.
  lastRegisterId_ = id;
  // refresh() is still at work here; the listener and the list are renewed once it has finished.
  Glib::signal_idle().connect_once([this, alive = alive_.guard()] {
    if (alive) {
      setupDataChangeListener();
      loadCashierMovements();
    }
  });
}

// The old subscription goes first in every case, so a page has at most one and none for a register
// that is no longer shown. A historical register gets no listener and keeps the list it was loaded
// with.
void CashierPage::setupDataChangeListener() {
  changes_.cancel();
  if (!shown() || historical()) {
    return;
  }
  EventStream stream =
      container_.read(dataChangeNotifierProvider)->watch(ResourceType::cashierMovements);
  // The handler receives the error as an exception_ptr, which has to be thrown again to get at its
  // text. It is logged, and the list stays as it is.
  changes_ =
      stream([this] { onMovementsChanged(); },
             [](std::exception_ptr error) {
               try {
                 std::rethrow_exception(error);
               } catch (const std::exception& e) {
                 cashierPageLog()->warn("Cashier movement change stream error: {}", e.what());
               }
             });
}

void CashierPage::onMovementsChanged() {
  // A change can still arrive when no register is shown; there is nothing to compare then.
  const std::optional<CashierModel> register_ = shown();
  if (!register_) {
    return;
  }
  // Movements of other registers (another operator's, another store's
  // arriving by sync) leave the list and the pages scrolled in alone.
  const CashierMovementList all =
      container_.read(cashierMovementRepositoryProvider)->getByCashier(register_->id);
  if (pager_.changedSinceLastLook(all)) {
    // Reloading starts the pager over, so it happens only when this register's movements differ
    // from those last looked at.
    loadCashierMovements();
  }
}

// Starts the list over for the shown register with the pager's current filter. Choosing a filter,
// a change of register and a change of data all end up here.
void CashierPage::loadCashierMovements() {
  const std::optional<CashierModel> register_ = shown();
  std::shared_ptr<CashierMovementRepository> repository =
      container_.read(cashierMovementRepositoryProvider);
  const std::string id = register_ ? register_->id : std::string();
  // Holds the repository and the id by value, so it depends neither on this call's locals nor on a
  // later change of register.
  const CashierMovementPager::Fetch fetch = [repository, id](std::optional<std::size_t> offset,
                                                             std::optional<std::size_t> limit) {
    return repository->getByCashier(id, offset, limit);
  };
  std::optional<std::string> shownId;
  // No register is passed on as an empty optional, not as an empty id.
  if (register_) {
    shownId = id;
  }
  // A failed load is logged and goes no further; the display is refreshed either way, with
  // whatever the pager then holds.
  try {
    pager_.reset(shownId, fetch, methods());
  } catch (const std::exception& e) {
    if (pager_.filter().empty()) {
      cashierPageLog()->error("Failed to load cashier movements page: {}", e.what());
    } else {
      cashierPageLog()->error("Failed to load filtered cashier movements: {}", e.what());
    }
  }
  refreshDisplay();
}

// Runs when the scroll position nears the end, often several times for one page.
void CashierPage::loadMore() {
  std::shared_ptr<CashierMovementRepository> repository =
      container_.read(cashierMovementRepositoryProvider);
  const std::string id = lastRegisterId_.value_or("");
  try {
    // When the pager has nothing to add, the display is left alone; refreshing it would rebuild
    // all rows on each repeated call.
    if (!pager_.loadMore(
            [repository, id](std::optional<std::size_t> offset, std::optional<std::size_t> limit) {
              return repository->getByCashier(id, offset, limit);
            })) {
      return;
    }
  } catch (const std::exception& e) {
    cashierPageLog()->error("Failed to load cashier movements page: {}", e.what());
  }
  refreshDisplay();
}

// Without a user or an active store there is no register to look for, and the state stays as it
// is. The task is detached: the page does not wait for it and hears of the result as a change of
// the watched state.
void CashierPage::loadCashier() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const std::optional<std::string> storeId = container_.read(activeStoreIdProvider);
  if (!user || !storeId) {
    return;
  }
  container_.read(cashierNotifierProvider.notifier()).loadOpenCashier(*storeId, user->id).detach();
}

// --- filters -----------------------------------------------------------------------

void CashierPage::fillPaymentFilter() {
  // Refilling empties the drop-down and sets an entry, which would otherwise look like a choice of
  // the operator and reload the list.
  filling_ = true;
  // Taken from the pager's filter, since remove_all() clears what the drop-down had chosen.
  const std::string chosen = pager_.filter().paymentId.value_or("");
  paymentFilter_.remove_all();
  paymentFilter_.append("", "Todos");
  for (const PaymentModel& method : payments_) {
    paymentFilter_.append(method.id, method.displayName());
  }
  if (!paymentFilter_.set_active_id(chosen)) {
    paymentFilter_.set_active_id("");
  }
  filling_ = false;
}

void CashierPage::choosePaymentFilter(const std::string& id) {
  CashierMovementFilter filter = pager_.filter();
  filter.paymentId = id.empty() ? std::nullopt : std::optional<std::string>(id);
  pager_.setFilter(std::move(filter));
  // Without the flag, setting the entry could emit the signal and call this method again from
  // within itself.
  filling_ = true;
  paymentFilter_.set_active_id(id);
  filling_ = false;
  loadCashierMovements();
}

// The same path for "entry" and "withdrawal", with the payment filter kept; the empty id means
// both kinds.
void CashierPage::chooseKindFilter(const std::string& kind) {
  CashierMovementFilter filter = pager_.filter();
  filter.kind = kind.empty() ? std::nullopt : std::optional<std::string>(kind);
  pager_.setFilter(std::move(filter));
  filling_ = true;
  kindFilter_.set_active_id(kind);
  filling_ = false;
  loadCashierMovements();
}

// --- actions -----------------------------------------------------------------------

std::vector<CashierPage::Action> CashierPage::offeredActions() const {
  // The order here is the order in toolbar and menu. A register open now with cash control on
  // offers new movement, sangria, print, history and close. A historical one offers the way back,
  // print and history, so nothing can be added to it or closed from there.
  std::vector<Action> actions;
  if (historical()) {
    actions.push_back(Action::returnToCurrent);
  } else if (state_.hasOpenCashier()) {
    actions.push_back(Action::newCashierMovement);
    actions.push_back(Action::sangria);
  }
  if (shown()) {
    actions.push_back(Action::print);
  }
  actions.push_back(Action::history);
  if (!historical() && cashControl_) {
    actions.push_back(Action::openClose);
  }
  return actions;
}

void CashierPage::run(Action action) {
  // A dialog of the action gives the focus back to the button that opened
  // it; the buttons are made again when the register opens or closes, and
  // the focus goes to the same action's new button then.
  runAction(this, alive_.guard(), action)
      .onComplete([this, alive = alive_.guard(), action](TaskResult<void>) {
        // The action may have waited on a dialog for long, so the page can be gone by the time it
        // completes.
        if (!alive) {
          return;
        }
        // track_obj ties the idle to the page: if the page is destroyed first, the idle is
        // dropped, so the lambda needs no guard of its own.
        Glib::signal_idle().connect_once(
            sigc::track_obj(
                [this, action] {
                  // Focus that already rests somewhere is left there; only a lost one is moved to
                  // the action's current button.
                  if (focusLost(*this)) {
                    restoreFocus(*this, FocusMark{actionControlName(action), 0});
                  }
                },
                *this),
            Glib::PRIORITY_DEFAULT_IDLE);
      });
}

// Works on its own copy of the register, so a change of the shown one during the prompt does not
// alter what is printed. The page is not touched after the wait.
Task<void> CashierPage::printShown(CashierPage* self, AliveToken::Guard alive) {
  std::optional<CashierModel> register_ = self->shown();
  if (!register_) {
    co_return;
  }
  Task<void> printing =
      maybePromptAndPrintCashier(std::move(*register_), WidgetContext::of(*self), self->container_);
  co_await std::move(printing);
  (void)alive;
}

// Static, with the page as a pointer: after each co_await the page can be gone, so from there on
// the code uses the container and asks the guard before it goes on.
Task<void> CashierPage::runAction(CashierPage* self, AliveToken::Guard alive, Action action) {
  ProviderContainer& container = self->container_;
  CashierNotifier& notifier = container.read(cashierNotifierProvider.notifier());
  // Read at the moment of the click rather than taken from state_. This copy is not renewed by the
  // waits further down.
  const CashierState state = container.read(cashierNotifierProvider);
  switch (action) {
    case Action::returnToCurrent:
      notifier.clearHistoricalView();
      co_return;
    case Action::newCashierMovement:
    case Action::sangria: {
      // The button was made for an earlier state, so an open register is asked for again before
      // the dialog is shown.
      if (!state.hasOpenCashier()) {
        co_return;
      }
      Task<bool> showing = action == Action::sangria
                               ? SangriaDialog::show(*self, container)
                               : NewCashierMovementDialog::show(*self, container);
      const bool written = co_await std::move(showing);
      // A cancelled dialog gives false and no toast. The movement itself reaches the list through
      // the change listener, not from here.
      if (written && alive) {
        cashierPageSuccess(container, action);
      }
      co_return;
    }
    case Action::print: {
      Task<void> printing = printShown(self, alive);
      co_await std::move(printing);
      co_return;
    }
    case Action::history: {
      Task<std::optional<CashierModel>> picking = CashierHistoryDialog::show(*self, container);
      std::optional<CashierModel> picked = co_await std::move(picking);
      // Closing the history without a choice leaves the shown register as it is.
      if (picked && alive) {
        container.read(cashierNotifierProvider.notifier()).viewHistoricalCashier(*picked);
      }
      co_return;
    }
    case Action::openClose:
      break;
  }
  // From here on it is opening or closing. While the state is loading it is not settled which of
  // the two applies, so the click has no effect.
  if (state.isLoading) {
    co_return;
  }
  if (state.hasOpenCashier()) {
    // The flow's answer is not used: no success toast is shown from here after closing.
    Task<bool> closing = runCloseCashierFlow(WidgetContext::of(*self), container, state.cashier);
    co_await std::move(closing);
    co_return;
  }
  Task<std::optional<CashierModel>> opening =
      runOpenCashierFlow(WidgetContext::of(*self), container);
  const std::optional<CashierModel> opened = co_await std::move(opening);
  // An empty result means no register was opened, so there is nothing to announce.
  if (opened && alive) {
    cashierPageSuccess(container, Action::openClose);
  }
}

// --- layout ------------------------------------------------------------------------

void CashierPage::setWide(bool wide) {
  // From now on the width no longer decides: on_size_allocate() keeps to this value. The layout
  // changes at once, not from an idle as after a resize.
  forcedWide_ = wide;
  if (wide != wide_) {
    wide_ = wide;
    applyLayout();
  }
}

// Decides after each allocation whether the layout or the width of the summary column has to
// change. The work is left to an idle because GTK does not expect children to be replaced while
// sizes are being handed out.
void CashierPage::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool wide = forcedWide_.value_or(allocation.get_width() >= kWideFrom);
  // The summary column is only in the wide layout of a shown register; with
  // no register its request stays as it was, and comparing it anyway would
  // rebuild the body on every frame.
  const bool hasColumn = wide && shown().has_value();
  int current = 0;
  int ignored = 0;
  summary_.get_size_request(current, ignored);
  // Ends the cycle of resizing and rebuilding: rebuildBody() requests the column width for the
  // allocated width, so the allocation that follows finds it equal and returns here.
  if (wide == wide_ &&
      (!hasColumn || current == cashierSummaryColumnWidth(allocation.get_width()))) {
    return;
  }
  // While a window edge is dragged many allocations arrive; only the last one's idle is kept.
  layoutIdle_.disconnect();
  layoutIdle_ = Glib::signal_idle().connect([this, wide] {
    // Compared again because setWide() can have changed the layout since the idle was queued. If
    // the layout is right, only the column width was off and the body alone is rebuilt.
    if (wide != wide_) {
      wide_ = wide;
      applyLayout();
    } else {
      rebuildBody();
    }
    return false;
  });
}

void CashierPage::applyLayout() {
  // Both are members that go on being used, so they are taken out before the rest, the managed top
  // bar, is cleared away.
  unparentCashierWidget(toolbar_);
  unparentCashierWidget(body_);
  clearCashierBox(*this);
  AppTopBarOptions bar;
  bar.titleText = "Caixa";
  if (!wide_) {
    // Only the narrow layout has this button, and with it the menu with the same actions as the
    // wide toolbar. It is made again with each top bar, so the pointer is reset in the wide
    // layout.
    menuButton_ = Gtk::make_managed<Gtk::MenuButton>();
    menuButton_->set_name("cashier-actions-menu");
    menuButton_->set_relief(Gtk::RELIEF_NONE);
    menuButton_->set_image(*makeIcon("view-more-symbolic", 20));
    setAccessibleName(*menuButton_, "Mais ações");
    menuButton_->set_popup(menu_);
    bar.actions.push_back(menuButton_);
    bar.openDrawer = [this] { showSidebarDrawer(*this, container_).detach(); };
  } else {
    menuButton_ = nullptr;
  }
  pack_start(*Gtk::manage(new AppTopBar(container_, std::move(bar))), false, false);
  if (wide_) {
    pack_start(toolbar_, false, false);
  }
  pack_start(body_, true, true);
  // The action buttons are made first; rebuildBody() then places the box that holds them.
  refreshToolbar();
  rebuildBody();
  show_all();
}

void CashierPage::rebuildBody() {
  // Rebuilding follows every resize: the tab the operator chose stays chosen.
  const Glib::ustring chosenTab = tabs_.get_visible_child_name();
  // A GTK widget has one parent at a time, so every part is freed before either layout packs it
  // again.
  for (Gtk::Widget* widget :
       std::initializer_list<Gtk::Widget*>{&display_, &summary_, &filterRow_, &paymentField_,
                                           &kindField_, &tabs_, &tabSwitcher_}) {
    unparentCashierWidget(*widget);
  }
  clearCashierBox(body_);
  clearCashierBox(toolbar_);
  clearCashierBox(filterRow_);
  // The fixed widths are for the wide toolbar; -1 takes the request back so that the narrow row
  // can share its width evenly.
  paymentFilter_.set_size_request(wide_ ? 200 : -1, -1);
  kindFilter_.set_size_request(wide_ ? 150 : -1, -1);
  if (wide_) {
    toolbar_.pack_start(paymentField_, false, false);
    toolbar_.pack_start(kindField_, false, false);
    // In the narrow layout this box stays without a parent, and the actions are reached through
    // the menu.
    unparentCashierWidget(actionsBox_);
    toolbar_.pack_end(actionsBox_, false, false);
  } else {
    filterRow_.pack_start(paymentField_, true, true);
    filterRow_.pack_start(kindField_, true, true);
  }
  // Without a register neither the list nor the summary is placed; the wide toolbar keeps its
  // filters and actions.
  if (!shown()) {
    body_.pack_start(*cashierEmptyMovements("Abra o caixa para ver movimentações"), true, true);
  } else if (wide_) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->pack_start(display_, true, true);
    row->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), false, false);
    // Has to use the same function as on_size_allocate(); a different width here would never
    // compare equal there, and the body would be rebuilt again and again.
    summary_.set_size_request(cashierSummaryColumnWidth(get_allocated_width()), -1);
    row->pack_start(summary_, false, false);
    body_.pack_start(*row, true, true);
  } else {
    // Takes back the fixed width that the wide layout may have left on the column.
    summary_.set_size_request(-1, -1);
    movementsTab_.pack_start(filterRow_, false, false);
    movementsTab_.pack_start(display_, true, true);
    // Taken out and added again on each rebuild, so it comes after the movements page in the
    // switcher.
    tabs_.add(summary_, "summary", "Resumo");
    body_.pack_start(tabSwitcher_, false, false);
    body_.pack_start(tabs_, true, true);
  }
  refreshDisplay();
  body_.show_all();
  toolbar_.show_all();
  // Has to follow show_all(), as a stack does not switch to a child that is hidden. Any name but
  // "summary", also the empty one of a stack without a visible page, leads to the movements.
  if (!wide_ && shown()) {
    tabs_.set_visible_child(chosenTab == "summary" ? "summary" : "movements");
  }
}

// Makes toolbar buttons and menu items from the same list in both layouts, so the two offer the
// same actions whichever of them is on screen.
void CashierPage::refreshToolbar() {
  const std::vector<Action> actions = offeredActions();
  const bool open = state_.hasOpenCashier();
  // Noted before the buttons are removed, since the focus goes with them.
  const std::optional<FocusMark> focused = markFocus(actionsBox_);
  clearCashierBox(actionsBox_);
  for (Gtk::Widget* item : menu_.get_children()) {
    menu_.remove(*item);
  }
  for (const Action action : actions) {
    const CashierActionLabels labels = cashierActionLabels(action, open);
    auto* item = Gtk::make_managed<Gtk::MenuItem>(labels.menu);
    item->signal_activate().connect([this, action] { run(action); });
    // Only opening and closing wait for the state to load; the other actions stay usable.
    item->set_sensitive(action != Action::openClose || !state_.isLoading);
    menu_.append(*item);

    Gtk::Widget* control = nullptr;
    switch (action) {
      case Action::returnToCurrent:
        control = makeButton(labels.toolbar, "pdv-outlined", "go-previous-symbolic");
        break;
      case Action::newCashierMovement:
        control = makeButton(labels.toolbar, "pdv-outlined", "list-add-symbolic");
        break;
      case Action::sangria: {
        Gtk::Button* button = makeButton(labels.toolbar, "pdv-outlined", kCashierSangriaIcon);
        styleWidget(*button, "color: " + argbToCss(AppPalette::warning) +
                                 "; border-color: " + argbToCss(AppPalette::warning) + ";");
        control = button;
        break;
      }
      case Action::print:
        // This control starts the print task itself instead of going through run(), and its task
        // asks the guard as the page may be gone.
        control = makeCashierGuardedIconButton(kCashierPrintIcon, labels.toolbar,
                                               [this, alive = alive_.guard()]() -> Task<void> {
                                                 if (!alive) {
                                                   return ready();
                                                 }
                                                 return printShown(this, alive);
                                               });
        break;
      case Action::history: {
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_relief(Gtk::RELIEF_NONE);
        setIconTooltip(*button, labels.toolbar);
        button->add(*makeIcon(kCashierHistoryIcon, 20));
        control = button;
        break;
      }
      case Action::openClose: {
        Gtk::Button* button =
            makeButton(labels.toolbar, "pdv-filled", open ? kCashierClosedIcon : kCashierOpenIcon);
        if (open) {
          styleWidget(*button, "background-image: none; background-color: " +
                                   argbToCss(AppPalette::warning) + "; color: #1F1F1F;");
        }
        button->set_sensitive(!state_.isLoading);
        control = button;
        break;
      }
    }
    // The name that run() looks for when it gives the focus back after a dialog.
    control->set_name(actionControlName(action));
    // A control that is not itself a Gtk::Button gets no click handler here and has to bring its
    // own.
    if (auto* button = dynamic_cast<Gtk::Button*>(control)) {
      button->signal_clicked().connect([this, action] { run(action); });
    }
    actionsBox_.pack_start(*control, false, false);
  }
  menu_.show_all();
  actionsBox_.show_all();
  // Set only if the focus was among these buttons, so a refresh does not draw it away from another
  // part of the page.
  if (focused) {
    restoreFocus(actionsBox_, *focused);
  }
}

void CashierPage::refreshSummary() {
  clearCashierBox(summary_);
  unparentCashierWidget(*resume_);
  // All inputs are watched before a case is chosen, so a change in any of them refreshes the page
  // even while the spinner or the error is shown.
  const AsyncValue<CashierMovementList>& movements =
      watches_.watch(cashierCashierMovementsProvider);
  const CashierReport& report = watches_.watch(cashierReportProvider);
  const std::vector<CashierPaymentSummary>& payments =
      watches_.watch(cashierPaymentSummaryProvider);
  const CashierSalesTotals& sales = watches_.watch(cashierSalesTotalsProvider);
  const std::optional<CashierOrderTypeReport>& orderTypes =
      watches_.watch(cashierOrderTypeReportProvider);
  if (movements.hasValue()) {
    // The count comes from the provider and not from the pager, so neither the filters nor the
    // pages loaded so far change it.
    ResumePanelInputs inputs{state_, movements.value().size(), report, payments, sales, orderTypes};
    resume_->update(inputs);
    resume_->set_vexpand(true);
    summary_.pack_start(*resume_, true, true);
  } else if (movements.hasError()) {
    Gtk::Label* error =
        makeLabel("Erro ao carregar resumo: " + movements.errorMessage(), {"body-medium"});
    error->set_xalign(0.5F);
    error->set_valign(Gtk::ALIGN_CENTER);
    summary_.pack_start(*error, true, true);
  } else {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(32, 32);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    summary_.pack_start(*spinner, true, true);
  }
  summary_.show_all();
}

// The two views are members and are taken out before the box is cleared; whatever else stands
// there is managed and goes with the clearing.
void CashierPage::refreshDisplay() {
  unparentCashierWidget(*table_);
  unparentCashierWidget(*list_);
  clearCashierBox(display_);
  // The spinner is for a list with nothing to show yet. Rows already there stay visible while the
  // pager loads.
  if (pager_.movements().empty() && pager_.loading()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(32, 32);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    display_.pack_start(*spinner, true, true);
  } else if (!pager_.movements().empty()) {
    CashierMovementsView& view = movementsView();
    // Gives the view everything loaded so far, together with the register its receipts need and
    // the methods by which payments are named.
    view.show(CashierMovementsInput{pager_.movements(), pager_.hasMore(), shown(), methods()});
    // Just one of the two views is placed; the other keeps its old rows without a parent until the
    // layout changes.
    display_.pack_start(view, true, true);
  } else if (historical()) {
    // Asked before shown(), so an empty historical register does not get the hint to finish
    // orders, which is meant for the register in use.
    display_.pack_start(*cashierEmptyMovements("Nenhuma movimentação neste caixa"), true, true);
  } else if (shown()) {
    display_.pack_start(
        *cashierEmptyMovements("Nenhuma movimentação ainda",
                               std::string("Finalize pedidos para registrar vendas")),
        true, true);
  } else {
    display_.pack_start(*cashierEmptyMovements("Abra o caixa para ver movimentações"), true, true);
  }
  display_.show_all();
}

}  // namespace pdv
