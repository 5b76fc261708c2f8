#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_instance.h"

namespace pdv {

// One choice of the conversation list's number filter: the instances that
// share one phone number (or a lone instance without a phone).
struct InboxNumberOption {
  // The shared phone (storeAddress), or the first instance's key.
  std::string key;
  std::string label;
  // The shared phone, unformatted.
  std::optional<std::string> phone;
  // The `instance` keys of the choice.
  std::set<std::string> instances;

  // With a phone on both sides the phones decide; otherwise the
  // conversation's instanceName must be one of the choice's instances.
  bool matches(const InboxConversation& conversation) const;

  friend bool operator==(const InboxNumberOption&, const InboxNumberOption&) = default;
};

// A store's name by id, or nothing when the store is not known.
using InboxStoreName = std::function<std::optional<std::string>(std::string_view storeId)>;

// The filter's choices, sorted by label (by character code). With an active
// store, instances that serve only other stores are left out.
std::vector<InboxNumberOption> inboxNumberOptions(const std::vector<InboxInstance>& instances,
                                                  const std::optional<std::string>& activeStoreId,
                                                  const InboxStoreName& storeName);

}  // namespace pdv
