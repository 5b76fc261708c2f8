#include "pdv/shell/gtk_app_exit_host.h"

#include <cstdlib>

#include "ui/dialog/app_dialog.h"

namespace pdv {

GtkAppExitHost::GtkAppExitHost(std::shared_ptr<WindowManager> windows)
    : windows_(std::move(windows)) {}

void GtkAppExitHost::setContext(Gtk::Widget& context) {
  contextGone_.disconnect();
  context_ = &context;
  contextGone_ = context.signal_unrealize().connect([this] {
    context_ = nullptr;
    contextGone_.disconnect();
  });
}

Task<void> GtkAppExitHost::hideWindow() {
  if (!windows_) {
    return ready();
  }
  return windows_->hide();
}

Task<std::optional<bool>> GtkAppExitHost::confirm(PendingSyncQuestion question) {
  // Without a shown root there is nobody to ask: the exit goes on.
  if (context_ == nullptr || !context_->get_realized()) {
    co_return std::nullopt;
  }
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-warning-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(48);
  Task<std::optional<bool>> asked = AppDialog::confirm(
      *context_, std::move(question.title), std::move(question.message),
      std::move(question.confirmLabel), "Cancelar", icon, false, false);
  const std::optional<bool> answer = co_await std::move(asked);
  // Anything but a confirmation keeps the application open.
  co_return std::optional<bool>(answer.value_or(false));
}

void GtkAppExitHost::exitProcess(int status) { std::exit(status); }

}  // namespace pdv
