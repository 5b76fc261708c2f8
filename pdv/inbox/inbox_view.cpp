#include "pdv/inbox/inbox_view.h"

#include <algorithm>

namespace pdv {

bool inboxMoreRecent(const InboxConversation& a, const InboxConversation& b) {
  if (a.lastMessageAt && b.lastMessageAt && *a.lastMessageAt != *b.lastMessageAt) {
    return *a.lastMessageAt > *b.lastMessageAt;
  }
  if (a.lastMessageAt.has_value() != b.lastMessageAt.has_value()) {
    return a.lastMessageAt.has_value();
  }
  return a.id < b.id;
}

InboxView InboxView::of(const std::map<std::string, InboxConversation>& conversations,
                        const std::optional<std::string>& selectedNumberKey,
                        std::chrono::sys_days today, std::vector<InboxNumberOption> numberOptions,
                        const std::optional<std::string>& activeStoreId,
                        const date::time_zone* zone) {
  InboxView view;
  view.numberOptions = std::move(numberOptions);

  std::vector<const InboxConversation*> store;
  for (const auto& [id, conversation] : conversations) {
    if (!activeStoreId || !conversation.storeId || *conversation.storeId == *activeStoreId) {
      store.push_back(&conversation);
    }
  }
  std::sort(store.begin(), store.end(), [](const InboxConversation* a, const InboxConversation* b) {
    return inboxMoreRecent(*a, *b);
  });

  const InboxNumberOption* selected = nullptr;
  if (view.showNumberFilter() && selectedNumberKey) {
    for (const InboxNumberOption& option : view.numberOptions) {
      if (option.key == *selectedNumberKey) {
        selected = &option;
        break;
      }
    }
  }
  if (selected != nullptr) {
    view.selectedNumber = selected->key;
  }

  for (const InboxConversation* conversation : store) {
    if (conversation->state == InboxConversationState::waiting) {
      ++view.waitingCount;
    }
    if (selected != nullptr && !selected->matches(*conversation)) {
      continue;
    }
    switch (conversation->state) {
      case InboxConversationState::waiting:
        view.waiting.push_back(*conversation);
        break;
      case InboxConversationState::bot:
      case InboxConversationState::human:
        view.progress.push_back(*conversation);
        break;
      case InboxConversationState::closed:
        if (conversation->stateChangedAt &&
            inboxLocalDay(*conversation->stateChangedAt, zone) == today) {
          view.resolved.push_back(*conversation);
        }
        break;
      case InboxConversationState::unknown:
        break;
    }
  }
  return view;
}

}  // namespace pdv
