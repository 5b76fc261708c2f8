/*
 * Settles a courier's pay and cash at the end of a shift: free functions turn typed text into
 * cents and metres and amounts into Portuguese texts, and a model drives the form. The model loads
 * a preview from the courier service, fills the editable fields from it, and derives difference,
 * total and validity from those fields on demand instead of storing them. Confirming sends the
 * fields, applies the answer, and only then books a cash withdrawal if one was wanted and a
 * cashier was open. Reopening asks first and then puts the returned preview back into the form.
 * The busy flag, the load generation and the alive guard keep overlapping answers, events and a
 * closed form from disturbing each other, so code that runs after an await has to ask the guard
 * before it touches the model.
 */
#include "pdv/couriers/courier_settlement.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <date/date.h>

#include "core/utils/currency_utils.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/couriers/courier_app_exception.h"
#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_events.h"
#include "pdv/display/date_time_display.h"
#include "pdv/session/session_providers.h"
#include "pdv/workflow/ports/toast_port.h"

namespace pdv {

namespace {

constexpr const char* kSettlementMinus = "\xE2\x88\x92";  // U+2212
constexpr const char* kSettlementDot = " \xC2\xB7 ";      // " · "
constexpr const char* kSettlementTimes = " \xC3\x97 ";    // " × "
// Shown in two cases: no cashier was open before the settlement was sent, or the withdrawal
// reported that nothing was written.
constexpr const char* kOpenTheDrawer = "Abra o caixa para pagar pela gaveta";

std::string settlementTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  // Text of nothing but whitespace ends here, so the search from the end below is sure to find a
  // character.
  if (first == std::string::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return text.substr(first, last - first + 1);
}

// Letters, not bytes: a comment of accented words counts like one without.
std::size_t settlementCharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) {
    // In UTF-8 the bytes after a letter's first have the form 10xxxxxx; skipping them counts each
    // code point once. "ação" is 6 bytes but counts as 4.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

// The decision time is part of the comparison, so a settlement reopened and confirmed again under
// the same id still counts as a new decision. onEvent uses this to ignore news it already shows.
bool sameSettlementDecision(const CourierSettlement& a, const CourierSettlement& b) {
  return a.id == b.id && a.status.position() == b.status.position() && a.decidedAt == b.decidedAt;
}

}  // namespace

// ---- Texts ----

std::string settlementAdjustmentLabel(SettlementAdjustmentKind kind) {
  switch (static_cast<SettlementAdjustmentKind::Value>(kind)) {
    case SettlementAdjustmentKind::extraTrip:
      return "Viagem extra";
    case SettlementAdjustmentKind::advance:
      return "Vale";
    case SettlementAdjustmentKind::bonus:
      return "Bônus";
    case SettlementAdjustmentKind::other:
      break;
  }
  // Reached by the kind other and by a value outside the cases above.
  return "Outro";
}

// Zero carries no sign; other amounts show theirs, with the typographic minus instead of the ASCII
// hyphen.
std::string settlementSigned(std::int64_t cents) {
  if (cents == 0) {
    return CurrencyUtils::format(0);
  }
  if (cents < 0) {
    // The absolute value of the most negative amount does not fit; such an
    // amount cannot be typed, but a record could carry it.
    const std::int64_t magnitude = cents == INT64_MIN ? INT64_MAX : -cents;
    return std::string(kSettlementMinus) + CurrencyUtils::format(magnitude);
  }
  return "+" + CurrencyUtils::format(cents);
}

std::string settlementTime(UtcTime at, const date::time_zone* zone) {
  return DateTimeDisplayExtensions::localTime(at, zone);
}

// Names one decision, not one settlement: the same id decided again at another time gives another
// key and can be booked again. Flooring to milliseconds fixes the fraction at three digits, as in
// "14:05:00.000Z", so equal decisions give equal keys.
std::string settlementDrawerKey(const CourierSettlement& settlement) {
  const auto millis = std::chrono::floor<std::chrono::milliseconds>(settlement.decidedAt);
  return settlement.id + "@" + date::format("%FT%T", millis) + "Z";
}

// Builds the line from the parts that apply, joined by dots. A missing rule is said in words,
// while the mode "none" adds no delivery part, so the result can be empty when the other amounts
// are zero too.
std::string settlementBreakdownLine(std::int64_t adjustmentsCents, std::int64_t dailyCents,
                                    std::int64_t deliveriesPayCents,
                                    const std::vector<DeliveryPay>& perDelivery,
                                    std::int64_t rainCents,
                                    const std::optional<SettlementPayRule>& rule) {
  std::vector<std::string> parts;
  if (!rule) {
    parts.emplace_back("Pagamento por entrega não definido");
  } else if (rule->mode != "none") {
    std::string part = "Entregas " + CurrencyUtils::format(deliveriesPayCents);
    // The empty check comes first because front() on an empty list is undefined. Four deliveries
    // of 700 cents each read as 4 × that price; with one at 900 the text falls back to the rule's
    // percentage or price per km.
    bool allSame = !perDelivery.empty();
    for (const DeliveryPay& pay : perDelivery) {
      allSame = allSame && pay.cents == perDelivery.front().cents;
    }
    if (allSame) {
      part += " (" + std::to_string(perDelivery.size()) + kSettlementTimes +
              CurrencyUtils::format(perDelivery.front().cents) + ")";
    } else if (rule->mode == "fee_share" && rule->feeShareBps) {
      part += " (" + CurrencyUtils::formatPercentBps(*rule->feeShareBps) + " da taxa)";
    } else if (rule->mode == "per_km" && rule->perKmCents) {
      part += " (" + CurrencyUtils::format(*rule->perKmCents) + "/km)";
    }
    parts.push_back(std::move(part));
  }
  if (dailyCents != 0) {
    parts.push_back("Diária " + CurrencyUtils::format(dailyCents));
  }
  if (rainCents != 0) {
    parts.push_back("Chuva " + CurrencyUtils::format(rainCents));
  }
  if (adjustmentsCents != 0) {
    parts.push_back("Ajustes " + settlementSigned(adjustmentsCents));
  }
  std::string line;
  for (const std::string& part : parts) {
    line += (line.empty() ? "" : kSettlementDot) + part;
  }
  return line;
}

// Known codes win over the status. Status 0, which runConfirm treats as a possibly lost answer, is
// the one case where the exception's own message is shown.
std::string settlementConfirmError(const CourierAppException& error) {
  const std::string code = error.code().value_or("");
  if (code == "shift_open") {
    return "Encerre o turno para acertar";
  }
  if (code == "settlement_confirmed") {
    return "Este acerto já foi confirmado";
  }
  if (code == "comment_required") {
    return "Explique a diferença do dinheiro";
  }
  if (code == "invalid_adjustment") {
    return "Confira os valores e motivos dos ajustes";
  }
  if (error.status() == 0) {
    return "Não foi possível confirmar o acerto: " + error.message();
  }
  return "Não foi possível confirmar o acerto";
}

// ---- Field readers ----

std::int64_t settlementDigitsCents(const std::string& text) {
  // Digits are read as cents and everything else is skipped, so "1.234,56" gives 123456 and "5"
  // gives 5 cents. A minus sign is dropped too, which is why rows keep their sign in a separate
  // flag.
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      continue;
    }
    // A rest too long to read is unreadable, which reads as nothing.
    if (value > (INT64_MAX - (c - '0')) / 10) {
      return 0;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

// Reads kilometres typed with comma or point: "3,5" gives 3500 metres. Empty text, a second
// separator as in "1.234,5", letters and negative distances give no value.
std::optional<std::int64_t> settlementKmToMeters(const std::string& text) {
  std::string number = settlementTrimmed(text);
  for (char& c : number) {
    if (c == ',') {
      c = '.';
    }
  }
  if (number.empty()) {
    return std::nullopt;
  }
  // A plain decimal number: digits with at most one point, nothing else.
  bool point = false;
  bool digit = false;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      // Accepted once; a second point fails this test and ends in the refusal below.
      point = true;
    } else if (!(i == 0 && (c == '+' || c == '-'))) {
      return std::nullopt;
    }
  }
  // Catches a lone sign or point, which passes the loop but holds no number.
  if (!digit) {
    return std::nullopt;
  }
  const double km = std::strtod(number.c_str(), nullptr);
  // The upper bound keeps the rounding below within 64 bits, and in a range where a double still
  // holds whole metres exactly.
  if (!std::isfinite(km) || km < 0 || km * 1000 > 9.0e15) {
    return std::nullopt;
  }
  // Rounds instead of truncating, since a decimal such as 1.001 has no exact double and its
  // product could fall just under the whole metre.
  return static_cast<std::int64_t>(std::llround(km * 1000));
}

