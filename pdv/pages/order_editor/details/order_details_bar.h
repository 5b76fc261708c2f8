#pragma once
// The bar on top of a saved order's checkout: what identifies the order
// (number, time since creation, channel, type, status, creation time) and
// the actions on it that are not the main button: its conversation, the
// status history, printing, the NFC-e, and cancelling, refusing or
// rejecting its new items.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/models/order/order_model.h"
#include "pdv/editor/order_details_rules.h"

namespace pdv {

// "Abrir conversa": opens the order's WhatsApp conversation; one opening at
// a time, disabled meanwhile.
class OpenConversationButton : public Gtk::Button {
 public:
  OpenConversationButton(ProviderContainer& container, const OrderModel& order);
  bool opening() const { return opening_; }

 private:
  static Task<void> open(OpenConversationButton* self, AliveToken::Guard guard);

  ProviderContainer& container_;
  OrderModel order_;
  bool opening_ = false;
  AliveToken alive_;
};

class OrderDetailsBar : public Gtk::Box {
 public:
  // Shows the draft of `tabId` while it is a saved order; hidden otherwise.
  OrderDetailsBar(ProviderContainer& container, std::string tabId);
  ~OrderDetailsBar() override;

  std::string controlText() const { return control_.get_text(); }
  std::string elapsedText() const { return elapsed_.get_text(); }
  std::string createdText() const { return created_.get_text(); }
  OpenConversationButton* conversationButton() { return conversation_; }
  Gtk::Button* historyButton() { return history_; }
  Gtk::MenuButton* printButton() { return print_; }
  Gtk::Menu* printMenu() { return printMenu_.get(); }
  Gtk::Button* fiscalButton() { return fiscal_; }
  Gtk::Button* cancelButton() { return cancel_; }
  std::optional<FiscalControl> fiscalControl() const { return fiscalControl_; }
  std::optional<CancelControl> cancelControl() const { return cancelControl_; }
  // Recomputes the time since creation (what the 30 s refresh does).
  void tick();

 private:
  void update();
  void rebuild(const OrderModel& order, bool fiscalEnabled, bool hasNote, bool refused);
  Gtk::Button* barAction(const char* icon, const std::string& label, const std::string& tooltip);
  void runCancel();
  static Task<void> rejectNewItems(OrderDetailsBar* self, AliveToken::Guard guard);

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  std::string key_;
  OrderModel order_;
  UtcTime createdAt_{};
  Gtk::Box scrollRow_{Gtk::ORIENTATION_HORIZONTAL, 10};
  Gtk::ScrolledWindow scroller_;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Label elapsed_;
  Gtk::Label created_;
  Gtk::Label control_;
  Gtk::Box badges_{Gtk::ORIENTATION_HORIZONTAL, 8};
  OpenConversationButton* conversation_ = nullptr;
  Gtk::Button* history_ = nullptr;
  Gtk::MenuButton* print_ = nullptr;
  std::unique_ptr<Gtk::Menu> printMenu_;
  Gtk::Button* fiscal_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  std::optional<FiscalControl> fiscalControl_;
  std::optional<CancelControl> cancelControl_;
  Timer refresh_;
  AliveToken alive_;
};

}  // namespace pdv
