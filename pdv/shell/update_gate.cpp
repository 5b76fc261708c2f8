/*
 * Holds one child at a time, the wrapped widget or the update screen. Provider changes reach
 * refresh(), which does the swap, while the first on_draw() queues startControllers() on an idle.
 */
#include "pdv/shell/update_gate.h"

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "pdv/shell/bin_layout.h"
#include "pdv/shell/mandatory_update_screen.h"
#include "pdv/update/store_update_controller.h"
#include "pdv/update/update_controller.h"

namespace pdv {

// The child is held by reference and must outlive the gate. It is added before refresh(), which
// returns early when nothing blocks and would otherwise leave the gate empty.
UpdateGate::UpdateGate(ProviderContainer& container, Gtk::Widget& child)
    : container_(container), child_(child), subscriptions_(container, [this] { refresh(); }) {
  set_name("update-gate");
  set_has_window(false);
  add(child_);
  refresh();
}

// The idle and the listener both capture this, so they are cut off first.
UpdateGate::~UpdateGate() {
  start_.disconnect();
  lifecycle_.cancel();
}

bool UpdateGate::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool drawn = Gtk::Bin::on_draw(cr);
  // The first frame is being drawn now; the start waits for an idle after
  // it, so nothing it does can delay that frame.
  if (!started_ && !start_.connected()) {
    // Returning false makes the idle run once; the connected() test keeps further frames from
    // queuing another.
    start_ = Glib::signal_idle().connect([this] {
      startControllers();
      return false;
    });
  }
  return drawn;
}

void UpdateGate::startControllers() {
  if (started_) {
    return;
  }
  started_ = true;
  // Only the first start of the controller acts, so a gate built again
  // starts nothing twice.
  container_.read(updateControllerProvider.notifier()).start();
  try {
    (void)container_.read(storeUpdateProvider.notifier());
    lifecycle_ =
        container_.listen(appLifecycleStateProvider, [this](const AppLifecycleState& state) {
          if (state == AppLifecycleState::resumed) {
            container_.read(storeUpdateProvider.notifier()).onAppResumed().detach();
          }
        });
  } catch (const std::exception& e) {
    createLogger("UpdateGate")->error("Store update controller unavailable: {}", e.what());
  }
}

void UpdateGate::refresh() {
  const UpdateState& state = subscriptions_.watch(updateControllerProvider);
  const bool block = state.blocksUi();
  if (block) {
    if (!screen_) {
      screen_ = std::make_unique<MandatoryUpdateScreen>(container_);
    }
    // Runs on each blocking state, so a visible screen follows progress without being swapped.
    screen_->show(state);
  }
  if (block == showing_) {
    return;
  }
  showing_ = block;
  // A Gtk::Bin takes only one child, so the old one leaves before the new one is added.
  remove();
  if (block) {
    add(*screen_);
    screen_->show_all();
  } else {
    add(child_);
    // Destroyed only after remove() has taken it out of the gate.
    screen_.reset();
  }
  queue_resize();
}

void UpdateGate::on_size_allocate(Gtk::Allocation& allocation) {
  allocateOnlyChild(*this, allocation);
}
void UpdateGate::get_preferred_width_vfunc(int& minimum, int& natural) const {
  onlyChildWidth(*this, minimum, natural);
}
void UpdateGate::get_preferred_height_vfunc(int& minimum, int& natural) const {
  onlyChildHeight(*this, minimum, natural);
}

}  // namespace pdv
