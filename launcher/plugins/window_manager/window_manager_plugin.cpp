// Window management over GTK: size, position, frameless window, window
// buttons, close interception and dragging. Events: "close" (a close
// request), "maximize", "unmaximize".
#include <cstring>
#include <string_view>

#include "launcher/plugins/plugin_support.h"

namespace {

// State of one registration, shared by the channel handler and the window's signal handlers.
// `registrar` and `background` are owned references, while `window` is borrowed and only remembers
// which window the signals are connected to. `maximized` is the last state that was announced.
struct Manager {
  EngineRegistrar* registrar = nullptr;
  GtkWindow* window = nullptr;
  bool preventClose = false;
  bool maximized = false;
  GtkCssProvider* background = nullptr;
};

// The event goes out whether or not closing is prevented. TRUE stops GTK from destroying the
// window, so the receiver decides what happens next; FALSE lets the close go ahead.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer user) {
  auto* manager = static_cast<Manager*>(user);
  engine_registrar_emit(manager->registrar, "window_manager", "close", "null");
  return manager->preventClose ? TRUE : FALSE;
}

// GTK sends this signal for other state changes too, such as focus or minimising. Comparing with
// the remembered state emits one event per real change. FALSE lets further handlers see the
// signal.
gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer user) {
  auto* manager = static_cast<Manager*>(user);
  const bool maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  if (maximized != manager->maximized) {
    manager->maximized = maximized;
    engine_registrar_emit(manager->registrar, "window_manager",
                          maximized ? "maximize" : "unmaximize", "null");
  }
  return FALSE;
}

// Runs at the start of each call, because the window is looked up only when a method needs it. The
// comparison with the remembered window keeps the signals from being connected twice, which would
// double each event.
GtkWindow* attach(Manager* manager) {
  GtkWindow* window = tovalin::windowOf(manager->registrar);
  if (window && window != manager->window) {
    manager->window = window;
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), manager);
    g_signal_connect(window, "window-state-event", G_CALLBACK(onWindowState), manager);
  }
  return manager->window;
}

