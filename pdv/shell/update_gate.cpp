#include "pdv/shell/update_gate.h"

#include "pdv/shell/bin_layout.h"
#include "pdv/shell/mandatory_update_screen.h"
#include "pdv/update/update_controller.h"

namespace pdv {

UpdateGate::UpdateGate(ProviderContainer& container, Gtk::Widget& child)
    : container_(container), child_(child), subscriptions_(container, [this] { refresh(); }) {
  set_name("update-gate");
  set_has_window(false);
  add(child_);
  refresh();
  // GTK draws at a higher priority than the default idle, so this runs once
  // the first frame is out. The controller acts on its first start only.
  start_ = Glib::signal_idle().connect([this] {
    container_.read(updateControllerProvider.notifier()).start();
    return false;
  });
}

UpdateGate::~UpdateGate() {
  start_.disconnect();
}

void UpdateGate::refresh() {
  const UpdateState& state = subscriptions_.watch(updateControllerProvider);
  const bool block = state.blocksUi();
  if (block) {
    if (!screen_) {
      screen_ = std::make_unique<MandatoryUpdateScreen>(container_);
    }
    screen_->show(state);
  }
  if (block == showing_) {
    return;
  }
  showing_ = block;
  remove();
  if (block) {
    add(*screen_);
    screen_->show_all();
  } else {
    add(child_);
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
