#pragma once
// Opening a chat with the customer in the messenger installed on the
// computer, with the public click-to-chat address as the fallback.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/providers/providers.h"

namespace pdv {

// Opens a URI in the desktop's handler; gives whether it opened. Never fails.
using LocalWhatsAppLauncher = std::function<Task<bool>(std::string uri)>;

// The public click-to-chat address; the number is its path.
inline constexpr std::string_view kWhatsAppWebChatBase = "https://wa.me/";

// Ten or eleven digits (a Brazilian number without the country code) get
// "55" in front; twelve to fifteen stay as they are; anything else is none.
std::optional<std::string> localWhatsAppNumber(const std::optional<std::string>& phone);

// The app's own scheme first, then the web address; the number is
// percent-encoded into both.
Task<bool> openLocalWhatsApp(LocalWhatsAppLauncher launcher, std::string number,
                             std::string webBase = std::string(kWhatsAppWebChatBase));

// Only the messenger's own scheme and secure web addresses ("whatsapp",
// "https") are ever handed to the desktop: anything else opens nothing.
bool localWhatsAppLinkAllowed(std::string_view uri);

extern const Provider<LocalWhatsAppLauncher> localWhatsAppLauncherProvider;

}  // namespace pdv