std::string settlementMetersToKm(std::int64_t meters) {
  const bool negative = meters < 0;
  // Negating in unsigned arithmetic is defined even for the most negative value, whose magnitude
  // does not fit the signed type.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(meters) : static_cast<std::uint64_t>(meters);
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 1000);
  if (magnitude % 1000 != 0) {
    std::string decimals = std::to_string(magnitude % 1000);
    // Pads to three digits before the trailing zeros go: 2050 metres leave 50, which becomes "050"
    // and then "05", giving "2,05" and not "2,5".
    decimals.insert(0, 3 - decimals.size(), '0');
    // Ends before the text is empty, because the remainder is not zero here.
    while (decimals.back() == '0') {
      decimals.pop_back();
    }
    text += "," + decimals;
  }
  return text;
}

// ---- The form ----

bool settlementNeedsComment(std::int64_t differenceCents) {
  // The limit itself is still free of a comment: a difference of 100 cents either way passes, 101
  // needs an explanation.
  return std::llabs(differenceCents) > 100;
}

// The length is taken after trimming, so spaces cannot fill up the ten characters. With a small
// difference any comment passes, even none.
bool settlementCommentOk(std::int64_t differenceCents, const std::string& comment) {
  return !settlementNeedsComment(differenceCents) ||
         settlementCharacterCount(settlementTrimmed(comment)) >= 10;
}

