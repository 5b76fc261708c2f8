#pragma once
// The side drawer in which an operator cancels an order: the reasons that
// fit its channel (iFood's fetched per order, 99Food's fixed codes or the
// store's own), a written note for "Outro", the NFC-e hint, and the
// cancellation itself.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/ifood/ifood_cancellation_reason.h"
#include "core/models/order/order_model.h"
#include "pdv/forms/cancellation_reasons.h"
#include "ui/dialog/app_dialog.h"

namespace pdv {

// An operation this terminal cannot carry out (the drawer reports it with
// its own message).
class UnsupportedOperationError : public std::runtime_error {
 public:
  explicit UnsupportedOperationError(const std::string& message) : std::runtime_error(message) {}
};

class CancellationReasonDrawer : public Gtk::Overlay {
 public:
  static constexpr int kWidth = 440;
  static constexpr std::chrono::seconds kReasonsTimeout{60};

  // `onClose` receives true (cancelled) or false ("Voltar", close button).
  CancellationReasonDrawer(ProviderContainer& container, OrderModel order,
                           std::function<void(bool)> onClose);
  ~CancellationReasonDrawer() override;

  // Opens the drawer at the right edge: true when the order was cancelled,
  // false for "Voltar" or the close button, nothing when dismissed.
  static Task<std::optional<bool>> show(Gtk::Widget& context, ProviderContainer& container,
                                        OrderModel order);

  void selectReason(std::size_t index);
  void confirm();

  // For tests.
  Gtk::Label& titleLabel() { return title_; }
  Gtk::Label& subtitleLabel() { return subtitle_; }
  Gtk::Box& nfceHint() { return nfceHint_; }
  Gtk::Button& closeButton() { return close_; }
  DialogActionButtons& actions() { return *actions_; }
  Gtk::TextView* noteView() { return noteView_; }
  Gtk::Box& body() { return body_; }
  Gtk::Widget& submittingLayer() { return cover_; }
  bool loading() const { return loading_; }
  bool submitting() const { return submitting_; }
  const std::optional<std::string>& errorMessage() const { return error_; }
  const std::vector<IfoodCancellationReason>& reasons() const { return reasons_; }
  const std::optional<std::size_t>& selectedIndex() const { return selected_; }
  std::vector<Gtk::Button*> reasonRows() const { return rows_; }
  void retry() { loadReasons(); }

 private:
  void buildFrame();
  void loadReasons();
  void rebuildBody();
  void updateConfirm();
  void setSubmitting(bool submitting);
  std::string noteText() const;
  void finish(bool cancelled);
  std::optional<IfoodCancellationReason> selectedReason() const;
  static Task<void> fetchIfoodReasons(CancellationReasonDrawer* self, AliveToken::Guard alive);
  static Task<void> runCancel(CancellationReasonDrawer* self, AliveToken::Guard alive,
                              IfoodCancellationReason reason, std::optional<std::string> note);
  static Task<std::optional<std::string>> resolveCashierId(CancellationReasonDrawer* self,
                                                           AliveToken::Guard alive,
                                                           std::string userId);

  ProviderContainer& container_;
  OrderModel order_;
  std::function<void(bool)> onClose_;
  CancellationChannel channel_;
  std::optional<FiscalDocumentModel> note_;
  CancellationScope scope_ = CancellationScope::order;
  std::optional<std::string> nfceUnavailable_;

  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label title_;
  Gtk::Button close_;
  Gtk::Label subtitle_;
  Gtk::Box nfceHint_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  DialogActionButtons* actions_ = nullptr;
  Gtk::EventBox cover_;
  std::vector<Gtk::Button*> rows_;
  Gtk::TextView* noteView_ = nullptr;
  Glib::RefPtr<Gtk::TextBuffer> noteBuffer_;

  bool loading_ = true;
  std::optional<std::string> error_;
  std::vector<IfoodCancellationReason> reasons_;
  std::optional<std::size_t> selected_;
  bool submitting_ = false;
  bool closed_ = false;
  AliveToken alive_;
};

}  // namespace pdv
