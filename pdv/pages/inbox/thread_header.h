#pragma once
// The band above a conversation's messages: who the customer is, whether
// the store's bot answers, and every action on the conversation (take it
// over or give it back, mark the number, the customer card, the order
// shortcuts, resolve). Wide and narrow arrangements of the same content.

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/models/inbox/inbox_conversation.h"

namespace pdv {

class InboxService;

// How often the header draws itself again, so a pause that ended shows.
inline constexpr std::chrono::seconds kThreadHeaderRedraw{20};

class ThreadHeader : public Gtk::Box {
 public:
  using NewOrderButtonBuilder = std::function<Gtk::Widget*(bool compact)>;

  ThreadHeader(ProviderContainer& container, std::string conversationId,
               std::function<void()> onBack = {}, std::function<void()> onToggleCard = {},
               NewOrderButtonBuilder newOrderButtonBuilder = {});
  ~ThreadHeader() override;

  bool busy() const { return busy_; }
  const std::optional<std::string>& actionError() const { return actionError_; }
  // The arrangement drawn last.
  bool wide() const { return wide_; }
  // The narrow arrangement's menu (null in the wide one or without entries).
  Gtk::Menu* menu() { return menu_.get(); }
  // Draws again at once (the redraw timer's tick).
  void redraw() { render(); }
  // The back and card controls of another layout; drawn again at once.
  void setActions(std::function<void()> onBack, std::function<void()> onToggleCard);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void render();
  void armTimer();
  void runAction(std::function<Task<InboxConversation>()> action);
  static Task<void> act(ThreadHeader* self, AliveToken::Guard guard,
                        std::function<Task<InboxConversation>()> action);
  static Task<void> confirmMarking(ThreadHeader* self, AliveToken::Guard guard);
  void setBot(int action);
  Gtk::Widget* identity(const InboxConversation& conversation, bool wide);
  Gtk::Button* actionButton(const std::string& text, const std::string& key, bool filled,
                            bool enabled, std::function<void()> onClick);

  ProviderContainer& container_;
  std::string conversationId_;
  std::function<void()> onBack_;
  std::function<void()> onToggleCard_;
  NewOrderButtonBuilder newOrderButtonBuilder_;
  bool busy_ = false;
  std::optional<std::string> actionError_;
  bool wide_ = true;
  int measuredWidth_ = 0;
  std::unique_ptr<Gtk::Menu> menu_;
  Timer timer_;
  ProviderSubscriptionSet watches_;
  AliveToken alive_;
};

}  // namespace pdv
