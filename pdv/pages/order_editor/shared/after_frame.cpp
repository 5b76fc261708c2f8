#include "pdv/pages/order_editor/shared/after_frame.h"

#include <glib.h>

namespace pdv {

namespace {

struct Deferred {
  AliveToken::Guard owner;
  std::function<void()> fn;
};

}  // namespace

void afterFrame(AliveToken::Guard owner, std::function<void()> fn) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      [](gpointer data) -> gboolean {
        auto* deferred = static_cast<Deferred*>(data);
        if (deferred->owner.alive()) {
          deferred->fn();
        }
        return G_SOURCE_REMOVE;
      },
      new Deferred{std::move(owner), std::move(fn)},
      [](gpointer data) { delete static_cast<Deferred*>(data); });
}

}  // namespace pdv
