/*
 * Reduces a customer's phone to digits and opens a chat by trying the app link first and the web
 * link second. The opening logic takes its launcher as an argument; the provider supplies the one
 * that checks the scheme and calls GIO. openLocalWhatsApp does not normalise the number, so
 * callers run localWhatsAppNumber first.
 */
#include "pdv/workflow/local_whatsapp.h"

#include <gio/gio.h>
#include <spdlog/spdlog.h>

#include "base/router/location.h"
#include "core/logging/logger.h"

namespace pdv {

std::optional<std::string> localWhatsAppNumber(const std::optional<std::string>& phone) {
  std::string digits;
  for (char c : phone.value_or("")) {
    if (c >= '0' && c <= '9') {
      digits += c;
    }
  }
  // Punctuation is already gone here: "(11) 91234-5678" leaves 11 digits and becomes
  // "5511912345678".
  if (digits.size() == 10 || digits.size() == 11) {
    return "55" + digits;
  }
  if (digits.size() >= 12 && digits.size() <= 15) {
    return digits;
  }
  return std::nullopt;
}

Task<bool> openLocalWhatsApp(LocalWhatsAppLauncher launcher, std::string number,
                             std::string webBase) {
  // The number comes from customer records: whatever it holds stays one
  // encoded value of the address.
  const std::string encoded = Location::encodeQueryComponent(number);
  Task<bool> app = launcher("whatsapp://send?phone=" + encoded);
  if (co_await app) {
    co_return true;
  }
  // Reached only when the first launch gave false, so at most one chat opens.
  Task<bool> web = launcher(webBase + encoded);
  co_return co_await web;
}

bool localWhatsAppLinkAllowed(std::string_view uri) {
  const auto colon = uri.find(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  std::string scheme(uri.substr(0, colon));
  // URI schemes ignore case, so "HTTPS:" must match too. Only ASCII letters are folded, whatever
  // the locale.
  for (char& c : scheme) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return scheme == "whatsapp" || scheme == "https";
}

namespace {

// GIO's default handler for the scheme; no shell is involved.
Task<bool> launchUri(std::string uri) {
  if (!localWhatsAppLinkAllowed(uri)) {
    createLogger("LocalWhatsApp")->warn("WhatsApp link refused: unexpected scheme");
    return ready(false);
  }
  GError* error = nullptr;
  const bool opened = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error) != FALSE;
  if (!opened) {
    // GIO allocates the error on failure and the caller has to free it.
    if (error != nullptr) {
      g_error_free(error);
    }
    // The scheme only: the rest of the address carries the customer's phone.
    const std::string scheme = uri.substr(0, uri.find(':'));
    createLogger("LocalWhatsApp")->warn("WhatsApp link did not open: {}", scheme);
  }
  return ready(opened);
}

}  // namespace

const Provider<LocalWhatsAppLauncher> localWhatsAppLauncherProvider{
    "localWhatsAppLauncherProvider", [](Ref&) -> LocalWhatsAppLauncher { return &launchUri; }};

}  // namespace pdv