// ---- Rows ----

SettlementAdjustmentRow SettlementAdjustmentRow::make(SettlementAdjustmentKind kind,
                                                      std::int64_t cents,
                                                      std::optional<std::int64_t> kmM,
                                                      std::optional<std::string> note) {
  SettlementAdjustmentRow row;
  row.kind = kind;
  // An advance is negative whatever sign the amount came with; for the other kinds the sign of the
  // amount decides.
  row.negative = kind == SettlementAdjustmentKind::advance || cents < 0;
  const std::int64_t magnitude = cents >= 0 ? cents : cents == INT64_MIN ? INT64_MAX : -cents;
  // Zero becomes an empty field, so a freshly added row starts invalid until a value is typed.
  row.valueText = cents == 0 ? "" : CurrencyUtils::formatNumber(magnitude);
  row.kmText = kmM ? settlementMetersToKm(*kmM) : "";
  row.noteText = note.value_or("");
  return row;
}

std::int64_t SettlementAdjustmentRow::cents() const {
  const std::int64_t value = settlementDigitsCents(valueText);
  // The parsed value lies between 0 and INT64_MAX, so negating it cannot overflow. "5,00" in an
  // advance row counts as -500.
  return negative ? -value : value;
}

std::optional<std::string> SettlementAdjustmentRow::trimmedNote() const {
  std::string note = settlementTrimmed(noteText);
  if (note.empty()) {
    return std::nullopt;
  }
  return note;
}

// The first problem wins: a value that reads as zero, which includes one too long to read, then a
// missing reason, demanded only for the kind other.
std::optional<std::string> SettlementAdjustmentRow::error() const {
  if (settlementDigitsCents(valueText) == 0) {
    return "Informe o valor";
  }
  if (kind == SettlementAdjustmentKind::other && !trimmedNote()) {
    return "Informe o motivo";
  }
  return std::nullopt;
}

// Holds the keys of drawer withdrawals begun or done. A running confirm keeps its own shared
// pointer to the set, so it can still add or erase a key after its model was closed.
const Provider<SettlementDrawerBookings> settlementDrawerBookingsProvider{
    "settlementDrawerBookingsProvider",
    [](Ref&) { return std::make_shared<std::set<std::string>>(); }};

// ---- The model ----

CourierSettlementModel::CourierSettlementModel(ProviderContainer& container, std::string shiftId,
                                               std::string courierName, bool ended)
    : container_(container),
      shiftId_(std::move(shiftId)),
      courierName_(std::move(courierName)),
      ended_(ended) {}

CourierSettlementModel::~CourierSettlementModel() { events_.cancel(); }

void CourierSettlementModel::start() {
  // While the shift runs there is nothing to settle: view() stays at notReady, and neither the
  // subscription nor the load is made.
  if (!ended_) {
    return;
  }
  // Subscribing before the first load leaves no gap in which a decision could go unnoticed.
  const CourierEventFeed<CourierSettlement> feed = container_.read(courierSettlementEventsProvider);
  if (feed) {
    AliveToken::Guard guard = alive_.guard();
    events_ = feed([this, guard](const CourierSettlement& settlement) {
      if (guard.alive()) {
        onEvent(settlement);
      }
    });
  }
  load();
}

