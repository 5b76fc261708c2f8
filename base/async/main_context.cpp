#include "base/async/main_context.h"

#include <glib.h>

#include <exception>

#include "base/async/unhandled_error.h"

namespace pdv {
namespace {

gboolean runPosted(gpointer data) {
  auto* fn = static_cast<std::function<void()>*>(data);
  // Nothing may unwind through GLib's dispatcher.
  try {
    (*fn)();
  } catch (...) {
    reportUnhandledTaskError(std::current_exception());
  }
  return G_SOURCE_REMOVE;
}

void deletePosted(gpointer data) {
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void postToMainContext(std::function<void()> fn) {
  GSource* source = g_idle_source_new();
  // Default rather than idle priority: continuations are ordinary work and
  // must keep pace with I/O and timers, not wait for the loop to go quiet.
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, runPosted, new std::function<void()>(std::move(fn)), deletePosted);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

int drainMainContext(int maxIterations) {
  GMainContext* ctx = g_main_context_default();
  int count = 0;
  while (count < maxIterations && g_main_context_iteration(ctx, FALSE)) {
    ++count;
  }
  return count;
}

}  // namespace pdv
