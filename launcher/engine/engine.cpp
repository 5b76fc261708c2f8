#include "launcher/engine/engine.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <gio/gio.h>
#include <gmodule.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kAppLibrary = "libbrumeo.so";
constexpr const char* kAppLibraryLoader = "libtovalin_app_loader.so";

struct Channel {
  std::string name;
  EngineMethodHandler handler = nullptr;
  void* data = nullptr;
  GDestroyNotify destroy = nullptr;
};

struct Listener {
  guint id;
  std::string channel;
  std::string event;
  EngineEventFn fn;
  void* data;
};

struct PendingCall {
  EngineView* view;
  std::string channel;
  std::string method;
  std::string args;
  EngineReplyFn reply;
  void* replyData;
};

std::string errorReply(const char* code, const std::string& message) {
  gchar* quoted = g_strescape(message.c_str(), nullptr);
  std::string out =
      std::string("{\"error\":{\"code\":\"") + code + "\",\"message\":\"" + quoted + "\"}}";
  g_free(quoted);
  return out;
}

}  // namespace

struct _EngineProject {
  GObject parent_instance;
  gchar** args;
};

G_DEFINE_TYPE(EngineProject, engine_project, G_TYPE_OBJECT)

static void engine_project_finalize(GObject* object) {
  g_strfreev(ENGINE_PROJECT(object)->args);
  G_OBJECT_CLASS(engine_project_parent_class)->finalize(object);
}

static void engine_project_class_init(EngineProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = engine_project_finalize;
}

static void engine_project_init(EngineProject* self) {
  self->args = g_new0(gchar*, 1);
}

EngineProject* engine_project_new(void) {
  return ENGINE_PROJECT(g_object_new(engine_project_get_type(), nullptr));
}

void engine_project_set_entrypoint_arguments(EngineProject* project, char** args) {
  g_strfreev(project->args);
  project->args = args ? g_strdupv(args) : g_new0(gchar*, 1);
}

gchar** engine_project_get_entrypoint_arguments(EngineProject* project) {
  return project->args;
}

struct _EngineView {
  GtkEventBox parent_instance;
  EngineProject* project;
  GdkRGBA background;
  std::vector<Channel>* channels;
  std::vector<Listener>* listeners;
  guint nextListenerId;
  gboolean started;
  gboolean firstFrameDone;
  EngineAppHost host;
  void* appLibrary;
};

G_DEFINE_TYPE(EngineView, engine_view, GTK_TYPE_EVENT_BOX)

enum { SIGNAL_FIRST_FRAME, SIGNAL_COUNT };
static guint engine_view_signals[SIGNAL_COUNT];

static void host_invoke(void* host, const char* channel, const char* method, const char* args,
                        EngineReplyFn reply, void* replyData) {
  engine_view_invoke(ENGINE_VIEW(host), channel, method, args, reply, replyData);
}

static unsigned host_subscribe(void* host, const char* channel, const char* event, EngineEventFn fn,
                               void* data) {
  return engine_view_subscribe(ENGINE_VIEW(host), channel, event, fn, data);
}

static void host_unsubscribe(void* host, unsigned id) {
  engine_view_unsubscribe(ENGINE_VIEW(host), id);
}

// The application's root is drawn once into an image of the view's size: the
// window stays hidden until there is something to show in it.
static gboolean emit_first_frame(gpointer data) {
  EngineView* view = ENGINE_VIEW(data);
  g_signal_emit(view, engine_view_signals[SIGNAL_FIRST_FRAME], 0);
  g_object_unref(view);
  return G_SOURCE_REMOVE;
}

static void host_first_frame(void* host) {
  EngineView* view = ENGINE_VIEW(host);
  if (view->firstFrameDone) {
    return;
  }
  view->firstFrameDone = TRUE;
  GtkWidget* widget = GTK_WIDGET(view);
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  gint width = 0;
  gint height = 0;
  if (GTK_IS_WINDOW(toplevel)) {
    gtk_window_get_default_size(GTK_WINDOW(toplevel), &width, &height);
  }
  GtkRequisition minimum;
  gtk_widget_get_preferred_size(widget, &minimum, nullptr);
  GtkAllocation allocation = {0, 0, MAX(width, minimum.width), MAX(height, minimum.height)};
  if (!gtk_widget_get_mapped(widget)) {
    gtk_widget_size_allocate(widget, &allocation);
  }
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, allocation.width, allocation.height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_idle_add(emit_first_frame, g_object_ref(view));
}

