#pragma once
// The checkout's main button: by the order's status, type, channel and the
// store's settings it shows nothing, one button, "Salvar" beside a second
// control, or a split button with a menu, and starts the order workflow's
// save, finish, acceptance, release, preparation or move. While an action
// of the tab runs, every part shows a spinner and is disabled.

#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/courier/courier_model.h"
#include "core/models/order/order_model.h"
#include "pdv/editor/submit_button_rules.h"

namespace pdv {

class SplitActionButton;

// The courier chosen before an order goes out: nothing when the operator
// closed the prompt; an empty choice for "Nenhum".
using CourierChoice = std::optional<CourierModel>;
Task<std::optional<CourierChoice>> promptCourierForDispatch(Gtk::Widget& context,
                                                            ProviderContainer& container);

class MobileSubmitButton : public Gtk::Box {
 public:
  MobileSubmitButton(ProviderContainer& container, std::string tabId);

  const SubmitControl& control() const { return control_; }
  bool busy() const { return busy_; }
  // The parts shown, by their labels: the single or main part, the
  // pair's "Salvar", and the split menu's entries.
  Gtk::Button* mainButton() { return main_; }
  Gtk::Button* saveButton() { return save_; }
  SplitActionButton* splitButton() { return split_; }
  // Runs what the control's part with this action does, as a tap would.
  void run(SubmitAction action);

 private:
  void update();
  void rebuild();
  Gtk::Button* filledButton(const SubmitPart& part, bool outlined = false);

  static Task<void> finish(MobileSubmitButton* self, AliveToken::Guard guard, OrderModel order);
  static Task<void> move(MobileSubmitButton* self, AliveToken::Guard guard, OrderModel order,
                         bool toReady);
  static Task<void> startPreparation(MobileSubmitButton* self, AliveToken::Guard guard,
                                     OrderModel order);

  ProviderContainer& container_;
  std::string tabId_;
  ProviderSubscriptionSet watches_;
  SubmitControl control_;
  bool busy_ = false;
  bool built_ = false;
  std::optional<std::vector<std::shared_ptr<CourierModel>>> couriers_;
  Gtk::Button* main_ = nullptr;
  Gtk::Button* save_ = nullptr;
  SplitActionButton* split_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
