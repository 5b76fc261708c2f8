#pragma once
// The "Caixa" screen: the movements of the register shown (the operator's
// open one, or a closed one picked in the history), its summary, and the
// controls that open and close it, add movements, print and browse the
// history. Wide from 900 pixels, with a toolbar; narrow below, with an
// actions menu and two tabs.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/signal.h"
#include "base/providers/providers.h"
#include "pdv/cashier/cashier_screen_rules.h"
#include "pdv/cashier/cashier_state.h"

namespace pdv {

class CashierMovementsView;
class ResumePanel;

class CashierPage : public Gtk::Box {
 public:
  static constexpr int kWideFrom = 900;

  enum class Action { returnToCurrent, newCashierMovement, sangria, print, history, openClose };

  explicit CashierPage(ProviderContainer& container);
  ~CashierPage() override;

  bool wide() const { return wide_; }
  const CashierMovementPager& pager() const { return pager_; }
  // The actions offered now, in their order.
  std::vector<Action> offeredActions() const;
  // Runs an action as its control does.
  void run(Action action);
  // Sets the filters as the controls do ("" for "Todos").
  void choosePaymentFilter(const std::string& id);
  void chooseKindFilter(const std::string& kind);
  // The paging rule of the movement display's scrolling.
  void loadMore();
  CashierMovementsView& movementsView();
  ResumePanel& resumePanel() { return *resume_; }
  Gtk::ComboBoxText& paymentFilter() { return paymentFilter_; }
  Gtk::ComboBoxText& kindFilter() { return kindFilter_; }
  Gtk::Box& toolbar() { return toolbar_; }
  // Forces a layout (tests); the window's width decides otherwise.
  void setWide(bool wide);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  static Task<void> runAction(CashierPage* self, AliveToken::Guard alive, Action action);
  static Task<void> printShown(CashierPage* self, AliveToken::Guard alive);

  void refresh();
  void applyLayout();
  void rebuildBody();
  void refreshToolbar();
  void refreshSummary();
  void refreshDisplay();
  void followShownRegister();
  void setupDataChangeListener();
  void loadCashierMovements();
  void onMovementsChanged();
  void loadCashier();
  void fillPaymentFilter();
  std::optional<CashierModel> shown() const { return state_.shownCashier(); }
  bool historical() const { return state_.viewedCashier.has_value(); }
  PaymentMethodsById methods() const;

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  CashierState state_;
  bool cashControl_ = false;
  std::optional<bool> lastCashControl_;
  std::vector<PaymentModel> payments_;
  CashierMovementPager pager_;
  std::optional<std::string> lastRegisterId_;
  bool followedOnce_ = false;
  Subscription changes_;
  bool wide_ = true;
  std::optional<bool> forcedWide_;
  bool filling_ = false;

  Gtk::Box toolbar_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box actionsBox_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box filterRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::ComboBoxText paymentFilter_;
  Gtk::ComboBoxText kindFilter_;
  Gtk::Label paymentCaption_{"Pagamento"};
  Gtk::Label kindCaption_{"Tipo"};
  Gtk::Box paymentField_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Box kindField_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box display_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box summary_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box movementsTab_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Stack tabs_;
  Gtk::StackSwitcher tabSwitcher_;
  std::unique_ptr<CashierMovementsView> table_;
  std::unique_ptr<CashierMovementsView> list_;
  std::unique_ptr<ResumePanel> resume_;
  Gtk::MenuButton* menuButton_ = nullptr;
  Gtk::Menu menu_;
  sigc::connection layoutIdle_;
  AliveToken alive_;
};

}  // namespace pdv
