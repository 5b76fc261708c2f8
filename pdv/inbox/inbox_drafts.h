#pragma once
// The text typed in each conversation's composer, kept for the session.
// The texts live in one book outside the per-conversation notifiers, so a
// thread that goes away can hand its undelivered messages back to the
// composer without changing a provider in the middle of a disposal.

#include <map>
#include <memory>
#include <string>

#include "base/async/signal.h"
#include "base/async/subscription.h"
#include "base/providers/providers.h"

namespace pdv {

class InboxDraftBook {
 public:
  std::string text(const std::string& conversationId) const;
  void set(const std::string& conversationId, std::string text);
  // Adds `text` as a line of its own after what the draft holds.
  void append(const std::string& conversationId, const std::string& text);
  void clear();

  // The id of every conversation whose draft changed.
  Signal<std::string>& changed() { return changed_; }

 private:
  std::map<std::string, std::string> texts_;
  Signal<std::string> changed_;
};

extern const Provider<std::shared_ptr<InboxDraftBook>> inboxDraftBookProvider;

class InboxDraft : public Notifier<std::string> {
 public:
  explicit InboxDraft(std::string conversationId) : conversationId_(std::move(conversationId)) {}

  std::string build(Ref& ref) override;
  // Replaces the draft when it differs.
  void set(std::string text);

 private:
  std::string conversationId_;
  std::shared_ptr<InboxDraftBook> book_;
  Subscription changes_;
};

extern const ProviderFamily<NotifierProvider<InboxDraft>, std::string> inboxDraftProvider;

}  // namespace pdv