// A library delivered beside the engine's own.
static std::string sibling_path(const char* file) {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&engine_view_new), &info) != 0 && info.dli_fname) {
    gchar* dir = g_path_get_dirname(info.dli_fname);
    std::string path = std::string(dir) + "/" + file;
    g_free(dir);
    return path;
  }
  return file;
}

// How the application library is opened. Most of its load is symbol lookup
// for the libraries it brings (the toolkit's C++ binding, the HTTP and
// crypto libraries): each lookup walks every library of the launcher before
// reaching them. Looking in the library's own dependencies first finds the
// same definitions (the launcher defines none of its own, and none of its
// data is copied into the executable) in far fewer steps. Not when anything
// is preloaded or under the address sanitizer: their malloc would be
// bypassed by the library's own lookups.
static int app_library_flags() {
  int flags = RTLD_NOW | RTLD_LOCAL;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const char* preload = g_getenv("LD_PRELOAD");
  if (preload == nullptr || *preload == '\0') {
    flags |= RTLD_DEEPBIND;
  }
#endif
  return flags;
}

// The application library is opened on a worker while the toolkit loads its
// theme, which is most of the toolkit's start: side by side the two take
// about as long as the longer one alone.
//
// The worker must hold GLib's module lock for the whole load. A dependency's
// constructor opens a module itself (the HTTP library looks for its older
// version that way) while the loader's own lock is held; were the main
// thread to open a module at that moment (a pixbuf loader, a GTK module the
// desktop names), each thread would wait for the lock the other holds.
// GModule cannot open with the flags above, but it runs a module's
// g_module_check_init with its lock held: the small loader module's hook
// opens the application library from there (engine_open_app_library_locked).
// The main thread then only ever waits for the worker, never both for each
// other.
struct AppLibraryLoad {
  void* handle = nullptr;
  std::string error;
};

static GThread* app_library_thread = nullptr;
static thread_local AppLibraryLoad* app_library_loading = nullptr;

void engine_open_app_library_locked(void) {
  AppLibraryLoad* load = app_library_loading;
  if (load == nullptr) {
    return;
  }
  const std::string path = sibling_path(kAppLibrary);
  load->handle = dlopen(path.c_str(), app_library_flags());
  if (load->handle == nullptr) {
    load->error = dlerror();
  }
}

static gpointer load_app_library(gpointer) {
  auto* load = new AppLibraryLoad();
  // GIO's extension modules first: the theme's resource files need them
  // (the main thread waits on GIO's own lock if it gets there first).
  g_vfs_get_default();
  app_library_loading = load;
  GModule* loader = g_module_open(sibling_path(kAppLibraryLoader).c_str(), G_MODULE_BIND_LOCAL);
  app_library_loading = nullptr;
  if (loader == nullptr) {
    // GModule keeps its message in this thread's own slot.
    load->error = g_module_error();
  } else {
    g_module_close(loader);
  }
  if (load->handle == nullptr && load->error.empty()) {
    load->error = "the loader module did not open it";
  }
  if (load->handle != nullptr) {
    if (auto prepare =
            reinterpret_cast<BrumeoPrepareFn>(dlsym(load->handle, BRUMEO_PREPARE_SYMBOL))) {
      prepare();
    }
  }
  return load;
}

// Fontconfig reads the system's configuration (about 10 ms of XML) the first
// time anything asks for a font, which the application does as soon as it
// starts. Reading it here puts that beside the theme too; fontconfig settles
// concurrent first uses itself.
static gpointer warm_font_configuration(gpointer) {
  FcInit();
  return nullptr;
}

void engine_prepare_application(void) {
  if (app_library_thread != nullptr) {
    return;
  }
  // GTK opens its own modules (its arguments, the display's) as it starts:
  // that happens before the worker holds the module lock.
  gtk_init(nullptr, nullptr);
  g_thread_unref(g_thread_new("font-config", warm_font_configuration, nullptr));
  app_library_thread = g_thread_new("app-library", load_app_library, nullptr);
}