// The order of the tests is the rule. An open shift hides everything else, and a failed load hides
// an older preview, while a reload still in flight keeps the older preview on screen.
CourierSettlementModel::View CourierSettlementModel::view() const {
  if (!ended_ || (preview_ && preview_->shiftOpen)) {
    return View::notReady;
  }
  if (loadFailed_) {
    return View::loadFailed;
  }
  if (!preview_) {
    return View::loading;
  }
  // Confirmed needs the settlement itself as well as the flag; without it there is nothing to
  // show, so the form stays.
  if (!preview_->confirmed || !preview_->settlement) {
    return View::edit;
  }
  return View::confirmed;
}

std::int64_t CourierSettlementModel::expectedCashCents() const {
  return preview_ ? preview_->summary.cashCents : 0;
}

std::int64_t CourierSettlementModel::differenceCents() const {
  // Positive when the courier handed in more than the summary expects, negative when less: 9500
  // received against 10000 gives -500, which then needs a comment.
  return settlementDigitsCents(cashText_) - expectedCashCents();
}

bool CourierSettlementModel::needsComment() const {
  return settlementNeedsComment(differenceCents());
}

bool CourierSettlementModel::commentOk() const {
  return settlementCommentOk(differenceCents(), commentText_);
}

// Looks only at the busy flag and the fields, not at whether a preview is loaded; confirm() adds
// that by also asking for the edit view.
bool CourierSettlementModel::canConfirm() const {
  if (busy_ || !commentOk()) {
    return false;
  }
  for (const SettlementAdjustmentRow& row : rows_) {
    if (row.error()) {
      return false;
    }
  }
  return true;
}

std::int64_t CourierSettlementModel::rainBonusCents() const {
  return preview_ && preview_->rule ? preview_->rule->rainBonusCents.value_or(0) : 0;
}

// The tick alone pays nothing: without a rule, or with a rule that has no positive bonus, the
// result is zero.
std::int64_t CourierSettlementModel::rainCents() const {
  return rained_ && rainBonusCents() > 0 ? rainBonusCents() : 0;
}

std::int64_t CourierSettlementModel::adjustmentsCents() const {
  std::int64_t sum = 0;
  for (const SettlementAdjustmentRow& row : rows_) {
    sum += row.cents();
  }
  return sum;
}

// Worked in cents: deliveries 2800, daily 3000, rain 500 and an advance row of -1000 make 5300. It
// is zero before a preview arrives.
std::int64_t CourierSettlementModel::totalCents() const {
  if (!preview_) {
    return 0;
  }
  return preview_->breakdown.deliveriesPayCents + preview_->breakdown.dailyCents + rainCents() +
         adjustmentsCents();
}

// True for a reopened settlement whose pay had already left the drawer. runConfirm then keeps the
// paid mark but makes no second withdrawal.
bool CourierSettlementModel::alreadyPaid() const {
  return preview_ && !preview_->confirmed && preview_->settlement &&
         preview_->settlement->status == CourierSettlementStatus::reopened &&
         preview_->settlement->paidFromDrawer;
}

std::string CourierSettlementModel::breakdownText() const {
  if (!preview_) {
    return {};
  }
  return settlementBreakdownLine(adjustmentsCents(), preview_->breakdown.dailyCents,
                                 preview_->breakdown.deliveriesPayCents,
                                 preview_->breakdown.perDelivery, rainCents(), preview_->rule);
}

SettlementInput CourierSettlementModel::input() const {
  SettlementInput input;
  input.cashReceivedCents = settlementDigitsCents(cashText_);
  input.cardChecked = cardChecked_;
  input.rained = rained_;
  for (const SettlementAdjustmentRow& row : rows_) {
    SettlementAdjustment adjustment;
    adjustment.kind = row.kind;
    adjustment.cents = row.cents();
    // Km goes along only for an extra trip; text that settlementKmToMeters cannot read is sent as
    // no distance.
    if (row.kind == SettlementAdjustmentKind::extraTrip) {
      adjustment.kmM = settlementKmToMeters(row.kmText);
    }
    adjustment.note = row.trimmedNote();
    input.adjustments.push_back(std::move(adjustment));
  }
  std::string comment = settlementTrimmed(commentText_);
  if (!comment.empty()) {
    input.comment = std::move(comment);
  }
  // Only the operator's wish so far; runConfirm replaces it once it knows whether a cashier is
  // open.
  input.paidFromDrawer = payFromDrawer_;
  input.sendWhatsapp = sendWhatsapp_;
  return input;
}

