/*
 * Runs the cancellation of one order in a side drawer, from choosing a reason to reporting the
 * outcome. The constructor reads the fiscal note, derives the scope from it, builds the fixed
 * frame and then loads the reasons, either at once or through a remote call. The body is thrown
 * away and redrawn from loading_, error_, reasons_ and selected_ whenever these change, so widgets
 * inside it must not be kept across a redraw. Confirming locks the drawer through submitting_ and
 * starts a coroutine that either closes the drawer with true or unlocks it after an error.
 * Coroutines outlive the call that starts them, so they test an alive guard after waiting before
 * they touch the drawer.
 */
#include "pdv/widgets/forms/cancellation_reason_drawer.h"

#include <boost/json.hpp>

#include "core/exceptions/app_exception.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/utils/readable_error_message.h"
#include "core/utils/text_utils.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/session/session_providers.h"
#include "pdv/widgets/forms/form_support.h"
#include "pdv/workflow/cancellation_reasons_catalog.h"
#include "pdv/workflow/fiscal_cancellation_exception.h"
#include "pdv/workflow/order_cancellation_service.h"
#include "pdv/workflow/ports/cash_register_port.h"
#include "pdv/workflow/ports/fiscal_port.h"
#include "ui/overlay/overlay_host.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

constexpr const char* kReasonDrawerLogger = "CancellationReasonDrawer";

// Prefers the AppException's own message, which may differ from what what() returns; other
// exceptions have only what().
std::string errorText(const std::exception& e) {
  if (const auto* app = dynamic_cast<const AppException*>(&e)) {
    return app->message();
  }
  return e.what();
}

// Destroys the widgets instead of just removing them. get_children() returns a separate list, so
// the loop is not disturbed as the box empties. Pointers to the old children dangle afterwards,
// and the caller has to drop them.
void destroyChildren(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) {
    gtk_widget_destroy(child->gobj());
  }
}

Gtk::Separator* thinDivider() {
  auto* separator = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_HORIZONTAL));
  separator->get_style_context()->add_class("pdv-divider");
  return separator;
}

}  // namespace

// The channel is worked out from the order_ member because the parameter has already been moved
// from.
CancellationReasonDrawer::CancellationReasonDrawer(ProviderContainer& container, OrderModel order,
                                                   std::function<void(bool)> onClose)
    : container_(container),
      order_(std::move(order)),
      onClose_(std::move(onClose)),
      channel_(CancellationChannel::of(order_)) {
  set_name("cancellation-drawer");
  // A failing fiscal port does not stop the drawer from opening. note_ then stays without a value,
  // and the scope and the hint below are resolved from that.
  try {
    note_ = container_.read(fiscalPortProvider)->currentNote(order_.id);
  } catch (const std::exception& e) {
    createLogger(kReasonDrawerLogger)
        ->warn("Fiscal note unavailable for order {}: {}", order_.id, e.what());
  }
  // The scope is settled once, here. The same value later goes to the cancellation service and
  // picks the success message, so the two agree.
  scope_ = CancellationScopeResolver::resolve(note_);
  nfceUnavailable_ = CancellationScopeResolver::nfceUnavailableReason(note_);
  buildFrame();
  // Comes last because it may start a coroutine that redraws the body, which buildFrame() has to
  // have placed in the column first.
  loadReasons();
}

CancellationReasonDrawer::~CancellationReasonDrawer() = default;

