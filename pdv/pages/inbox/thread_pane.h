#pragma once
// One conversation in the inbox: a header, the wall of messages (day
// chips, the state chip, bubbles grouped by author) and the composer. The
// messages and their paging come from the conversation's thread state; the
// pane asks it for older pages, retries and resends.

#include <gtkmm.h>

#include <functional>
#include <array>
#include <map>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/subscription.h"
#include "base/providers/providers.h"
#include "core/inbox/inbox_palette.h"
#include "core/inbox/whatsapp_text.h"
#include "core/models/inbox/inbox_message.h"
#include "pdv/inbox/inbox_wall.h"
#include "pdv/widgets/inbox/inbox_surface.h"

namespace pdv {

class InboxComposer;
class ThreadHeader;

// Message text with WhatsApp's markup, selectable, links opened outside
// the application.
class LinkedText : public Gtk::Label {
 public:
  LinkedText(ProviderContainer& container, const std::string& text, const InboxPalette& palette);

  // The addresses of the links shown, in order.
  const std::vector<std::string>& links() const { return links_; }

 private:
  ProviderContainer& container_;
  std::vector<std::string> links_;
  Glib::RefPtr<Gtk::CssProvider> css_;
};

// The lines of a location, a contact or an unsupported message.
class InboxMediaPlaceholder : public Gtk::Box {
 public:
  InboxMediaPlaceholder(ProviderContainer& container, const InboxMessage& message,
                        const InboxPalette& palette);
};

struct MessageBubbleContext {
  std::optional<std::string> userId{};
  std::optional<std::string> userName{};
  InboxPalette palette{};

  friend bool operator==(const MessageBubbleContext&, const MessageBubbleContext&) = default;
};

class MessageBubble : public Gtk::Box {
 public:
  MessageBubble(ProviderContainer& container, const InboxMessage& message, bool startsGroup,
                const MessageBubbleContext& context, std::function<void()> onRetry,
                std::function<void()> onResendUncertain);

  // The bubble's own surface (colour, corners, width).
  Gtk::Widget& surface() { return *surface_; }
  std::array<double, 4> corners() const { return corners_; }
  // The surface's width in a wall of this width: its content's width, at
  // most 70 % of the wall.
  int bubbleWidthFor(int wallWidth) const;

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Gtk::Widget* footer(const InboxMessage& message, const InboxPalette& palette, Argb bubble);
  Gtk::Widget* uncertainNotice(const InboxPalette& palette, Argb bubble);

  ProviderContainer& container_;
  Gtk::Widget* surface_ = nullptr;
  std::array<double, 4> corners_{};
  bool outgoing_ = false;
  std::function<void()> onRetry_;
  std::function<void()> onResendUncertain_;
  AliveToken alive_;
};

class ThreadPane : public Gtk::Box {
 public:
  ThreadPane(ProviderContainer& container, std::string conversationId,
             std::function<void()> onBack = {}, std::function<void()> onToggleCard = {},
             std::function<Gtk::Widget*(bool compact)> newOrderButtonBuilder = {});
  ~ThreadPane() override;

  const std::string& conversationId() const { return conversationId_; }
  // The header's back and card controls, for the layout the pane now
  // stands in; the wall and the composer stay as they are.
  void setActions(std::function<void()> onBack, std::function<void()> onToggleCard);
  InboxComposer& composer() { return *composer_; }
  ThreadHeader& header() { return *header_; }
  // The wall's entries as shown, oldest first.
  const std::vector<InboxWallEntry>& entries() const { return entries_; }
  // The widget of an entry by its key, or null.
  Gtk::Widget* entryWidget(const std::string& key) const;

 private:
  void renderWall();
  std::unique_ptr<Gtk::Widget> buildEntry(const InboxWallEntry& entry,
                                          const MessageBubbleContext& context);

  struct ShownEntry {
    InboxWallEntry entry;
    MessageBubbleContext context;
    std::unique_ptr<Gtk::Widget> widget;
  };

  ProviderContainer& container_;
  std::string conversationId_;
  ProviderSubscriptionSet watches_;
  Subscription viewing_;
  ThreadHeader* header_ = nullptr;
  Gtk::Overlay wallOverlay_;
  InboxSurface* wall_ = nullptr;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box wallState_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button older_;
  std::unique_ptr<InboxComposer> composer_;
  std::vector<InboxWallEntry> entries_;
  std::map<std::string, ShownEntry> shown_;
  bool stickToBottom_ = true;
};

}  // namespace pdv
