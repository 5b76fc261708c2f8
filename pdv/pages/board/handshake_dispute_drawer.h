#pragma once
// The side panel in which the operator reads an iFood dispute (message,
// evidence photos, disputed items) and answers it: accept, the alternative
// iFood offers, or reject with a reason. Closes with true after an answer
// the server took, false from its close button.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "pdv/dispute/handshake_dispute_rules.h"
#include "pdv/workflow/marketplace_results.h"

namespace pdv {

class CurrencyTextField;
class DisputeEvidenceViewer;

class HandshakeDisputeDrawer : public Gtk::Overlay {
 public:
  static constexpr int kWidth = 440;

  static Task<std::optional<bool>> show(Gtk::Widget& context, ProviderContainer& container,
                                        OrderModel order);

  HandshakeDisputeDrawer(ProviderContainer& container, OrderModel order);
  ~HandshakeDisputeDrawer() override;

  bool canAct() const;
  bool canSubmit() const;
  void choose(DisputeChoice choice);
  DisputeForm& form() { return form_; }
  // Re-reads the text fields and follows them (what an edit does).
  void formChanged();
  void submit();
  void expire();
  void loadImages();

  // For tests and screenshots.
  std::vector<std::string> optionTitles() const { return optionTitles_; }
  Gtk::Button* sendButton() const { return send_; }
  Gtk::Widget* busyLayer() { return &busy_; }
  std::string resolvedText() const { return resolved_; }
  std::string subtitleText() const { return subtitle_; }
  Gtk::Entry* amountEntry() const;
  Gtk::TextView* rejectView() const { return reject_; }
  Gtk::ComboBoxText* acceptReasonBox() const { return acceptReason_; }
  Gtk::ComboBoxText* minutesBox() const { return minutes_; }
  Gtk::ComboBoxText* delayReasonBox() const { return delayReason_; }
  DisputeEvidenceViewer* evidenceViewer() const { return evidence_; }
  int imageLoads() const { return loadCounter_; }

 private:
  void build();
  void refresh();
  void rebuildEvidence();
  Gtk::Widget* optionCard(DisputeChoice choice, const std::string& title,
                          const std::string& subtitle, Gtk::Widget* fields);
  void close(bool value);
  static Task<void> loadImagesRun(HandshakeDisputeDrawer* self, AliveToken::Guard guard,
                                  int counter, std::string disputeId,
                                  std::vector<std::string> urls);
  static Task<void> submitRun(HandshakeDisputeDrawer* self, AliveToken::Guard guard,
                              DisputeAnswer answer);

  ProviderContainer& container_;
  OrderModel order_;
  std::optional<OrderHandshake> dispute_;
  DisputeForm form_;
  bool expired_ = false;
  int loadCounter_ = 0;
  std::shared_ptr<const DisputeImagesResult> evidenceResult_;
  bool evidenceLoading_ = false;
  ProviderSubscriptionSet watches_;

  Gtk::Box root_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::EventBox busy_;
  Gtk::Box* evidenceSlot_ = nullptr;
  DisputeEvidenceViewer* evidence_ = nullptr;
  std::vector<Gtk::Widget*> actOnly_;
  struct OptionView {
    DisputeChoice choice;
    Gtk::Widget* card;
    Gtk::DrawingArea* radio;
    Gtk::Widget* fields;
  };
  std::vector<OptionView> options_;
  std::vector<std::string> optionTitles_;
  std::string resolved_;
  std::string subtitle_;
  Gtk::Button* send_ = nullptr;
  CurrencyTextField* amount_ = nullptr;
  Gtk::TextView* details_ = nullptr;
  Gtk::TextView* reject_ = nullptr;
  Gtk::ComboBoxText* acceptReason_ = nullptr;
  Gtk::ComboBoxText* minutes_ = nullptr;
  Gtk::ComboBoxText* delayReason_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
