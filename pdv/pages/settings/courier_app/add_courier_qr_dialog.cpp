/*
 * Draws a pairing's QR code and runs the dialog that obtains the pairing, counts it down and waits
 * for a phone to claim it. show() opens the dialog and calls createPairing(), whose coroutine
 * runCreate() stores a pairing or an error text and, on success, starts two timers. One timer
 * drives tick(), which updates the remaining time; the other starts runCheck(), which closes the
 * dialog on a claimed or approved pairing. The view comes from rebuild(), which reads loading_,
 * error_, pairing_ and timeLeft_, so these must be set before it is called.
 */
#include "pdv/pages/settings/courier_app/add_courier_qr_dialog.h"

#include <qrencode.h>

#include <cmath>
#include <set>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/settings/courier_app_texts.h"
#include "pdv/widgets/dialogs/courier_pairing_prompt.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

constexpr int kCourierQrMargin = 2;  // modules of white around the code

// Returns a square matrix with true for dark. An empty payload or a failed encoding gives an empty
// matrix, which on_draw() shows as a plain white square.
std::vector<std::vector<bool>> courierQrModules(const std::string& payload) {
  std::vector<std::vector<bool>> rows;
  if (payload.empty()) {
    return rows;
  }
  // Version 0 lets libqrencode choose the smallest symbol that fits the payload at error
  // correction level M.
  QRcode* code = QRcode_encodeString8bit(payload.c_str(), 0, QR_ECLEVEL_M);
  if (code == nullptr) {
    createLogger("CourierApp")->error("QR code not encoded ({} bytes)", payload.size());
    return rows;
  }
  const int width = code->width;
  rows.assign(width, std::vector<bool>(width, false));
  for (int y = 0; y < width; ++y) {
    for (int x = 0; x < width; ++x) {
      // The library stores one byte per module, row by row, and only the lowest bit is the colour,
      // so the other bits are masked off. With a width of 25, column 3 of row 2 is data[53].
      rows[y][x] = (code->data[y * width + x] & 1) != 0;
    }
  }
  QRcode_free(code);
  return rows;
}

// A missing store is thrown as the same exception type as a service failure, so runCreate() shows
// it through the same error path.
[[noreturn]] void courierQrThrowNoActiveStore() {
  throw CourierAppException(0, std::nullopt, "Nenhuma loja ativa");
}

// Both places that compute timeLeft_ take the time from here, so the first value and the later
// ticks follow the same provided clock.
UtcTime courierQrNow(ProviderContainer& container) {
  return std::chrono::floor<std::chrono::microseconds>(
      container.read(courierClockProvider)->nowUtc());
}

void toastCourierApproved(ProviderContainer& container, const CourierPairing& pairing) {
  toastsOf(container).success(courierAccountLabel(pairing.account) + " agora é motoboy da loja");
}

}  // namespace

CourierQrCode::CourierQrCode() {
  set_name("courier-qr-code");
  set_size_request(240, 240);
  set_halign(Gtk::ALIGN_CENTER);
}

void CourierQrCode::setPayload(const std::string& payload) {
  // An equal payload is encoded again only when the last attempt left no modules.
  if (payload == payload_ && !modules_.empty()) {
    return;
  }
  payload_ = payload;
  modules_ = courierQrModules(payload);
  queue_draw();
}

bool CourierQrCode::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  // The code is kept square and centred: an allocation of 300 by 240 gives side 240, left 30 and
  // top 0.
  const double side = std::min(width, height);
  const double left = (width - side) / 2;
  const double top = (height - side) / 2;
  cr->set_source_rgb(1, 1, 1);
  cr->rectangle(left, top, side, side);
  cr->fill();
  if (modules_.empty()) {
    return true;
  }
  const int count = static_cast<int>(modules_.size()) + 2 * kCourierQrMargin;
  // Whole pixels per module keep the edges sharp for the phone's camera.
  const double module = std::max(1.0, std::floor(side / count));
  // The pixels left over by rounding are split evenly around the code. For 25 modules in a side of
  // 240, count is 29 and module is 8, so 232 pixels are used, 4 remain on each side, and the first
  // dark module can start at 4 + 16 = 20.
  const double offsetX = left + (side - module * count) / 2 + module * kCourierQrMargin;
  const double offsetY = top + (side - module * count) / 2 + module * kCourierQrMargin;
  cr->set_source_rgb(0, 0, 0);
  for (std::size_t y = 0; y < modules_.size(); ++y) {
    for (std::size_t x = 0; x < modules_[y].size(); ++x) {
      if (modules_[y][x]) {
        cr->rectangle(offsetX + x * module, offsetY + y * module, module, module);
      }
    }
  }
  cr->fill();
  return true;
}

Task<void> AddCourierQrDialog::show(Gtk::Widget& context, ProviderContainer& container) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return;
  }
  auto* dialog = Gtk::manage(new AddCourierQrDialog(container));
  // The task is awaited only after createPairing() has run; awaiting it here would hold the
  // request back until the dialog had closed.
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  dialog->createPairing();
  co_await std::move(shown);
}