// ---- Editing ----

void CourierSettlementModel::setCashText(std::string text) {
  cashText_ = std::move(text);
  rebuild();
}

void CourierSettlementModel::setCommentText(std::string text) {
  commentText_ = std::move(text);
  rebuild();
}

void CourierSettlementModel::setCardChecked(bool on) {
  cardChecked_ = on;
  rebuild();
}

void CourierSettlementModel::setRained(bool on) {
  rained_ = on;
  rebuild();
}

void CourierSettlementModel::setPayFromDrawer(bool on) {
  payFromDrawer_ = on;
  rebuild();
}

void CourierSettlementModel::setSendWhatsapp(bool on) {
  sendWhatsapp_ = on;
  rebuild();
}

void CourierSettlementModel::toggleBreakdown() {
  breakdownShown_ = !breakdownShown_;
  rebuild();
}

void CourierSettlementModel::addRow(SettlementAdjustmentKind kind) {
  rows_.push_back(SettlementAdjustmentRow::make(kind));
  rebuild();
}

void CourierSettlementModel::removeRow(std::size_t index) {
  // An index past the end is ignored here and in the row setters below, without a rebuild.
  if (index < rows_.size()) {
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    rebuild();
  }
}

void CourierSettlementModel::flipRowSign(std::size_t index) {
  // Only the kind other may change sign by hand; the other kinds keep the one make() gave them.
  if (index < rows_.size() && rows_[index].kind == SettlementAdjustmentKind::other) {
    rows_[index].negative = !rows_[index].negative;
    rebuild();
  }
}

void CourierSettlementModel::setRowValue(std::size_t index, std::string text) {
  if (index < rows_.size()) {
    rows_[index].valueText = std::move(text);
    rebuild();
  }
}

void CourierSettlementModel::setRowKm(std::size_t index, std::string text) {
  if (index < rows_.size()) {
    rows_[index].kmText = std::move(text);
    rebuild();
  }
}

void CourierSettlementModel::setRowNote(std::size_t index, std::string text) {
  if (index < rows_.size()) {
    rows_[index].noteText = std::move(text);
    rebuild();
  }
}

// Tells the listener, if one is set, that something changed. Setters call it after the change, so
// the listener reads the new state.
void CourierSettlementModel::rebuild() {
  if (onChange_) {
    onChange_();
  }
}

// While busy, canConfirm() is false, reopen() does nothing and events are dropped.
void CourierSettlementModel::setBusy(bool busy) {
  busy_ = busy;
  rebuild();
}

// ---- Flows ----

void CourierSettlementModel::load() {
  // Each load gets its own number and only the latest may report. If load 1 answers after load 2
  // was started, its answer is thrown away.
  ++loadGeneration_;
  loadFailed_ = false;
  rebuild();
  runLoad(this, alive_.guard(), loadGeneration_).detach();
}

Task<void> CourierSettlementModel::runLoad(CourierSettlementModel* self, AliveToken::Guard guard,
                                           int generation) {
  std::shared_ptr<CourierAppService> service = self->container_.read(courierAppServiceProvider);
  const std::string shiftId = self->shiftId_;
  std::optional<SettlementPreview> preview;
  try {
    preview = co_await service->settlement(shiftId);
  } catch (const std::exception&) {
    preview.reset();
  }
  // The guard is asked first: once the model is gone, even reading its generation through self
  // would be invalid.
  if (!guard.alive() || generation != self->loadGeneration_) {
    co_return;
  }
  if (preview) {
    self->apply(*preview);
  } else {
    self->loadFailed_ = true;
    self->rebuild();
  }
}

