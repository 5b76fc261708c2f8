// A module with nothing in it but GModule's initialisation hook, which GLib
// runs while it holds its module lock: the engine opens the application
// library from inside it, with flags GModule itself cannot pass.
#include <gmodule.h>

#include "launcher/engine/engine.h"

extern "C" G_MODULE_EXPORT const gchar* g_module_check_init(GModule*) {
  engine_open_app_library_locked();
  return nullptr;
}
