#pragma once
// Opens a chat with the customer's number in the messenger installed on
// this computer (not in the application's own inbox).

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "ui/widgets/whatsapp_glyph.h"

namespace pdv {

class LocalWhatsAppButton : public Gtk::Button {
 public:
  static constexpr const char* kTooltip = "Abrir no WhatsApp deste computador";
  static constexpr const char* kFailureToast =
      "Não foi possível abrir o WhatsApp deste computador.";

  LocalWhatsAppButton(ProviderContainer& container, std::optional<std::string> customerPhone,
                      int size = 18);

  // The number dialled; none means the button takes no space.
  const std::optional<std::string>& number() const { return number_; }
  WhatsAppGlyph& glyph() { return glyph_; }

 private:
  static Task<void> open(ProviderContainer* container, std::string number);

  ProviderContainer& container_;
  std::optional<std::string> number_;
  WhatsAppGlyph glyph_;
};

}  // namespace pdv
