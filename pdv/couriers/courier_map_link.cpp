/*
 * Builds map search addresses and opens links through GIO. Opening checks the scheme first and
 * then calls the desktop handler; a refusal at either step is logged and answered with false. The
 * work is done before the task is returned, so its answer is already there.
 */
#include "pdv/couriers/courier_map_link.h"

#include <gio/gio.h>
#include <spdlog/spdlog.h>

#include "core/config/app_config.h"
#include "core/logging/logger.h"
#include "core/utils/text_utils.h"

namespace pdv {

std::string courierPositionUri(double latitude, double longitude) {
  return AppConfig::instance().mapSearchUrl + "/maps/search/?api=1&query=" + realToText(latitude) +
         "," + realToText(longitude);
}

namespace {

bool isWebLink(const std::string& link) {
  // GLib hands over an allocated string, or null when the text has no scheme. It is copied before
  // being freed, and g_free accepts null.
  char* scheme = g_uri_parse_scheme(link.c_str());
  const std::string name = scheme != nullptr ? scheme : "";
  g_free(scheme);
  return name == "https" || name == "http";
}

Task<bool> openCourierMapLink(std::string link) {
  auto log = createLogger("CourierMapLink");
  if (!isWebLink(link)) {
    log->warn("Courier map link did not open: not a web address");
    return ready(false);
  }
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(link.c_str(), nullptr, &error) == FALSE) {
    log->warn("Courier map link did not open: {}",
              error != nullptr && error->message != nullptr ? error->message : "unknown error");
    // Frees the error and resets the pointer; an unset error is accepted too.
    g_clear_error(&error);
    return ready(false);
  }
  return ready(true);
}

}  // namespace

const Provider<CourierMapLink> courierMapLinkProvider{
    "courierMapLinkProvider", [](Ref&) -> CourierMapLink { return &openCourierMapLink; }};

}  // namespace pdv