void CancellationReasonDrawer::buildFrame() {
  get_style_context()->add_class("pdv-page");
  set_size_request(kWidth, -1);
  // An overlay draws no background of its own; the column does.
  column_.get_style_context()->add_class("pdv-page");
  add(column_);

  header_.set_margin_start(16);
  header_.set_margin_end(8);
  header_.set_margin_top(12);
  header_.set_margin_bottom(4);
  title_.set_text("Cancelar pedido #" + order_.control);
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_single_line_mode(true);
  title_.get_style_context()->add_class("title-large");
  title_.get_style_context()->add_class("bold");
  header_.pack_start(title_, true, true);
  close_.set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
  close_.set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(close_, "Fechar");
  close_.set_name("cancellation-close");
  close_.signal_clicked().connect([this] { finish(false); });
  header_.pack_end(close_, false, false);
  column_.pack_start(header_, false, false);

  subtitle_.set_text(cancellationSubtitle(channel_));
  subtitle_.set_xalign(0);
  subtitle_.set_line_wrap(true);
  subtitle_.set_max_width_chars(50);
  subtitle_.set_margin_start(16);
  subtitle_.set_margin_end(16);
  subtitle_.set_margin_bottom(12);
  subtitle_.get_style_context()->add_class("body-small");
  column_.pack_start(subtitle_, false, false);
  column_.pack_start(*thinDivider(), false, false);

  nfceHint_.set_name("cancellation-nfce-hint");
  // Keeps the show_all() at the end of buildFrame() from revealing an empty hint. The flag also
  // makes show_all() skip this box when called on it directly, so the notice and the box are shown
  // separately below.
  nfceHint_.set_no_show_all(true);
  if (nfceUnavailable_) {
    auto* notice =
        makeNotice("dialog-information-symbolic", *nfceUnavailable_, AppPalette::warning);
    tintWidget(*notice, AppPalette::warning, true);
    nfceHint_.pack_start(*notice, false, false);
    nfceHint_.set_margin_start(16);
    nfceHint_.set_margin_end(16);
    nfceHint_.set_margin_top(12);
    nfceHint_.set_margin_bottom(4);
    notice->show_all();
    nfceHint_.show();
  }
  column_.pack_start(nfceHint_, false, false);
  column_.pack_start(*thinDivider(), false, false);

  auto* scroller = Gtk::manage(new Gtk::ScrolledWindow());
  // With no horizontal scrolling, long reasons have to wrap within the drawer's width; only the
  // height scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  body_.set_margin_start(8);
  body_.set_margin_end(8);
  scroller->add(body_);
  column_.pack_start(*scroller, true, true);
  column_.pack_start(*thinDivider(), false, false);

  DialogActionButtons::Options options;
  options.confirmLabel = "Cancelar pedido";
  options.cancelLabel = "Voltar";
  options.destructive = true;
  options.confirmIcon = "process-stop-symbolic";
  options.onCancel = [this] { finish(false); };
  options.onConfirm = [this] { confirm(); };
  actions_ = Gtk::manage(new DialogActionButtons(std::move(options)));
  actions_->get_style_context()->add_class("pdv-dialog-actions");
  column_.pack_start(*actions_, false, false);

  // While a cancellation runs, a translucent layer takes every tap.
  cover_.set_name("cancellation-cover");
  auto css = Gtk::CssProvider::create();
  css->load_from_data("* { background-color: rgba(0, 0, 0, 0.4); }");
  // One step above application priority, so this background wins over a rule in a stylesheet
  // installed at the application level.
  cover_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  cover_.add_events(Gdk::BUTTON_PRESS_MASK);
  // Returning true ends the handling of the press, so it does not travel on to the widgets that
  // contain the cover.
  cover_.signal_button_press_event().connect([](GdkEventButton*) { return true; });
  auto* spinner = Gtk::manage(new CorvelLoading());
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->start();
  cover_.add(*spinner);
  // The cover must stay hidden through show_all(), or the drawer would open blocked.
  // setSubmitting() is what shows and hides it; the spinner inside is shown now so that it appears
  // with the cover.
  cover_.set_no_show_all(true);
  spinner->show();
  add_overlay(cover_);

  show_all();
  updateConfirm();
}

// Starts from a clean state, so a reload forgets the earlier error and choice. The food99 channel
// is tested first, then ifood, and what is left gets the local list. Only the ifood branch waits
// for a reply.
void CancellationReasonDrawer::loadReasons() {
  loading_ = true;
  error_.reset();
  selected_.reset();
  // Draws the spinner. For the lists available at once, the second redraw below replaces it before
  // control returns to the main loop, so it is seen only during the remote call.
  rebuildBody();
  try {
    if (channel_.food99) {
      reasons_ = CancellationReasonsCatalog::food99(order_.food99 ? order_.food99->deliveryType
                                                                  : std::nullopt);
      loading_ = false;
    } else if (channel_.ifood) {
      // The coroutine redraws the body itself when the reply arrives. Returning here leaves
      // loading_ set and skips the redraw below.
      fetchIfoodReasons(this, alive_.guard()).detach();
      return;
    } else {
      reasons_ = localCancellationReasons();
      loading_ = false;
    }
  } catch (const std::exception& e) {
    createLogger(kReasonDrawerLogger)
        ->error("Failed to load cancellation reasons for order {}: {}", order_.id, e.what());
    loading_ = false;
    error_ = "Não foi possível carregar os motivos. Tente novamente.";
  }
  rebuildBody();
}

