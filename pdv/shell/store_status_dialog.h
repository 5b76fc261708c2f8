#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/store_status/store_leg_status.h"
#include "pdv/store_status/store_status_choice.h"
#include "ui/dialog/app_dialog.h"

namespace pdv {

// Where the panel's gestures go: the store status command, unless a test
// records them instead.
struct StoreStatusPanelActions {
  std::function<void(StoreLeg, StoreStatusChoice)> apply;
  std::function<void(StoreStatusChoice)> applyBoth;
};
// The panel's gestures sent to the store status command of `container`.
StoreStatusPanelActions storeStatusCommandActions(ProviderContainer& container);
extern const Provider<StoreStatusPanelActions> storeStatusPanelActionsProvider;

// Both legs of the store (delivery and counter) and what the operator can do
// with them: open or close a leg, switch it between automatic and manual,
// open or close everything, and open the schedule in the web panel. It keeps
// no state: the leg being changed and the last error are the store status
// command's, the legs' states the store record's.
class StoreStatusPanel : public Gtk::Box {
 public:
  explicit StoreStatusPanel(ProviderContainer& container);

  Gtk::Button* allAtOnceButton() { return allAtOnce_; }
  Gtk::Button* scheduleButton() { return schedule_; }

 private:
  void rebuild();
  void onCommandState();
  Gtk::Widget* legCard(const std::string& name, const std::string& title, const char* icon,
                       StoreLeg leg, const StoreLegStatus& status, bool busy, bool canAct,
                       bool connected);
  void runChoice(StoreLeg leg, StoreStatusChoice choice);
  void openSchedule(const std::string& storeId);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  ProviderSubscription commandListener_;
  std::optional<std::string> lastError_;
  Gtk::Button* allAtOnce_ = nullptr;
  Gtk::Button* schedule_ = nullptr;
  bool rebuilding_ = false;
  AliveToken alive_;
};

// The panel in the standard dialog frame, "Status da loja" (at most 440 by
// 680, the panel scrolling inside with 16 around it).
class StoreStatusDialog : public AppDialog {
 public:
  explicit StoreStatusDialog(ProviderContainer& container);

  StoreStatusPanel& panel() { return *panel_; }

  // Opens it over `context`'s window (a click outside closes it); ends when
  // it closes.
  static Task<void> show(Gtk::Widget& context, ProviderContainer& container);

 private:
  explicit StoreStatusDialog(StoreStatusPanel* panel);

  StoreStatusPanel* panel_;
};

}  // namespace pdv
