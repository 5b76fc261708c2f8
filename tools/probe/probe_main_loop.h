#pragma once
// Runs the default GLib main context until a task has finished, for the
// verbs that drive the application's own asynchronous code (a worker's file
// read, a child program, a coroutine waiting on a loaded state).

#include <glib.h>

#include <utility>

#include "base/async/task.h"

namespace pdv::probe {

template <class T>
T probeRunLoop(Task<T> task) {
  GMainContext* context = g_main_context_default();
  while (!task.isReady()) {
    g_main_context_iteration(context, TRUE);
  }
  return std::move(task).get();
}

// Lets whatever the loop has ready run (a state published after a yield).
inline void probeRunPending() {
  GMainContext* context = g_main_context_default();
  while (g_main_context_iteration(context, FALSE)) {
  }
}

}  // namespace pdv::probe