Task<void> CancellationReasonDrawer::fetchIfoodReasons(CancellationReasonDrawer* self,
                                                       AliveToken::Guard alive) {
  // Copied so that the error log below can name the order even if the drawer was destroyed during
  // the call.
  const std::string orderId = self->order_.id;
  try {
    RemoteCall call = self->container_.read(orderRemoteCallProvider);
    Task<RpcResult> request = call(kIfoodCancellationReasonsAction,
                                   boost::json::object{{"orderId", orderId}}, kReasonsTimeout);
    RpcResult result = co_await std::move(request);
    // The drawer may have gone while the call was running; from here on self may be used only if
    // the guard still holds.
    if (!alive) {
      co_return;
    }
    // A reply that reports failure shows its own message through cancellationReasonsCallError(),
    // while an exception gets the fixed text below. Both end in the error state with its retry
    // action.
    if (!result.success) {
      self->loading_ = false;
      self->error_ = cancellationReasonsCallError(result.message);
    } else {
      self->reasons_ = readCancellationReasonsReply(result.data);
      self->loading_ = false;
    }
  } catch (const std::exception& e) {
    // Logged before the guard is tested, so a failure is recorded even when nobody is left to see
    // it. Only local values are used up to that test.
    createLogger(kReasonDrawerLogger)
        ->error("Failed to load cancellation reasons for order {}: {}", orderId, e.what());
    if (!alive) {
      co_return;
    }
    self->loading_ = false;
    self->error_ = "Não foi possível carregar os motivos. Tente novamente.";
  }
  self->rebuildBody();
}

