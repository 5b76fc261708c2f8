#include "pdv/shell/gtk_app_exit_host.h"

#include <cstdlib>
#include <vector>

#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"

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

namespace {

// The overlay host the question is shown in: the context's own, or, for the
// session shell (which wraps the overlay host rather than lying inside it),
// the first one below it.
OverlayHost* questionHost(Gtk::Widget& context) {
  if (OverlayHost* host = OverlayHost::of(context)) {
    return host;
  }
  std::vector<Gtk::Widget*> level{&context};
  while (!level.empty()) {
    std::vector<Gtk::Widget*> next;
    for (Gtk::Widget* widget : level) {
      if (auto* host = dynamic_cast<OverlayHost*>(widget)) {
        return host;
      }
      if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
        for (Gtk::Widget* child : container->get_children()) {
          next.push_back(child);
        }
      }
    }
    level = std::move(next);
  }
  return nullptr;
}

}  // namespace

Task<std::optional<bool>> GtkAppExitHost::confirm(PendingSyncQuestion question) {
  // Without a shown root there is nobody to ask: the exit goes on.
  if (context_ == nullptr || !context_->get_realized()) {
    co_return std::nullopt;
  }
  OverlayHost* host = questionHost(*context_);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-warning-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(48);
  Task<std::optional<bool>> asked =
      AppDialog::confirm(*host, std::move(question.title), std::move(question.message),
                         std::move(question.confirmLabel), "Cancelar", icon, false, false);
  const std::optional<bool> answer = co_await std::move(asked);
  // Anything but a confirmation keeps the application open.
  co_return std::optional<bool>(answer.value_or(false));
}

void GtkAppExitHost::exitProcess(int status) {
  std::exit(status);
}

}  // namespace pdv
