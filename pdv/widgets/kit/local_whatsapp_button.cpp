#include "pdv/widgets/kit/local_whatsapp_button.h"

#include "pdv/workflow/local_whatsapp.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

LocalWhatsAppButton::LocalWhatsAppButton(ProviderContainer& container,
                                         std::optional<std::string> customerPhone, int size)
    : container_(container),
      number_(localWhatsAppNumber(customerPhone)),
      glyph_(size, WhatsAppGlyph::kMessengerGreen) {
  get_style_context()->add_class("pdv-icon-button");
  set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*this, kTooltip);
  add(glyph_);
  if (!number_) {
    // Nothing to dial: no space taken, nothing shown.
    set_no_show_all(true);
    hide();
    return;
  }
  signal_clicked().connect([this] { open(&container_, *number_).detach(); });
}

Task<void> LocalWhatsAppButton::open(ProviderContainer* container, std::string number) {
  // The toast goes through the container, which outlives any one button, so
  // the result is reported even when the button went away meanwhile.
  LocalWhatsAppLauncher launcher = container->read(localWhatsAppLauncherProvider);
  Task<bool> opening = openLocalWhatsApp(std::move(launcher), std::move(number));
  const bool opened = co_await opening;
  if (!opened) {
    container->read(toastProvider.notifier()).error(kFailureToast);
  }
}

}  // namespace pdv