// Shows exactly one state, tested in this order: loading, error, no reasons, list. Loading wins
// over an old error, and an error wins over an empty list.
void CancellationReasonDrawer::rebuildBody() {
  destroyChildren(body_);
  // The row and note pointers refer to widgets just destroyed, so they are reset before anything
  // can read them. noteText() returns an empty string until a new note field is built.
  rows_.clear();
  noteView_ = nullptr;
  noteBuffer_.reset();
  if (loading_) {
    auto* spinner = Gtk::manage(new CorvelLoading());
    spinner->set_name("cancellation-loading");
    spinner->start();
    spinner->set_margin_top(48);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    body_.pack_start(*spinner, false, false);
  } else if (error_) {
    auto* state = Gtk::manage(new ErrorState(*error_, [this] { retry(); }));
    state->set_name("cancellation-error");
    state->set_margin_top(32);
    body_.pack_start(*state, false, false);
  } else if (reasons_.empty()) {
    auto* state = Gtk::manage(new EmptyState("process-stop-symbolic", "Sem motivos disponíveis",
                                             std::string("Este pedido não pode ser cancelado "
                                                         "aqui no momento.")));
    state->set_name("cancellation-empty");
    state->set_vexpand(true);
    state->set_size_request(-1, 320);
    body_.pack_start(*state, true, true);
  } else {
    body_.set_margin_top(8);
    for (std::size_t i = 0; i < reasons_.size(); ++i) {
      if (i > 0) {
        body_.pack_start(*thinDivider(), false, false);
      }
      auto* row = Gtk::manage(new Gtk::Button());
      row->set_name("cancellation-reason");
      row->set_relief(Gtk::RELIEF_NONE);
      auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
      auto* mark = Gtk::manage(new Gtk::Image());
      // An empty selection equals no index, so nothing is marked before the first choice. With
      // selected_ at 1, only the second row gets the checked icon.
      const bool chosen = selected_ == i;
      mark->set_from_icon_name(chosen ? "radio-checked-symbolic" : "radio-symbolic",
                               Gtk::ICON_SIZE_BUTTON);
      if (chosen) {
        tintWidget(*mark, AppPalette::accent);
      }
      auto* text = Gtk::manage(new Gtk::Label(reasons_[i].description));
      text->set_xalign(0);
      text->set_line_wrap(true);
      text->set_max_width_chars(45);
      text->get_style_context()->add_class("body-medium");
      content->pack_start(*mark, false, false);
      content->pack_start(*text, true, true);
      row->add(*content);
      row->signal_clicked().connect([this, i] {
        // The row is rebuilt by its own click: leave its handler first.
        auto alive = alive_.guard();
        // The guard is captured with the call because the drawer can be destroyed before the main
        // loop becomes idle; the queued selection then does nothing.
        Glib::signal_idle().connect_once([this, alive, i] {
          if (alive) {
            selectReason(i);
          }
        });
      });
      rows_.push_back(row);
      body_.pack_start(*row, false, false);
    }
    // The note field exists only while a reason that the channel counts as "other" is selected.
    // For the rest noteBuffer_ stays null, which selectReason() relies on.
    if (const auto reason = selectedReason(); reason && channel_.isOther(*reason)) {
      auto* field = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
      field->set_margin_start(8);
      field->set_margin_end(8);
      field->set_margin_top(8);
      auto* label = Gtk::manage(new Gtk::Label("Descreva o motivo"));
      label->set_xalign(0);
      label->get_style_context()->add_class("label-large");
      field->pack_start(*label, false, false);
      auto* frame = Gtk::manage(new Gtk::Frame());
      noteView_ = Gtk::manage(new Gtk::TextView());
      noteView_->set_name("cancellation-note");
      noteView_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
      noteView_->set_accepts_tab(false);  // Tab moves on to the next control
      noteView_->set_size_request(-1, 56);
      noteView_->set_left_margin(8);
      noteView_->set_top_margin(6);
      noteBuffer_ = noteView_->get_buffer();
      // Typing redraws nothing; it only re-evaluates the confirm button, so the cursor and focus
      // stay in the field.
      noteBuffer_->signal_changed().connect([this] { updateConfirm(); });
      frame->add(*noteView_);
      field->pack_start(*frame, false, false);
      auto* helper = Gtk::manage(new Gtk::Label("Mínimo 4 caracteres"));
      helper->set_xalign(0);
      helper->get_style_context()->add_class("body-small");
      helper->get_style_context()->add_class("pdv-muted");
      field->pack_start(*helper, false, false);
      body_.pack_start(*field, false, false);
      // Focus is taken when the field is mapped, since it has no window to receive it while being
      // built. Connecting before body_.show_all() matters, because that call can map the field at
      // once.
      noteView_->signal_map().connect([this] {
        if (noteView_ != nullptr) {
          noteView_->grab_focus();
        }
      });
    }
  }
  body_.show_all();
  updateConfirm();
}

// Checks the index against the current list, so a stale one yields nothing rather than reading
// past the end: index 2 with two reasons gives no reason.
std::optional<IfoodCancellationReason> CancellationReasonDrawer::selectedReason() const {
  if (!selected_ || *selected_ >= reasons_.size()) {
    return std::nullopt;
  }
  return reasons_[*selected_];
}

std::string CancellationReasonDrawer::noteText() const {
  return noteBuffer_ ? std::string(noteBuffer_->get_text()) : std::string();
}

// Ignored while a cancellation runs, so the reason shown stays the one that was sent.
void CancellationReasonDrawer::selectReason(std::size_t index) {
  if (submitting_ || index >= reasons_.size()) {
    return;
  }
  // The text is read before rebuildBody() drops the buffer. Clicking the selected "other" row
  // again keeps what was typed. Moving to an ordinary reason discards it, and coming back to
  // "other" then starts with an empty field.
  const std::string keep = channel_.isOther(reasons_[index]) ? noteText() : std::string();
  selected_ = index;
  rebuildBody();
  if (noteBuffer_) {
    noteBuffer_->set_text(keep);
  }
  updateConfirm();
}

