/*
 * Turns a launch into one GTK window that hosts the engine's view. The command-line handler stores
 * the arguments, registers the application, which runs startup, and then activates it. Activation
 * builds the window, passes the stored arguments to the view through a project and registers the
 * plug-ins. The window stays hidden until the view emits "first-frame", and its icon is set later
 * still, from an idle callback.
 */
#include "launcher/my_application.h"

#include <gdk/gdkx.h>

#include <cstring>

#include "launcher/engine/engine.h"
#include "launcher/plugins/plugins.h"

namespace {

constexpr const char* kApplicationId = "com.corvel.pdv";
constexpr const char* kTitle = "Corvel PDV";
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr const char* kBackground = "#000000";
constexpr const char* kIconFile = "data/app_icon.png";
constexpr const char* kGnomeShell = "GNOME Shell";

}  // namespace

struct _MyApplication {
  GtkApplication parent_instance;
  // Owned, NULL-terminated copy of the arguments without the program name; NULL until the command
  // line is handled, freed in dispose.
  char** entrypoint_arguments;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

static void set_icon(GtkWindow* window);

// Drops the window reference taken when the idle callback was queued. That reference keeps the
// pointer valid if the window is destroyed in between.
static gboolean set_icon_once_shown(gpointer window) {
  set_icon(GTK_WINDOW(window));
  g_object_unref(window);
  return G_SOURCE_REMOVE;
}

// The icon (decoded through a pixbuf loader module and converted for the
// window manager) waits until the window is on screen and drawn: nothing
// shows it before.
static void first_frame_cb(MyApplication*, EngineView* view) {
  // Activation never shows the window itself, so this call is what brings it on screen.
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(view));
  gtk_widget_show(window);
  if (GTK_IS_WINDOW(window)) {
    g_idle_add_full(G_PRIORITY_LOW, set_icon_once_shown, g_object_ref(window), nullptr);
  }
}

static void register_plugins(EngineView* registry) {
  struct Entry {
    const char* name;
    void (*registerWith)(EngineRegistrar*);
  };
  const Entry plugins[] = {
      {"BluetoothPrintPlugin", bluetooth_print_plugin_register_with_registrar},
      {"FileSelectorPlugin", file_selector_plugin_register_with_registrar},
      {"SecureStoragePlugin", secure_storage_plugin_register_with_registrar},
      {"AudioPlayerPlugin", audio_player_plugin_register_with_registrar},
      {"PrintingPlugin", printing_plugin_register_with_registrar},
      {"ScreenRetrieverPlugin", screen_retriever_plugin_register_with_registrar},
      {"UrlLauncherPlugin", url_launcher_plugin_register_with_registrar},
      {"WindowManagerPlugin", window_manager_plugin_register_with_registrar},
  };
  // References are held until every plug-in has registered. A plug-in that needs its registrar
  // afterwards must take its own, as the audio player and the file selector do.
  EngineRegistrar* registrars[G_N_ELEMENTS(plugins)];
  for (gsize i = 0; i < G_N_ELEMENTS(plugins); ++i) {
    registrars[i] = engine_view_get_registrar_for_plugin(registry, plugins[i].name);
    plugins[i].registerWith(registrars[i]);
  }
  for (EngineRegistrar* registrar : registrars) {
    g_object_unref(registrar);
  }
}

static void set_icon(GtkWindow* window) {
  // Resolves the icon beside the executable, whatever the working directory: /opt/pdv/app gives
  // /opt/pdv/data/app_icon.png. If the link or the image can't be read, the window simply goes
  // without this icon.
  gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  if (!exe) {
    return;
  }
  gchar* dir = g_path_get_dirname(exe);
  gchar* path = g_build_filename(dir, kIconFile, nullptr);
  GError* error = nullptr;
  GdkPixbuf* icon = gdk_pixbuf_new_from_file(path, &error);
  if (icon) {
    gtk_window_set_icon(window, icon);
    g_object_unref(icon);
  }
  g_clear_error(&error);
  g_free(path);
  g_free(dir);
  g_free(exe);
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));

  // The header bar stays for GNOME Shell and for screens that are not X11, such as Wayland. Under
  // any other X11 window manager the plain title is used, so that the manager draws its own
  // decorations.
  gboolean use_header_bar = TRUE;
  GdkScreen* screen = gtk_window_get_screen(window);
  if (GDK_IS_X11_SCREEN(screen)) {
    const gchar* wm_name = gdk_x11_screen_get_window_manager_name(screen);
    if (g_strcmp0(wm_name, kGnomeShell) != 0) {
      use_header_bar = FALSE;
    }
  }
  if (use_header_bar) {
    GtkHeaderBar* header_bar = GTK_HEADER_BAR(gtk_header_bar_new());
    gtk_widget_show(GTK_WIDGET(header_bar));
    gtk_header_bar_set_title(header_bar, kTitle);
    gtk_header_bar_set_show_close_button(header_bar, TRUE);
    // A custom title bar has to be set before the window is realised, which happens further down
    // together with the view.
    gtk_window_set_titlebar(window, GTK_WIDGET(header_bar));
  } else {
    gtk_window_set_title(window, kTitle);
  }

  gtk_window_set_default_size(window, kWidth, kHeight);

  g_autoptr(EngineProject) project = engine_project_new();
  engine_project_set_entrypoint_arguments(project, self->entrypoint_arguments);

  EngineView* view = engine_view_new(project);
  GdkRGBA background;
  gdk_rgba_parse(&background, kBackground);
  engine_view_set_background_color(view, &background);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  // Connected before realising, so that a first frame drawn early is not missed. The swapped form
  // passes self first and the view second, matching the callback's parameters.
  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  // Realising needs the view inside its toplevel, and realises the still hidden window too, giving
  // the view its native resources before anything is shown.
  gtk_widget_realize(GTK_WIDGET(view));

  register_plugins(view);

  gtk_widget_grab_focus(GTK_WIDGET(view));
}

// Replaces GApplication's own option handling: {"app", "--x", "y"} is stored as {"--x", "y"}, and
// no option is interpreted here. Returning TRUE tells g_application_run that the command line is
// dealt with; its main loop still runs while a window is open.
static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  // Everything after the program name is the entry point's.
  self->entrypoint_arguments = g_strdupv(*arguments + 1);

  g_autoptr(GError) error = nullptr;
  // Startup runs inside this call, so the toolkit is ready before activation creates widgets.
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }
  g_application_activate(application);
  *exit_status = 0;
  return TRUE;
}

static void my_application_startup(GApplication* application) {
  // The application library loads while the toolkit starts.
  engine_prepare_application();
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  // Dispose may run more than once; clearing the pointer makes a repeat harmless.
  g_clear_pointer(&self->entrypoint_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

// GObject zero-fills instances, so the arguments already start as NULL.
static void my_application_init(MyApplication*) {}

MyApplication* my_application_new() {
  // Set before GTK initialises, because GDK derives the window class from the program name. Being
  // non-unique, each launch activates in its own process instead of handing over to a running one.
  g_set_prgname(kApplicationId);
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", kApplicationId,
                                     "flags", G_APPLICATION_NON_UNIQUE, nullptr));
}