void CourierSettlementModel::apply(const SettlementPreview& preview) {
  // Only an unconfirmed settlement, such as a reopened one, refills the form with its earlier
  // entries. For a confirmed one, or when there is none, the fields start fresh.
  const std::optional<CourierSettlement> base =
      preview.confirmed ? std::nullopt : preview.settlement;
  rows_.clear();
  if (base) {
    for (const SettlementAdjustment& adjustment : base->adjustments) {
      rows_.push_back(SettlementAdjustmentRow::make(adjustment.kind, adjustment.cents,
                                                    adjustment.kmM, adjustment.note));
    }
  }
  // Without earlier entries the received cash is prefilled with the expected sum, so an untouched
  // form starts from no difference.
  cashText_ = CurrencyUtils::formatNumber(base ? base->cashReceivedCents : preview.summary.cashCents);
  commentText_ = base ? base->comment.value_or("") : "";
  cardChecked_ = base ? base->cardChecked : false;
  rained_ = base ? base->rained : false;
  // Set back on each apply, so a payment from the drawer has to be chosen anew for every
  // confirmation.
  payFromDrawer_ = false;
  sendWhatsapp_ = true;
  preview_ = preview;
  loadFailed_ = false;
  ++applied_;
  rebuild();
}

Task<void> CourierSettlementModel::confirm() {
  // The edit view also guarantees that a preview is present, which runConfirm relies on when it
  // reads the store id.
  if (!canConfirm() || view() != View::edit) {
    return ready();
  }
  return runConfirm(this, alive_.guard());
}

Task<void> CourierSettlementModel::runConfirm(CourierSettlementModel* self,
                                              AliveToken::Guard guard) {
  // What the steps after the answer need is copied here: they run even when
  // the block was closed while the request was in flight.
  ProviderContainer& container = self->container_;
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
  const std::string userId = container.read(authenticatedUserIdProvider);
  const std::string userName = container.read(authenticatedUserNameProvider);
  SettlementDrawerBookings bookings = container.read(settlementDrawerBookingsProvider);
  const std::string shiftId = self->shiftId_;
  const std::string courierName = self->courierName_;
  const std::string storeId = self->preview_->summary.storeId;

  // The choices are taken before the first await, because apply() later resets the form and the
  // model may be gone by then.
  const bool alreadyPaid = self->alreadyPaid();
  // A total of zero or less takes nothing out of the drawer, so the cashier is not asked about
  // either.
  const bool wantsDrawer = !alreadyPaid && self->payFromDrawer_ && self->totalCents() >= 1;
  SettlementInput input = self->input();
  const bool wantedWhatsapp = input.sendWhatsapp;
  self->setBusy(true);

  std::optional<SettlementPreview> result;
  bool hasCashier = false;
  try {
    if (wantsDrawer) {
      hasCashier = co_await container.read(cashierNotifierProvider.notifier())
                       .hasOpenCashierFor(storeId, userId);
    }
    // The service is told the drawer paid only if it did so before or a cashier is open now. If
    // the operator wanted it but no cashier is open, the settlement is saved as unpaid and a
    // warning follows.
    input.paidFromDrawer = alreadyPaid || hasCashier;
    // C++ allows no co_await inside a catch handler, so the refusal is carried out of it and the
    // second request is made afterwards.
    std::optional<CourierAppException> refused;
    try {
      result = co_await service->confirmSettlement(shiftId, input);
    } catch (const CourierAppException& e) {
      refused = e;
    }
    if (refused && refused->status() == 0) {
      // The answer may have been lost after the server saved the
      // settlement: a settlement this user confirmed meanwhile is ours.
      try {
        SettlementPreview again = co_await service->settlement(shiftId);
        if (again.confirmed && again.settlement &&
            again.settlement->decidedByUserId == std::optional<std::string>(userId)) {
          result = std::move(again);
        }
      } catch (const std::exception&) {
        result.reset();
      }
    }
    // With no result a refusal is surely held, since any other exception leaves for the outer
    // handler; that makes the dereference below valid.
    if (!result) {
      toasts->error(settlementConfirmError(*refused));
      const std::string code = refused->code().value_or("");
      if (guard.alive()) {
        // These codes mean the service's state differs from what the form shows, so it is loaded
        // again. After other refusals the typed fields stay for another try.
        if (code == "settlement_confirmed" || code == "shift_open") {
          self->load();
        }
        self->setBusy(false);
      }
      co_return;
    }
  } catch (...) {
    // The busy flag is cleared before the exception goes on; otherwise the form would stay locked.
    if (guard.alive()) {
      self->setBusy(false);
    }
    throw;
  }

  if (guard.alive()) {
    self->apply(*result);
  }
  if (wantsDrawer && !hasCashier) {
    toasts->warning(kOpenTheDrawer);
  }
  // The amount comes from the service's answer, not from the form's own total; the settlement's
  // figure is preferred over the breakdown's.
  const std::int64_t amount =
      result->settlement ? result->settlement->totalPayCents : result->breakdown.totalPayCents;
  // The withdrawal follows the saved settlement and needs that settlement to be marked as paid
  // from the drawer.
  if (hasCashier && amount > 0 && result->settlement && result->settlement->paidFromDrawer) {
    const std::string key = settlementDrawerKey(*result->settlement);
    // The key goes in before the withdrawal is awaited: a second answer for
    // the same decision handled meanwhile books nothing.
    if (bookings->insert(key).second) {
      const std::string description = "Pagamento motoboy \xE2\x80\x94 " + courierName;
      try {
        const bool written = co_await container.read(cashierNotifierProvider.notifier())
                                 .withdrawFromOpenCashier(amount, description, storeId, userId,
                                                          userName);
        if (!written) {
          // Nothing was booked, so the key is released and does not block a later booking for the
          // same decision. The settlement itself stays saved.
          bookings->erase(key);
          toasts->warning(kOpenTheDrawer);
        }
      } catch (const std::exception&) {
        bookings->erase(key);
        toasts->error("Acerto salvo, mas a saída do caixa não foi registrada");
      }
    }
  }
  // Warns only on an explicit false; an answer that says nothing about the message stays silent.
  if (wantedWhatsapp && result->whatsappSent == std::optional<bool>(false)) {
    toasts->warning("Acerto salvo, mas o WhatsApp não foi enviado");
  }
  if (guard.alive()) {
    self->setBusy(false);
  }
}

