// Screen geometry from GDK's monitors.
#include <cstring>

#include "launcher/plugins/plugin_support.h"

namespace {

// Sizes and positions are in GDK's application pixels, not device pixels: a 3840x2160 panel at
// scale factor 2 is reported as 1920x1080 with scaleFactor 2. "size" is the full monitor, while
// the "visible" pair comes from the work area, which leaves out panels and docks.
boost::json::object describe(GdkMonitor* monitor, int index) {
  GdkRectangle geometry;
  GdkRectangle workarea;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &workarea);
  // GDK may know no model name, and a null pointer could not become a JSON string, so the name is
  // then empty.
  const char* model = gdk_monitor_get_model(monitor);
  return {{"id", std::to_string(index)},
          {"name", model ? model : ""},
          {"size", {{"width", geometry.width}, {"height", geometry.height}}},
          {"visiblePosition", {{"x", workarea.x}, {"y", workarea.y}}},
          {"visibleSize", {{"width", workarea.width}, {"height", workarea.height}}},
          {"scaleFactor", gdk_monitor_get_scale_factor(monitor)}};
}

void handle(const char* method, const char*, EngineReplyFn reply, void* data, void*) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) {
    tovalin::replyError(reply, data, "no_display", "No display");
    return;
  }
  if (std::strcmp(method, "getPrimaryDisplay") == 0) {
    // Some display back ends name no primary monitor, and the first monitor then stands in for it.
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) {
      monitor = gdk_display_get_monitor(display, 0);
    }
    if (!monitor) {
      // A display without monitors is answered with a successful null, unlike a missing display,
      // which is an error.
      tovalin::replyOk(reply, data, nullptr);
      return;
    }
    tovalin::replyOk(reply, data, describe(monitor, 0));
    return;
  }
  if (std::strcmp(method, "getAllDisplays") == 0) {
    boost::json::array all;
    // The position in GDK's list becomes the id, so two monitors get "0" and "1".
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      all.push_back(describe(gdk_display_get_monitor(display, i), i));
    }
    tovalin::replyOk(reply, data, all);
    return;
  }
  tovalin::replyNotImplemented(reply, data, method);
}

}  // namespace

PLUGIN_EXPORT void screen_retriever_plugin_register_with_registrar(EngineRegistrar* registrar) {
  engine_registrar_set_channel(registrar, "screen_retriever", handle, nullptr, nullptr);
}