// Splits a colour packed as alpha, red, green, blue, from the highest byte to the lowest.
// 0x80FF0000 gives red 255, green 0, blue 0 and an alpha of 128/255, about 0.502, since CSS wants
// alpha between 0 and 1.
void setBackground(Manager* manager, GtkWindow* window, long long argb) {
  char css[128];
  const auto value = static_cast<unsigned long long>(argb);
  std::snprintf(css, sizeof css, "window { background-color: rgba(%llu,%llu,%llu,%.3f); }",
                (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF,
                ((value >> 24) & 0xFF) / 255.0);
  // The provider is attached once and then reused. Loading new text replaces its former rule, so
  // repeated colour changes do not pile up style providers on the window.
  if (!manager->background) {
    manager->background = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                   GTK_STYLE_PROVIDER(manager->background),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  gtk_css_provider_load_from_data(manager->background, css, -1, nullptr);
}

void handle(const char* methodText, const char* args, EngineReplyFn reply, void* data, void* user) {
  auto* manager = static_cast<Manager*>(user);
  GtkWindow* window = attach(manager);
  const std::string_view method = methodText;
  if (!window) {
    tovalin::replyError(reply, data, "no_window", "The view has no window");
    return;
  }
  const auto object = tovalin::parseArgs(args);
  // Stays null for methods that only act; the queries fill it in. The shared reply at the end
  // sends it.
  boost::json::value result = nullptr;
  if (method == "ensureInitialized" || method == "waitUntilReadyToShow") {
    // Realizing creates the underlying GDK window without showing it, so its properties can be set
    // before the first display.
    gtk_widget_realize(GTK_WIDGET(window));
  } else if (method == "setSize") {
    const int width = static_cast<int>(tovalin::intArg(object, "width", 1280));
    const int height = static_cast<int>(tovalin::intArg(object, "height", 800));
    // The default size serves a window that has not been shown yet, and the resize changes one
    // already on screen.
    gtk_window_set_default_size(window, width, height);
    gtk_window_resize(window, width, height);
  } else if (method == "setMinimumSize") {
    GdkGeometry hints{};
    hints.min_width = static_cast<int>(tovalin::intArg(object, "width", 0));
    hints.min_height = static_cast<int>(tovalin::intArg(object, "height", 0));
    // The mask makes GTK read only the minimum fields, so the zeros in the rest of the structure
    // set no limits.
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  } else if (method == "center") {
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  } else if (method == "setBackgroundColor") {
    setBackground(manager, window, tovalin::intArg(object, "argb", 0xFFFFFFFF));
  } else if (method == "setSkipTaskbar") {
    const auto* skip = object.if_contains("skip");
    // A missing or non-boolean "skip" counts as false. "prevent" is read the same way further
    // down.
    gtk_window_set_skip_taskbar_hint(window, skip && skip->is_bool() && skip->as_bool());
  } else if (method == "setTitle") {
    gtk_window_set_title(window, tovalin::stringArg(object, "title").c_str());
  } else if (method == "setTitleBarStyle") {
    const bool hidden = tovalin::stringArg(object, "style") == "hidden";
    // A custom title bar is a widget inside the window, separate from the frame, so it is hidden
    // or shown on its own before the decorations are switched.
    if (GtkWidget* titlebar = gtk_window_get_titlebar(window)) {
      gtk_widget_set_visible(titlebar, !hidden);
    }
    gtk_window_set_decorated(window, !hidden);
  } else if (method == "setPreventClose") {
    const auto* prevent = object.if_contains("prevent");
    manager->preventClose = prevent && prevent->is_bool() && prevent->as_bool();
  } else if (method == "isPreventClose") {
    result = manager->preventClose;
  } else if (method == "close" || method == "destroy") {
    // Destroying the widget directly raises no delete-event, so neither `preventClose` nor the
    // "close" event plays a part here. This is how a window whose closing is intercepted can still
    // be ended. The pointer is cleared because the window is gone.
    gtk_widget_destroy(GTK_WIDGET(window));
    manager->window = nullptr;
  } else if (method == "hide") {
    gtk_widget_hide(GTK_WIDGET(window));
  } else if (method == "show") {
    gtk_widget_show(GTK_WIDGET(window));
  } else if (method == "minimize") {
    gtk_window_iconify(window);
  } else if (method == "maximize") {
    gtk_window_maximize(window);
  } else if (method == "unmaximize") {
    gtk_window_unmaximize(window);
  } else if (method == "isMaximized") {
    result = static_cast<bool>(gtk_window_is_maximized(window));
  } else if (method == "startDragging") {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    GdkSeat* seat = gdk_display_get_default_seat(display);
    gint x = 0;
    gint y = 0;
    // The request carries no coordinates, so the pointer's present position on the screen is asked
    // for. GTK needs it, with the mouse button (1, the primary one), to hand the move to the
    // window manager.
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
    gtk_window_begin_move_drag(window, 1, x, y, GDK_CURRENT_TIME);
  } else {
    // Returns at once, since the common reply below would answer the same request a second time.
    tovalin::replyNotImplemented(reply, data, methodText);
    return;
  }
  tovalin::replyOk(reply, data, result);
}

// Gives back the registrar reference taken at registration. The background provider may never have
// been created, which g_clear_object accepts.
void destroyManager(gpointer user) {
  auto* manager = static_cast<Manager*>(user);
  g_clear_object(&manager->background);
  g_object_unref(manager->registrar);
  delete manager;
}

}  // namespace

PLUGIN_EXPORT void window_manager_plugin_register_with_registrar(EngineRegistrar* registrar) {
  auto* manager = new Manager;
  // The signal handlers emit through the registrar long after registration has returned, so the
  // manager keeps its own reference.
  manager->registrar = ENGINE_REGISTRAR(g_object_ref(registrar));
  engine_registrar_set_channel(registrar, "window_manager", handle, manager, destroyManager);
}
