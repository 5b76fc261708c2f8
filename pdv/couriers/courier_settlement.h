#pragma once
// The settlement ("Acerto") of one courier shift, without its widgets: the
// operator's input (cash handed over, card machine checked, rain, signed
// adjustments, comment), the figures it gives, and the flows that confirm
// and reopen it on the courier service. The server computes and keeps the
// settlement; what is ours is checking the input, showing the running
// total, paying the courier from the drawer at most once per decided
// settlement (also across a lost answer) and following pushed changes.
//
// Everything runs on the UI thread. The model is owned by its block; a
// confirmation that is still in flight when the block goes finishes its
// drawer payment and warnings without touching the model.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier_service/settlement_input.h"
#include "core/models/courier_service/settlement_preview.h"
#include "core/utils/utc_time.h"

namespace date {
class time_zone;
}

namespace pdv {

class CourierAppException;

// ---- Texts ----

// "Viagem extra", "Vale", "Bônus", "Outro".
std::string settlementAdjustmentLabel(SettlementAdjustmentKind kind);
// 0 → "R$ 0,00"; −150 → "−R$ 1,50" (U+2212); 150 → "+R$ 1,50".
std::string settlementSigned(std::int64_t cents);
// "HH:mm" of `at` in `zone` (UTC without one).
std::string settlementTime(UtcTime at, const date::time_zone* zone);
// "<id>@<decided_at in UTC, ISO-8601 with milliseconds>Z": what one decision
// of one settlement is paid from the drawer under.
std::string settlementDrawerKey(const CourierSettlement& settlement);
// The small line under the total: deliveries (with how they were paid),
// daily pay, rain bonus and adjustments, joined by " · ".
std::string settlementBreakdownLine(std::int64_t adjustmentsCents, std::int64_t dailyCents,
                                    std::int64_t deliveriesPayCents,
                                    const std::vector<DeliveryPay>& perDelivery,
                                    std::int64_t rainCents,
                                    const std::optional<SettlementPayRule>& rule);
// The toast of a refused or failed confirmation.
std::string settlementConfirmError(const CourierAppException& error);

// ---- Field readers ----

// The digits of a text as an integer ("1.234,56" → 123456); 0 without any.
std::int64_t settlementDigitsCents(const std::string& text);
// "1,5" → 1500; none for an empty, unreadable or negative text.
std::optional<std::int64_t> settlementKmToMeters(const std::string& text);
// 2000 → "2", 1500 → "1,5", 1234 → "1,234".
std::string settlementMetersToKm(std::int64_t meters);

// ---- The form ----

// A cash difference above R$ 1,00 either way asks for a comment.
bool settlementNeedsComment(std::int64_t differenceCents);
// No comment needed, or the comment without surrounding white space has at
// least 10 characters.
bool settlementCommentOk(std::int64_t differenceCents, const std::string& comment);

// One editable adjustment. Its sign is fixed by its kind (an advance is
// always negative), except for "other", whose sign the operator flips; a
// row loaded with negative cents stays negative.
struct SettlementAdjustmentRow {
  SettlementAdjustmentKind kind = SettlementAdjustmentKind::other;
  bool negative = false;
  std::string valueText;
  std::string kmText;
  std::string noteText;

  static SettlementAdjustmentRow make(SettlementAdjustmentKind kind, std::int64_t cents = 0,
                                      std::optional<std::int64_t> kmM = std::nullopt,
                                      std::optional<std::string> note = std::nullopt);

  std::int64_t cents() const;
  std::optional<std::string> trimmedNote() const;
  // "Informe o valor", "Informe o motivo", or none.
  std::optional<std::string> error() const;
};

// The drawer keys of the settlements paid from the drawer on this terminal
// during this run; never cleared, shared by every settlement block.
using SettlementDrawerBookings = std::shared_ptr<std::set<std::string>>;
extern const Provider<SettlementDrawerBookings> settlementDrawerBookingsProvider;

// Asks the operator a yes/no question (title, message, confirm label,
// cancel label); true only for the confirm answer.
using SettlementQuestion = std::function<Task<std::optional<bool>>(
    std::string title, std::string message, std::string confirmLabel, std::string cancelLabel)>;

class CourierSettlementModel {
 public:
  enum class View {
    notReady,   // "Encerre o turno para acertar"
    loadFailed,  // "Não foi possível carregar o acerto" + "Tentar de novo"
    loading,
    edit,
    confirmed,
  };