Task<void> CourierSettlementModel::reopen() {
  if (busy_ || view() != View::confirmed) {
    return ready();
  }
  return runReopen(this, alive_.guard());
}

Task<void> CourierSettlementModel::runReopen(CourierSettlementModel* self,
                                             AliveToken::Guard guard) {
  ProviderContainer& container = self->container_;
  const std::string shiftId = self->shiftId_;
  const bool paid = self->preview_ && self->preview_->settlement &&
                    self->preview_->settlement->paidFromDrawer;
  std::string message = "Reabrir o acerto de " + self->courierName_ + "?";
  if (paid) {
    message += " A saída de caixa já registrada continua no caixa.";
  }
  // Without a way to ask, nothing is reopened.
  if (!self->question_) {
    co_return;
  }
  SettlementQuestion question = self->question_;
  const std::optional<bool> answer =
      co_await question("Reabrir acerto", std::move(message), "Reabrir", "Voltar");
  // Only a clear yes goes on; a dismissed question without an answer counts as no. The form may
  // also have been closed while the question was open.
  if (answer != std::optional<bool>(true) || !guard.alive()) {
    co_return;
  }
  std::shared_ptr<ToastPort> toasts = container.read(toastPortProvider);
  std::shared_ptr<CourierAppService> service = container.read(courierAppServiceProvider);
  self->setBusy(true);
  try {
    // Held outside the handler, as in runConfirm, so that the toast and the reload follow the same
    // path after the try.
    std::optional<CourierAppException> refused;
    std::optional<SettlementPreview> reopened;
    try {
      reopened = co_await service->reopenSettlement(shiftId);
    } catch (const CourierAppException& e) {
      refused = e;
    }
    if (reopened && guard.alive()) {
      self->apply(*reopened);
    }
    if (refused) {
      toasts->error(refused->status() == 0
                       ? "Não foi possível reabrir o acerto: " + refused->message()
                       : std::string("Não foi possível reabrir o acerto"));
      if (guard.alive()) {
        // The refusal may mean that the settlement changed elsewhere, so the current state is
        // fetched instead of keeping the old view.
        self->load();
      }
    }
  } catch (...) {
    if (guard.alive()) {
      self->setBusy(false);
    }
    throw;
  }
  if (guard.alive()) {
    self->setBusy(false);
  }
}

void CourierSettlementModel::onEvent(const CourierSettlement& settlement) {
  // Events during a running confirm or reopen are dropped, since those flows apply the service's
  // answer themselves.
  if (settlement.shiftId != shiftId_ || busy_) {
    return;
  }
  if (preview_ && preview_->settlement &&
      sameSettlementDecision(*preview_->settlement, settlement)) {
    return;
  }
  // The event only signals a change. The form needs the whole preview with summary, rule and
  // breakdown, so it is fetched again, and that replaces whatever was typed.
  load();
}

}  // namespace pdv
