/*
 * Lets the workflow raise toasts through the ToastPort interface by passing each message to the
 * container's toast notifier at the same level.
 */
#include "pdv/app/toast_port_binding.h"

#include <memory>
#include <string>

#include "pdv/workflow/ports/toast_port.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {

namespace {

class OverlayToastPort final : public ToastPort {
 public:
  explicit OverlayToastPort(ProviderContainer& container) : container_(container) {}

  void success(const std::string& message) override { notifier().success(message); }
  void warning(const std::string& message) override { notifier().warning(message); }
  void error(const std::string& message) override { notifier().error(message); }

 private:
  // Looked up at each call instead of stored, so the port holds nothing but the container, which
  // has to outlive it.
  ToastNotifier& notifier() { return container_.read(toastProvider.notifier()); }

  ProviderContainer& container_;
};

}  // namespace

Override toastPortOverride() {
  return overrideWith(toastPortProvider, [](Ref& ref) -> std::shared_ptr<ToastPort> {
    return std::make_shared<OverlayToastPort>(ref.container());
  });
}

}  // namespace pdv
