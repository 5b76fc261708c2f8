/* The launcher's thin UI engine: the project (entry-point arguments), the
 * view (background colour, "first-frame", the plug-in registry and the named
 * channels) and the registrars plug-ins register their channels through. */
#ifndef TOVALIN_ENGINE_H
#define TOVALIN_ENGINE_H

#include <gtk/gtk.h>

#include "ui/channels/engine_abi.h"

G_BEGIN_DECLS

#define ENGINE_EXPORT __attribute__((visibility("default")))

ENGINE_EXPORT GType engine_project_get_type(void);
ENGINE_EXPORT GType engine_view_get_type(void);
ENGINE_EXPORT GType engine_registrar_get_type(void);

G_DECLARE_FINAL_TYPE(EngineProject, engine_project, ENGINE, PROJECT, GObject)
G_DECLARE_FINAL_TYPE(EngineView, engine_view, ENGINE, VIEW, GtkEventBox)
G_DECLARE_FINAL_TYPE(EngineRegistrar, engine_registrar, ENGINE, REGISTRAR, GObject)

ENGINE_EXPORT EngineProject* engine_project_new(void);
/* Copies the NULL-terminated vector. */
ENGINE_EXPORT void engine_project_set_entrypoint_arguments(EngineProject* project, char** args);
ENGINE_EXPORT gchar** engine_project_get_entrypoint_arguments(EngineProject* project);

ENGINE_EXPORT EngineView* engine_view_new(EngineProject* project);
ENGINE_EXPORT void engine_view_set_background_color(EngineView* view, const GdkRGBA* color);
/* The plug-in registry: a new registrar for the plug-in `name`. */
ENGINE_EXPORT EngineRegistrar* engine_view_get_registrar_for_plugin(EngineView* view,
                                                                    const gchar* name);
ENGINE_EXPORT void engine_view_invoke(EngineView* view, const char* channel, const char* method,
                                      const char* args_json, EngineReplyFn reply, void* reply_data);
ENGINE_EXPORT guint engine_view_subscribe(EngineView* view, const char* channel, const char* event,
                                          EngineEventFn fn, void* listener_data);
ENGINE_EXPORT void engine_view_unsubscribe(EngineView* view, guint id);

/* The view, or NULL once it is gone. */
ENGINE_EXPORT GtkWidget* engine_registrar_get_view(EngineRegistrar* registrar);
ENGINE_EXPORT void engine_registrar_set_channel(EngineRegistrar* registrar, const char* channel,
                                                EngineMethodHandler handler, void* handler_data,
                                                GDestroyNotify destroy);
/* Delivers an event to the channel's subscribers; keep a reference to the
 * registrar to emit after registration. */
ENGINE_EXPORT void engine_registrar_emit(EngineRegistrar* registrar, const char* channel,
                                         const char* event, const char* payload_json);

/* Initialises GTK and starts opening the application library (and the font
 * configuration) on workers, so both overlap the toolkit's theme. Call it
 * from the application's startup, before chaining up; the first view opens
 * the library then, or waits for it. Without it the view opens the library
 * itself. */
ENGINE_EXPORT void engine_prepare_application(void);

/* For the loader module only: opens the application library in the calling
 * thread while GLib's module lock is held (see engine.cpp). */
ENGINE_EXPORT void engine_open_app_library_locked(void);

G_END_DECLS

#endif
