#pragma once
// The message field at the foot of a conversation: what is typed lives in
// the conversation's draft; Enter sends (Shift+Enter breaks the line, an
// input method's composition is confirmed first), and only while the
// connection is realtime.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/subscription.h"
#include "base/providers/providers.h"

namespace pdv {

// True only while the sync connection is in the realtime state; with
// `watches` the caller is redrawn on every change of the state.
bool inboxIsRealtime(ProviderContainer& container, ProviderSubscriptionSet* watches = nullptr);

class InboxComposer : public Gtk::Box {
 public:
  InboxComposer(ProviderContainer& container, std::string conversationId);
  ~InboxComposer() override;

  void setConversationId(std::string conversationId);

  Gtk::TextView& field() { return field_; }
  Gtk::Button& sendButton() { return send_; }
  std::string text() const;
  std::string hint() const { return hint_.get_text(); }
  bool canSend() const { return canSend_; }
  // The send steps, as Enter and the button run them.
  void sendNow();

 private:
  void render();
  void followDraft();
  void setText(const std::string& text);
  bool onKey(GdkEventKey* event);

  ProviderContainer& container_;
  std::string conversationId_;
  ProviderSubscriptionSet watches_;
  std::optional<ProviderSubscription> draftWatch_;
  Gtk::Overlay fieldOverlay_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView field_;
  Gtk::Label hint_;
  Gtk::Button send_;
  bool canSend_ = false;
  bool settingText_ = false;
  bool composing_ = false;
  // Enter is held: the key's repeats send nothing.
  bool enterDown_ = false;
  sigc::connection changed_;
  Glib::RefPtr<Gtk::CssProvider> css_;
};

}  // namespace pdv