// Holds the one rule for enabling the button: the channel, reason and note must satisfy
// canConfirmCancellation() and nothing may be running. Call it after a change to any of these.
// Without the button row it does nothing.
void CancellationReasonDrawer::updateConfirm() {
  if (actions_ == nullptr) {
    return;
  }
  const bool can = canConfirmCancellation(channel_, selectedReason(), noteText());
  actions_->confirmButton().set_sensitive(can && !submitting_);
}

// submitting_ is set first because updateConfirm() reads it. That call comes last so that its
// verdict on the confirm button stands: after a failed attempt the button is enabled again only if
// the choice is still valid.
void CancellationReasonDrawer::setSubmitting(bool submitting) {
  submitting_ = submitting;
  actions_->setLoading(submitting);
  close_.set_sensitive(!submitting);
  cover_.set_visible(submitting);
  updateConfirm();
}

// Reports the result at most once. While a cancellation runs, finish(false) from the close or back
// button is ignored, but finish(true) passes.
void CancellationReasonDrawer::finish(bool cancelled) {
  if (closed_ || (submitting_ && !cancelled)) {
    return;
  }
  // Set before the callback, so a nested call to finish() made from within it returns at once.
  closed_ = true;
  if (onClose_) {
    onClose_(cancelled);
  }
}

// Repeats the check behind the button's sensitivity, so calling it directly with no reason, an
// invalid note or a cancellation under way has no effect.
void CancellationReasonDrawer::confirm() {
  const auto reason = selectedReason();
  if (submitting_ || !reason || !canConfirmCancellation(channel_, reason, noteText())) {
    return;
  }
  std::optional<std::string> note;
  // Only an "other" reason carries a note, trimmed at both ends: "  cliente desistiu " is sent as
  // "cliente desistiu". Otherwise the service receives no note at all.
  if (channel_.isOther(*reason)) {
    note = std::string(trimUnicodeSpace(noteText()));
  }
  // The lock goes on before the coroutine starts, so a second press finds submitting_ set and
  // cannot send the order twice.
  setSubmitting(true);
  runCancel(this, alive_.guard(), *reason, std::move(note)).detach();
}

// Finds the open cashier to pass to the cancellation, which applies only to an order whose status
// is "finished". No id comes back when the order has another status, no store is active, cashiers
// are disabled or none is open. A destroyed drawer gives the same empty result, so the caller has
// to test its own guard.
Task<std::optional<std::string>> CancellationReasonDrawer::resolveCashierId(
    CancellationReasonDrawer* self, AliveToken::Guard alive, std::string userId) {
  if (self->order_.statusCurrent != "finished") {
    co_return std::nullopt;
  }
  const std::optional<std::string> storeId = self->container_.read(activeStoreIdProvider);
  if (!storeId) {
    co_return std::nullopt;
  }
  std::shared_ptr<CashRegisterPort> cashRegister = self->container_.read(cashRegisterPortProvider);
  Task<bool> enabledTask = cashRegister->cashierEnabled();
  const bool enabled = co_await std::move(enabledTask);
  if (!enabled || !alive) {
    co_return std::nullopt;
  }
  Task<void> load = cashRegister->loadOpenCashier(*storeId, userId);
  co_await std::move(load);
  if (!alive) {
    co_return std::nullopt;
  }
  // Read only after loadOpenCashier() has completed, since that call is what brings the port's
  // current cashier up to date for this store and user.
  const auto cashier = cashRegister->currentCashier();
  if (cashier && cashier->isOpen()) {
    co_return cashier->id;
  }
  co_return std::nullopt;
}

