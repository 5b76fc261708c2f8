#include "ui/widgets/action_guard.h"

#include <spdlog/spdlog.h>

#include "base/error_text.h"
#include "core/logging/logger.h"

namespace pdv {

ActionGuard::ActionGuard(Builder builder, ErrorReporter reporter)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      builder_(std::move(builder)),
      reporter_(reporter ? std::move(reporter) : ErrorReporter(&ActionGuard::logError)) {
  rebuild();
}

ActionGuard::~ActionGuard() {
  pendingRebuild_.disconnect();
}

void ActionGuard::logError(std::exception_ptr error, std::string_view context) {
  createLogger("ActionGuard")->error("Exception {}: {}", context, errorText(error));
}

void ActionGuard::press(const Action& action) {
  // A press that slips in before the disabled button is drawn.
  if (busy_) {
    return;
  }
  setBusy(true);
  runGuarded(this, alive_.guard(), action, reporter_).detach();
}

Task<void> ActionGuard::runGuarded(ActionGuard* self, AliveToken::Guard alive, Action action,
                                   ErrorReporter reporter) {
  std::exception_ptr error;
  try {
    Task<void> running = action();
    co_await running;
  } catch (...) {
    error = std::current_exception();
  }
  if (error) {
    try {
      reporter(error, "while running a guarded action");
    } catch (...) {
      if (alive) {
        self->setBusy(false);
      }
      throw;
    }
  }
  // A view that went away meanwhile is left alone; the action itself ran on.
  if (alive) {
    self->setBusy(false);
  }
}

void ActionGuard::setBusy(bool busy) {
  if (busy_ == busy) {
    return;
  }
  busy_ = busy;
  // Rebuilt from an idle: the button being pressed is still inside its own
  // signal emission and must not be destroyed under it.
  if (!pendingRebuild_.connected()) {
    pendingRebuild_ = Glib::signal_idle().connect(
        [this] {
          rebuild();
          return false;
        },
        G_PRIORITY_HIGH_IDLE);
  }
}

void ActionGuard::rebuild() {
  const Guard guard = [this, alive = alive_.guard()](Action action) -> std::optional<Callback> {
    if (busy_) {
      return std::nullopt;
    }
    return Callback([this, alive, action = std::move(action)] {
      if (alive) {
        press(action);
      }
    });
  };
  Gtk::Widget* next = builder_(busy_, guard);
  if (content_ != nullptr) {
    remove(*content_);
  }
  content_ = next;
  if (content_ != nullptr) {
    pack_start(*content_, true, true);
    content_->show_all();
  }
}

}  // namespace pdv
