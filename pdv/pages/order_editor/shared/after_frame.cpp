#include "pdv/pages/order_editor/shared/after_frame.h"

#include <glib.h>

#include <memory>

namespace pdv {

namespace {

// Longest the work waits for the loop to go idle. While an animation keeps
// the frame clock busy on a slow machine the idle may never come, and work a
// screen deferred (choosing its first step, activating a tab) would wait
// until the animation stops, long after the operator went on.
constexpr guint kLongestWaitMs = 100;

struct Deferred {
  AliveToken::Guard owner;
  std::function<void()> fn;
  bool ran = false;
};

gboolean runDeferred(gpointer data) {
  auto& deferred = **static_cast<std::shared_ptr<Deferred>*>(data);
  if (!deferred.ran) {
    deferred.ran = true;
    if (deferred.owner.alive()) {
      deferred.fn();
    }
  }
  return G_SOURCE_REMOVE;
}

void dropDeferred(gpointer data) {
  delete static_cast<std::shared_ptr<Deferred>*>(data);
}

}  // namespace

void afterFrame(AliveToken::Guard owner, std::function<void()> fn) {
  auto deferred = std::make_shared<Deferred>(Deferred{std::move(owner), std::move(fn)});
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, runDeferred, new std::shared_ptr<Deferred>(deferred),
                  dropDeferred);
  g_timeout_add_full(G_PRIORITY_DEFAULT, kLongestWaitMs, runDeferred,
                     new std::shared_ptr<Deferred>(deferred), dropDeferred);
}

}  // namespace pdv
