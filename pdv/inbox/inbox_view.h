#pragma once
// What the conversation list shows: the known conversations narrowed to the
// active store and the chosen number, sorted by recency and split into the
// list's three tabs. A pure function of its inputs.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/inbox/inbox_number_options.h"
#include "core/models/inbox/inbox_conversation.h"
#include "pdv/inbox/inbox_clock.h"

namespace pdv {

enum class InboxListTab { waiting, progress, resolved };

struct InboxView {
  // State waiting.
  std::vector<InboxConversation> waiting;
  // State bot or human.
  std::vector<InboxConversation> progress;
  // State closed, changed on today's local date.
  std::vector<InboxConversation> resolved;
  // The store's waiting conversations over every number (the number filter
  // does not apply): the sidebar's badge.
  std::int64_t waitingCount = 0;
  std::vector<InboxNumberOption> numberOptions;
  // The key of the option in force; none when the filter is off.
  std::optional<std::string> selectedNumber;

  bool showNumberFilter() const { return numberOptions.size() >= 2; }

  // `today` is the local calendar date the resolved tab keeps.
  static InboxView of(const std::map<std::string, InboxConversation>& conversations,
                      const std::optional<std::string>& selectedNumberKey,
                      std::chrono::sys_days today, std::vector<InboxNumberOption> numberOptions,
                      const std::optional<std::string>& activeStoreId, const date::time_zone* zone);

  friend bool operator==(const InboxView&, const InboxView&) = default;
};

// Later last message first; a conversation with a last message before one
// without; then by id.
bool inboxMoreRecent(const InboxConversation& a, const InboxConversation& b);

}  // namespace pdv