  CourierSettlementModel(ProviderContainer& container, std::string shiftId,
                         std::string courierName, bool ended);
  ~CourierSettlementModel();
  CourierSettlementModel(const CourierSettlementModel&) = delete;
  CourierSettlementModel& operator=(const CourierSettlementModel&) = delete;

  // Called after every change of what the block shows.
  void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  void setQuestion(SettlementQuestion question) { question_ = std::move(question); }
  // Subscribes to the pushes and loads, once the shift has ended.
  void start();

  // ---- What is shown ----
  View view() const;
  const std::optional<SettlementPreview>& preview() const { return preview_; }
  bool loadFailed() const { return loadFailed_; }
  bool busy() const { return busy_; }
  const std::string& shiftId() const { return shiftId_; }
  const std::string& courierName() const { return courierName_; }
  const std::string& cashText() const { return cashText_; }
  const std::string& commentText() const { return commentText_; }
  const std::vector<SettlementAdjustmentRow>& rows() const { return rows_; }
  bool cardChecked() const { return cardChecked_; }
  bool rained() const { return rained_; }
  bool payFromDrawer() const { return payFromDrawer_; }
  bool sendWhatsapp() const { return sendWhatsapp_; }
  bool breakdownShown() const { return breakdownShown_; }
  // Counts the previews applied: the form's fields were replaced.
  int applied() const { return applied_; }

  // ---- The rules of the form ----
  std::int64_t expectedCashCents() const;
  std::int64_t differenceCents() const;
  bool needsComment() const;
  bool commentOk() const;
  bool canConfirm() const;
  std::int64_t rainBonusCents() const;  // of the rule; 0 without
  std::int64_t rainCents() const;
  std::int64_t adjustmentsCents() const;
  std::int64_t totalCents() const;
  // A reopened settlement that was already paid from the drawer.
  bool alreadyPaid() const;
  // The breakdown line of the edit view.
  std::string breakdownText() const;
  // What "Confirmar acerto" sends (paid_from_drawer as the switch holds it;
  // the flow decides it).
  SettlementInput input() const;

  // ---- Editing (each change rebuilds) ----
  void setCashText(std::string text);
  void setCommentText(std::string text);
  void setCardChecked(bool on);
  void setRained(bool on);
  void setPayFromDrawer(bool on);
  void setSendWhatsapp(bool on);
  void toggleBreakdown();
  void addRow(SettlementAdjustmentKind kind);
  void removeRow(std::size_t index);
  void flipRowSign(std::size_t index);  // "other" rows only
  void setRowValue(std::size_t index, std::string text);
  void setRowKm(std::size_t index, std::string text);
  void setRowNote(std::size_t index, std::string text);

  // ---- Flows ----
  void load();
  // "Confirmar acerto"; nothing while it cannot confirm.
  Task<void> confirm();
  // "Reabrir", after the operator's yes.
  Task<void> reopen();
  // A settlement pushed by the sync engine.
  void onEvent(const CourierSettlement& settlement);

 private:
  static Task<void> runLoad(CourierSettlementModel* self, AliveToken::Guard guard, int generation);
  static Task<void> runConfirm(CourierSettlementModel* self, AliveToken::Guard guard);
  static Task<void> runReopen(CourierSettlementModel* self, AliveToken::Guard guard);
  void apply(const SettlementPreview& preview);
  void rebuild();
  void setBusy(bool busy);

  ProviderContainer& container_;
  std::string shiftId_;
  std::string courierName_;
  bool ended_ = false;
  std::function<void()> onChange_;
  SettlementQuestion question_;

  std::optional<SettlementPreview> preview_;
  bool loadFailed_ = false;
  bool busy_ = false;
  int loadGeneration_ = 0;
  Subscription events_;
  std::string cashText_;
  std::string commentText_;
  std::vector<SettlementAdjustmentRow> rows_;
  bool cardChecked_ = false;
  bool rained_ = false;
  bool payFromDrawer_ = false;
  bool sendWhatsapp_ = true;
  bool breakdownShown_ = false;
  int applied_ = 0;
  AliveToken alive_;
};

}  // namespace pdv