Task<void> CancellationReasonDrawer::runCancel(CancellationReasonDrawer* self,
                                               AliveToken::Guard alive,
                                               IfoodCancellationReason reason,
                                               std::optional<std::string> note) {
  const std::string orderId = self->order_.id;
  // Taken up front because it is still used after the drawer may have gone. The container itself
  // has to outlive the coroutine.
  ProviderContainer& container = self->container_;
  // The handlers below only log and record a text. The toast and the unlocking follow in one
  // place, behind a single guard test.
  std::optional<std::string> toastError;
  try {
    const std::string userId = container.read(authenticatedUserIdProvider);
    const std::string userName = container.read(authenticatedUserNameProvider);
    Task<std::optional<std::string>> cashierTask = resolveCashierId(self, alive, userId);
    const std::optional<std::string> cashierId = co_await std::move(cashierTask);
    // If the drawer went while the cashier was being looked up, the coroutine stops before the
    // service is called and the order is left as it was.
    if (!alive) {
      co_return;
    }
    std::shared_ptr<OrderCancellationService> service =
        container.read(orderCancellationServiceProvider);
    Task<OrderModel> cancelling =
        service->cancel(cashierId, note, self->order_, reason, self->scope_, userId, userName);
    co_await std::move(cancelling);
    // The order is already cancelled at this point. The inner try keeps a failed acknowledgement
    // from reaching the handlers below, which would tell the operator that the cancellation
    // failed. It runs before the guard test, so the alert is acknowledged even if the drawer has
    // gone.
    try {
      container.read(orderAlertAcknowledgerProvider)(orderId);
    } catch (const std::exception& e) {
      createLogger(kReasonDrawerLogger)
          ->warn("Order alert not acknowledged for {}: {}", orderId, e.what());
    }
    if (!alive) {
      co_return;
    }
    container.read(toastProvider.notifier())
        .success(cancellationSuccessMessage(self->channel_, self->scope_));
    // Clears just the flag. setSubmitting(false) would also lift the cover and enable the buttons
    // on a drawer about to close. finish() may lead to the drawer's removal, so self is not used
    // after it.
    self->submitting_ = false;
    self->finish(true);
    co_return;
  } catch (const UnsupportedOperationError& e) {
    createLogger(kReasonDrawerLogger)
        ->warn("Cancellation unsupported for order {}: {}", orderId, e.what());
    toastError = std::string(e.what()).empty() ? "Operação não disponível neste PDV" : e.what();
  } catch (const FiscalCancellationException& e) {
    createLogger(kReasonDrawerLogger)
        ->warn("NFC-e cancellation rejected for order {}: {}", orderId,
               fiscalCancellationStatusName(e.result().status));
    // The message can be absent or present but empty; both fall back to the fixed text, so the
    // toast is never blank.
    const auto& message = e.result().message;
    toastError = message && !message->empty() ? *message : "Não foi possível cancelar a NFC-e";
  } catch (const std::exception& e) {
    createLogger(kReasonDrawerLogger)
        ->error("Cancellation failed for order {}: {}", orderId, e.what());
    toastError = "Falha ao cancelar: " + readableErrorMessage(errorText(e));
  }
  if (!alive) {
    co_return;
  }
  if (toastError) {
    container.read(toastProvider.notifier()).error(*toastError);
  }
  // The body is not rebuilt, so the chosen reason and the typed note survive the failure and the
  // operator can confirm again.
  self->setSubmitting(false);
}

// Resolves to true once the order is cancelled and to false when the operator closes or goes back.
// It is empty when the context has no overlay host or the panel closes without a value.
Task<std::optional<bool>> CancellationReasonDrawer::show(Gtk::Widget& context,
                                                         ProviderContainer& container,
                                                         OrderModel order) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  // The close callback has to be passed to the constructor, before the drawer's address is known.
  // This shared cell starts null and is filled right after construction; until then the callback
  // does nothing.
  auto drawerRef = std::make_shared<CancellationReasonDrawer*>(nullptr);
  auto* drawer = Gtk::manage(
      new CancellationReasonDrawer(container, std::move(order), [host, drawerRef](bool cancelled) {
        if (*drawerRef != nullptr) {
          host->close(**drawerRef, std::any(cancelled));
        }
      }));
  *drawerRef = drawer;
  // Dismissal is the drawer's own decision: none while a cancellation runs.
  DialogOptions options;
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showSidePanel(drawer, options);
  // Installed before the wait, because the coroutine resumes only once the panel has closed. The
  // test runs at each attempt to dismiss, so it sees the current submitting state.
  installDismissal(*drawer, *host, [drawer] { return !drawer->submitting(); });
  OverlayHost::Result result = co_await std::move(shown);
  // Two kinds of emptiness are checked: no result, and a result holding no value. What remains
  // must be the bool stored by the close callback, as any_cast throws on another type.
  if (!result || !result->has_value()) {
    co_return std::nullopt;
  }
  co_return std::any_cast<bool>(*result);
}

}  // namespace pdv