AddCourierQrDialog::AddCourierQrDialog(ProviderContainer& container) : DialogRoot(container) {
  set_name("add-courier-qr-dialog");
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  content_->get_style_context()->add_class("pdv-dialog-body");
  AppDialogOptions frame;
  frame.title = "Adicionar motoboy do app";
  frame.icon = makeIcon("camera-photo-symbolic", 24, AppPalette::accent);
  frame.content = content_;
  frame.maxWidth = 420;
  frame.maxHeight = 620;
  setFrame(Gtk::make_managed<AppDialog>(std::move(frame)));
  // Closed by any means: nothing ticks or asks any more.
  signal_unmap().connect([this] {
    // GTK also unmaps a widget when a parent is hidden, so the timers stop only if the dialog has
    // really closed.
    if (!isOpen()) {
      stopTimers();
    }
  });
  rebuild();
}

// The timer callbacks hold a bare pointer to the dialog, so they must not outlive it.
AddCourierQrDialog::~AddCourierQrDialog() {
  stopTimers();
}

void AddCourierQrDialog::stopTimers() {
  countdown_.cancel();
  poll_.cancel();
}

void AddCourierQrDialog::createPairing() {
  stopTimers();
  // Raised before runCreate() copies it, so the new request carries the new number and answers
  // still on their way for older ones no longer match.
  ++generation_;
  loading_ = true;
  error_.reset();
  pairing_.reset();
  rebuild();
  runCreate(this, guard()).detach();
}

// Static, with the dialog as a plain pointer: it can be destroyed during the co_await, so the
// guard has to be asked before self is used again.
Task<void> AddCourierQrDialog::runCreate(AddCourierQrDialog* self, DialogGuard guard) {
  ProviderContainer& container = self->container_;
  const int generation = self->generation_;
  std::optional<CourierPairing> created;
  std::optional<CourierAppException> failure;
  try {
    const std::optional<std::string> storeId = container.read(activeStoreIdProvider);
    if (!storeId) {
      courierQrThrowNoActiveStore();
    } else {
      std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
      created = co_await service->createPairing(*storeId);
    }
  } catch (const CourierAppException& error) {
    failure = error;
  } catch (const std::exception& error) {
    // The details go to the log only; the user gets the text for a bad response instead of the
    // exception's own words.
    createLogger("CourierApp")->error("pairing not created: {}", error.what());
    failure = CourierAppException::badResponse(0);
  }
  // The order matters: generation_ may be read only once the guard has said that the dialog still
  // exists. If generation_ has moved from 1 to 2 meanwhile, the answer to request 1 is dropped
  // here.
  if (!guard.alive() || generation != self->generation_) {
    co_return;
  }
  self->loading_ = false;
  if (failure) {
    // After a failure no timer is started; the retry button of the error view begins again with
    // createPairing().
    self->error_ = courierPairingErrorText(failure->code(), failure->message());
    self->rebuild();
    co_return;
  }
  self->pairing_ = std::move(created);
  // Computed before rebuild(), which picks the countdown or the expired view by this value.
  self->timeLeft_ = courierPairingTimeLeft(self->pairing_->expiresAt, courierQrNow(container));
  self->rebuild();
  std::shared_ptr<Scheduler> scheduler = container.read(schedulerProvider);
  self->countdown_ = scheduler->every(kCountdownPeriod, [self] { self->tick(); });
  // A check does not wait for the one before it, so two can overlap when an answer takes longer
  // than the period. handled_ makes sure that only the first conclusive one acts.
  self->poll_ = scheduler->every(kPollPeriod, [self] {
    if (!self->isOpen()) {
      self->stopTimers();
      return;
    }
    if (self->pairing_ && !self->handled_) {
      runCheck(self, self->guard(), self->pairing_->id).detach();
    }
  });
}

void AddCourierQrDialog::tick() {
  if (!isOpen()) {
    stopTimers();
    return;
  }
  if (!pairing_) {
    return;
  }
  const bool hadTime = timeLeft_.count() > 0;
  timeLeft_ = courierPairingTimeLeft(pairing_->expiresAt, courierQrNow(container_));
  // Only reaching zero changes which widgets are needed. Going from 5 s to 4 s just rewrites the
  // label, which spares encoding the QR code every second.
  if (hadTime != (timeLeft_.count() > 0)) {
    rebuild();
    return;
  }
  if (countdownLabel_ != nullptr) {
    countdownLabel_->set_text("Expira em " + courierPairingCountdown(timeLeft_));
  }
}

