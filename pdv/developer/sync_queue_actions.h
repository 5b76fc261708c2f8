#pragma once
// The outgoing queue's manual operations as the developer queue screen runs
// them. Discarding, resolving and cleaning up take items out of delivery for
// good (a sale or a cash movement the server never sees), so each asks for
// the manager PIN through the same gate as an order cancellation, names the
// signed-in user as the resolver and leaves a warning in the log. A retry
// only gives an item another attempt and asks nothing.
//
// Queue failures reach the caller; a refused PIN answers false / nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/sync/sync_queue_item.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

class SyncQueueActions {
 public:
  // The permission whose PIN the queue's destructive operations ask for.
  static constexpr const char* kPermission = "cancel_orders";

  // Completes after the queue pass the retry starts (when connected).
  static Task<void> retry(ProviderContainer& container, SyncQueueItem item);
  // True once the item is discarded.
  static Task<bool> discard(UiContextRef context, ProviderContainer& container,
                            SyncQueueItem item);
  // True once the item is resolved with `note` (kept exactly as typed).
  static Task<bool> resolve(UiContextRef context, ProviderContainer& container, SyncQueueItem item,
                            std::string note);
  // The number of items and files removed; nothing when the PIN was refused.
  static Task<std::optional<std::int64_t>> cleanup(UiContextRef context,
                                                   ProviderContainer& container);

  // Who resolves: the signed-in user's name (else e-mail, else id), or
  // SyncQueueItem::kResolvedBy without a user.
  static std::string resolverName(ProviderContainer& container);
};

}  // namespace pdv