static std::unique_ptr<AppLibraryLoad> take_app_library() {
  if (app_library_thread == nullptr) {
    return std::unique_ptr<AppLibraryLoad>(static_cast<AppLibraryLoad*>(load_app_library(nullptr)));
  }
  std::unique_ptr<AppLibraryLoad> load(
      static_cast<AppLibraryLoad*>(g_thread_join(app_library_thread)));
  app_library_thread = nullptr;
  return load;
}

static gboolean start_application(gpointer data) {
  EngineView* view = ENGINE_VIEW(data);
  const std::unique_ptr<AppLibraryLoad> load = take_app_library();
  view->appLibrary = load->handle;
  BrumeoMainFn entry = nullptr;
  if (view->appLibrary) {
    entry = reinterpret_cast<BrumeoMainFn>(dlsym(view->appLibrary, BRUMEO_MAIN_SYMBOL));
    if (!entry) {
      load->error = dlerror();
    }
  }
  if (!entry) {
    g_warning("Failed to load the application %s", load->error.c_str());
    g_application_quit(g_application_get_default());
  } else {
    view->host.abi_version = ENGINE_APP_ABI_VERSION;
    view->host.host = view;
    view->host.view = view;
    view->host.args = engine_project_get_entrypoint_arguments(view->project);
    view->host.invoke = host_invoke;
    view->host.subscribe = host_subscribe;
    view->host.unsubscribe = host_unsubscribe;
    view->host.first_frame = host_first_frame;
    if (entry(&view->host) != 0) {
      g_warning("The application did not start");
      g_application_quit(g_application_get_default());
    }
  }
  g_object_unref(view);
  return G_SOURCE_REMOVE;
}

static void engine_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(engine_view_parent_class)->realize(widget);
  EngineView* view = ENGINE_VIEW(widget);
  if (!view->started) {
    view->started = TRUE;
    // After the launcher has registered the plug-ins.
    g_idle_add(start_application, g_object_ref(view));
  }
}

static gboolean engine_view_draw(GtkWidget* widget, cairo_t* cr) {
  EngineView* view = ENGINE_VIEW(widget);
  gdk_cairo_set_source_rgba(cr, &view->background);
  cairo_paint(cr);
  return GTK_WIDGET_CLASS(engine_view_parent_class)->draw(widget, cr);
}

static void engine_view_dispose(GObject* object) {
  EngineView* view = ENGINE_VIEW(object);
  if (view->channels) {
    for (auto& channel : *view->channels) {
      if (channel.destroy) {
        channel.destroy(channel.data);
      }
    }
    delete view->channels;
    view->channels = nullptr;
  }
  delete view->listeners;
  view->listeners = nullptr;
  g_clear_object(&view->project);
  G_OBJECT_CLASS(engine_view_parent_class)->dispose(object);
}

static void engine_view_class_init(EngineViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = engine_view_dispose;
  GTK_WIDGET_CLASS(klass)->realize = engine_view_realize;
  GTK_WIDGET_CLASS(klass)->draw = engine_view_draw;
  engine_view_signals[SIGNAL_FIRST_FRAME] =
      g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                   nullptr, G_TYPE_NONE, 0);
}

static void engine_view_init(EngineView* self) {
  self->background = {0, 0, 0, 1};
  self->channels = new std::vector<Channel>();
  self->listeners = new std::vector<Listener>();
  self->nextListenerId = 1;
  gtk_event_box_set_visible_window(GTK_EVENT_BOX(self), FALSE);
  gtk_widget_set_app_paintable(GTK_WIDGET(self), TRUE);
  // Not focusable itself: a GTK container that can take the focus takes
  // every Tab for itself and never passes it on to the application's
  // widgets inside it, so keyboard navigation would stop at the view.
}

EngineView* engine_view_new(EngineProject* project) {
  EngineView* view = ENGINE_VIEW(g_object_new(engine_view_get_type(), nullptr));
  view->project = ENGINE_PROJECT(g_object_ref(project));
  return view;
}