Task<void> AddCourierQrDialog::runCheck(AddCourierQrDialog* self, DialogGuard guard,
                                        std::string pairingId) {
  ProviderContainer& container = self->container_;
  const int generation = self->generation_;
  // Looked up before the wait, while the dialog is still inside its host; the approval question is
  // later shown from this context, not from the closing dialog.
  OverlayHost* host = OverlayHost::of(*self);
  std::shared_ptr<WidgetContext> navigator =
      host != nullptr ? WidgetContext::of(*host) : std::shared_ptr<WidgetContext>();
  std::optional<CourierPairing> answer;
  try {
    std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
    answer = co_await service->pairing(pairingId);
  } catch (const std::exception& error) {
    // The next tick asks again.
    createLogger("CourierApp")->debug("pairing check failed: {}", error.what());
  }
  // A failed request leaves answer empty and changes nothing, so polling simply goes on.
  if (!answer || !guard.alive() || self->handled_ || generation != self->generation_) {
    co_return;
  }
  switch (answer->status) {
    case CourierPairingStatus::claimed: {
      // Set before anything else, so an overlapping check that answers later returns above instead
      // of asking a second time.
      self->handled_ = true;
      self->poll_.cancel();
      std::shared_ptr<std::set<std::string>> shown = container.read(courierShownPairingsProvider);
      // The id is looked up in a shared set: if the question for this pairing was already shown,
      // the dialog only closes. A null set counts as not shown.
      const bool alreadyAsked = shown && shown->count(answer->id) > 0;
      self->stopTimers();
      self->closeWith();
      // From here on only locals are used, because self may be gone once the dialog has closed.
      // The host can have gone as well, hence mounted().
      if (!alreadyAsked && navigator && navigator->mounted()) {
        co_await CourierPairingPrompt::showApproval(*navigator->widget(), container, *answer);
      }
      co_return;
    }
    // Reached when claim and approval both happened between two checks. There is nothing left to
    // ask, so the board is reloaded and the dialog closes.
    case CourierPairingStatus::approved:
      self->handled_ = true;
      self->stopTimers();
      toastCourierApproved(container, *answer);
      container.read(courierBoardProvider.notifier()).scheduleLoad();
      self->closeWith();
      co_return;
    case CourierPairingStatus::expired:
      self->poll_.cancel();
      self->timeLeft_ = std::chrono::milliseconds::zero();
      self->rebuild();
      co_return;
    default:
      co_return;
  }
}

void AddCourierQrDialog::rebuild() {
  for (Gtk::Widget* child : content_->get_children()) {
    content_->remove(*child);  // managed: removing it destroys it
  }
  // These pointed at children that were just destroyed; tick() and the accessors rely on null
  // meaning that the widget is not in the current view.
  qr_ = nullptr;
  again_ = nullptr;
  countdownLabel_ = nullptr;
  if (loading_) {
    auto* ring = Gtk::make_managed<InlineLoadingIcon>(32, AppPalette::accent);
    ring->start();
    ring->set_halign(Gtk::ALIGN_CENTER);
    ring->set_margin_top(32);
    ring->set_margin_bottom(32);
    content_->pack_start(*ring, false, false);
  } else if (error_) {
    Gtk::Label* text = makeLabel(*error_, {"body-medium"});
    text->set_name("courier-qr-error");
    text->set_justify(Gtk::JUSTIFY_CENTER);
    text->set_xalign(0.5);
    content_->pack_start(*text, false, false);
    again_ = makeButton("Tentar de novo", "pdv-outlined");
    again_->set_name("courier-qr-retry");
    again_->set_halign(Gtk::ALIGN_CENTER);
    again_->signal_clicked().connect([this] { createPairing(); });
    content_->pack_start(*again_, false, false);
  } else if (pairing_) {
    Gtk::Label* hint = makeLabel("Peça para o motoboy abrir o app e ler este código.",
                                 {"body-medium"});
    hint->set_xalign(0.5);
    hint->set_justify(Gtk::JUSTIFY_CENTER);
    content_->pack_start(*hint, false, false);
    qr_ = Gtk::make_managed<CourierQrCode>();
    qr_->setPayload(pairing_->qrPayload);
    const bool expired = timeLeft_.count() <= 0;
    qr_->set_opacity(expired ? 0.3 : 1.0);
    content_->pack_start(*qr_, false, false);
    if (!expired) {
      Gtk::Label* countdown =
          makeLabel("Expira em " + courierPairingCountdown(timeLeft_), {"title-small"});
      countdown->set_name("courier-qr-countdown");
      countdown->set_xalign(0.5);
      // Set in this branch only, so tick() has a label to write to just while the countdown is
      // visible.
      countdownLabel_ = countdown;
      content_->pack_start(*countdown, false, false);
    } else {
      Gtk::Label* gone = makeLabel("O código venceu.", {"title-small"});
      gone->set_name("courier-qr-expired");
      gone->set_xalign(0.5);
      content_->pack_start(*gone, false, false);
      again_ = makeButton("Gerar outro", "pdv-filled");
      again_->set_name("courier-qr-new");
      again_->set_halign(Gtk::ALIGN_CENTER);
      again_->signal_clicked().connect([this] { createPairing(); });
      content_->pack_start(*again_, false, false);
    }
  }
  content_->show_all();
}

}  // namespace pdv
