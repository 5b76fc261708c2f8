#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>

#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "core/sync/connection_status.h"
#include "core/sync/sync_session_state.h"
#include "pdv/sync/sync_progress_view_model.h"
#include "pdv/widgets/auth/auth_backdrop.h"
#include "pdv/widgets/auth/auth_brand_panel.h"
#include "pdv/widgets/auth/sync_mascot_animation.h"

namespace pdv {

// What the sync engine is doing during the first full sync (or a manual
// one): the working mascot, a progress bar, the status line, the count of
// finished resources and the sync error. Everything follows from its
// inputs; `update` hands in new ones.
class SyncProgressScreen : public AuthBackdrop {
 public:
  static constexpr int kStatusFadeMs = 250;

  SyncProgressScreen(ProviderContainer& container, Scheduler& scheduler,
                     const SyncSessionState& sessionState, SyncConnectionState connectionState,
                     std::function<void()> onCelebrationComplete);
  ~SyncProgressScreen() override;

  void update(const SyncSessionState& sessionState, SyncConnectionState connectionState);

  const SyncProgressViewModel& view() const { return view_; }
  SyncMascotAnimation& mascot() { return mascot_; }
  Gtk::ProgressBar& progressBar() { return bar_; }
  Gtk::Label& statusLabel();
  Gtk::Label& countLabel() { return count_; }
  Gtk::Label& errorLabel() { return error_; }

 private:
  struct StatusRow;
  void apply();
  void setIcon(StatusRow& row);

  Scheduler& scheduler_;
  SyncProgressViewModel view_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  SyncMascotAnimation mascot_;
  BrandWordmark brand_;
  Gtk::Box barBox_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ProgressBar bar_;
  Gtk::Stack statusStack_;
  std::unique_ptr<StatusRow> rows_[2];
  int currentRow_ = 0;
  Gtk::Label count_;
  Gtk::Label error_;
  Timer pulse_;
};

// The "/sync" page: the screen bound to the sync engine's state; its
// celebration completes the gate's celebration state.
Gtk::Widget* buildSyncProgressPage(ProviderContainer& container, Scheduler& scheduler);

}  // namespace pdv