void engine_view_set_background_color(EngineView* view, const GdkRGBA* color) {
  view->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

static gboolean deliver_call(gpointer data) {
  auto* call = static_cast<PendingCall*>(data);
  const Channel* target = nullptr;
  if (call->view->channels) {
    for (const auto& channel : *call->view->channels) {
      if (channel.name == call->channel) {
        target = &channel;
      }
    }
  }
  if (target) {
    target->handler(call->method.c_str(), call->args.c_str(), call->reply, call->replyData,
                    target->data);
  } else {
    const std::string reply = errorReply("no_channel", "No plug-in answers " + call->channel);
    call->reply(reply.c_str(), call->replyData);
  }
  g_object_unref(call->view);
  delete call;
  return G_SOURCE_REMOVE;
}

void engine_view_invoke(EngineView* view, const char* channel, const char* method,
                        const char* args_json, EngineReplyFn reply, void* reply_data) {
  auto* call = new PendingCall{ENGINE_VIEW(g_object_ref(view)), channel, method,
                               args_json ? args_json : "null",  reply,   reply_data};
  g_idle_add(deliver_call, call);
}

guint engine_view_subscribe(EngineView* view, const char* channel, const char* event,
                            EngineEventFn fn, void* listener_data) {
  const guint id = view->nextListenerId++;
  view->listeners->push_back({id, channel, event, fn, listener_data});
  return id;
}

void engine_view_unsubscribe(EngineView* view, guint id) {
  if (!view->listeners) {
    return;
  }
  std::erase_if(*view->listeners, [id](const Listener& l) { return l.id == id; });
}

EngineRegistrar* engine_view_get_registrar_for_plugin(EngineView* view, const gchar* name);

struct _EngineRegistrar {
  GObject parent_instance;
  EngineView* view;  // weak
  gchar* name;
};

G_DEFINE_TYPE(EngineRegistrar, engine_registrar, G_TYPE_OBJECT)

static void engine_registrar_dispose(GObject* object) {
  EngineRegistrar* self = ENGINE_REGISTRAR(object);
  if (self->view) {
    g_object_remove_weak_pointer(G_OBJECT(self->view), reinterpret_cast<gpointer*>(&self->view));
    self->view = nullptr;
  }
  g_clear_pointer(&self->name, g_free);
  G_OBJECT_CLASS(engine_registrar_parent_class)->dispose(object);
}

static void engine_registrar_class_init(EngineRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = engine_registrar_dispose;
}

static void engine_registrar_init(EngineRegistrar*) {}

EngineRegistrar* engine_view_get_registrar_for_plugin(EngineView* view, const gchar* name) {
  EngineRegistrar* registrar = ENGINE_REGISTRAR(g_object_new(engine_registrar_get_type(), nullptr));
  registrar->view = view;
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&registrar->view));
  registrar->name = g_strdup(name);
  return registrar;
}

GtkWidget* engine_registrar_get_view(EngineRegistrar* registrar) {
  return registrar->view ? GTK_WIDGET(registrar->view) : nullptr;
}

void engine_registrar_set_channel(EngineRegistrar* registrar, const char* channel,
                                  EngineMethodHandler handler, void* handler_data,
                                  GDestroyNotify destroy) {
  if (!registrar->view || !registrar->view->channels) {
    if (destroy) {
      destroy(handler_data);
    }
    return;
  }
  registrar->view->channels->push_back({channel, handler, handler_data, destroy});
}

void engine_registrar_emit(EngineRegistrar* registrar, const char* channel, const char* event,
                           const char* payload_json) {
  if (!registrar->view || !registrar->view->listeners) {
    return;
  }
  // A copy: listeners may subscribe or unsubscribe while being called.
  const std::vector<Listener> listeners = *registrar->view->listeners;
  for (const auto& listener : listeners) {
    const bool stillSubscribed =
        registrar->view && registrar->view->listeners &&
        std::any_of(registrar->view->listeners->begin(), registrar->view->listeners->end(),
                    [&](const Listener& l) { return l.id == listener.id; });
    if (stillSubscribed && listener.channel == channel && listener.event == event) {
      listener.fn(event, payload_json ? payload_json : "null", listener.data);
    }
  }
}
