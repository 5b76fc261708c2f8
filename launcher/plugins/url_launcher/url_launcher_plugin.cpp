// Opens links and files in the desktop's default handlers (GIO).
#include <gio/gio.h>

#include <cstring>

#include "launcher/plugins/plugin_support.h"

namespace {

// Keeps the reply target until GIO reports the outcome; launched deletes it.
struct Launch {
  EngineReplyFn reply;
  void* data;
};

// A failed launch is still answered as a success carrying false, and the reason goes to the log
// only. Callers must look at the value and not just wait for an error.
void launched(GObject*, GAsyncResult* result, gpointer user) {
  auto* launch = static_cast<Launch*>(user);
  GError* error = nullptr;
  const gboolean ok = g_app_info_launch_default_for_uri_finish(result, &error);
  if (error) {
    g_warning("Opening a link failed: %s", error->message);
    g_error_free(error);
  }
  tovalin::replyOk(launch->reply, launch->data, boost::json::value(static_cast<bool>(ok)));
  delete launch;
}

void handle(const char* method, const char* args, EngineReplyFn reply, void* data, void*) {
  const auto object = tovalin::parseArgs(args);
  const std::string url = tovalin::stringArg(object, "url");
  // The scheme is an allocated copy that each path has to free. It is null for an empty text or
  // one without a scheme: "tel:123" gives "tel", "folder/a.pdf" gives null.
  gchar* scheme = url.empty() ? nullptr : g_uri_parse_scheme(url.c_str());
  if (std::strcmp(method, "canLaunch") == 0) {
    bool can = false;
    if (scheme) {
      GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme);
      // A "file" address counts as launchable without a handler for the scheme, because files are
      // opened by their content type.
      can = handler != nullptr || std::strcmp(scheme, "file") == 0;
      if (handler) {
        g_object_unref(handler);
      }
    }
    g_free(scheme);
    tovalin::replyOk(reply, data, boost::json::value(can));
    return;
  }
  if (std::strcmp(method, "launch") == 0) {
    if (!scheme) {
      tovalin::replyError(reply, data, "argument_error", "Not an address: " + url);
      // Nothing to free here, since `scheme` is null.
      return;
    }
    g_free(scheme);
    // The answer is sent later by launched, which also takes ownership of the Launch.
    g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, launched,
                                            new Launch{reply, data});
    return;
  }
  g_free(scheme);
  tovalin::replyNotImplemented(reply, data, method);
}

}  // namespace

PLUGIN_EXPORT void url_launcher_plugin_register_with_registrar(EngineRegistrar* registrar) {
  engine_registrar_set_channel(registrar, "url_launcher", handle, nullptr, nullptr);
}
