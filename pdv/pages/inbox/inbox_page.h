#pragma once
// The "Atendimento" screen: the conversation list, the open conversation
// and its customer, in three, two or one column by width; the strip and
// dot of the live connection; and, while the store has no connected
// WhatsApp number, the screen that sends the operator to the web panel.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/utils/utc_time.h"
#include "pdv/inbox/inbox_gate.h"
#include "ui/router/router_view.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

class ConversationList;
class ThreadPane;
class InboxSurface;

// The re-check of the connection gate while the page is on screen.
inline constexpr std::chrono::seconds kInboxGateRecheck{120};

class InboxStatusDot : public DrawnArea {
 public:
  explicit InboxStatusDot(ProviderContainer& container);
  InboxConnectionLink link() const { return link_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void render();
  ProviderSubscriptionSet watches_;
  InboxConnectionLink link_ = InboxConnectionLink::offline;
};

class InboxConnectionBanner : public Gtk::Box {
 public:
  explicit InboxConnectionBanner(ProviderContainer& container);
  const std::string& text() const { return text_; }

 private:
  void render();
  ProviderSubscriptionSet watches_;
  std::string text_;
};

class ConnectWhatsappView : public Gtk::ScrolledWindow {
 public:
  ConnectWhatsappView(ProviderContainer& container, std::optional<std::string> target,
                      bool disconnected);

  Gtk::Button& openButton() { return open_; }
  Gtk::Button& recheckButton() { return recheck_; }
  bool busy() const { return busy_; }

 private:
  static Task<void> recheck(ConnectWhatsappView* self, AliveToken::Guard guard);
  void setBusy(bool busy);

  ProviderContainer& container_;
  std::optional<std::string> target_;
  Gtk::Button open_;
  Gtk::Button recheck_;
  bool busy_ = false;
  AliveToken alive_;
};

// Where the ignored numbers page opens, over the inbox.
inline constexpr const char* kIgnoredNumbersLocation = "/inbox/ignored-numbers";

enum class InboxLayout { threeColumns, twoColumns, stacked };

// The layout for the width available to the content.
InboxLayout inboxLayoutFor(int width);

class InboxPage : public Gtk::Box, public RoutedPage {
 public:
  InboxPage(ProviderContainer& container, std::optional<std::string> requestedConversationId);
  ~InboxPage() override;

  void setRouterState(const RouterState& state) override;
  void setRequestedConversationId(std::optional<std::string> id);

  const std::optional<std::string>& selectedId() const { return selectedId_; }
  bool cardOpen() const { return cardOpen_; }
  bool visibleOnScreen() const { return visible_; }
  InboxLayout layout() const { return layout_; }
  ConversationList* conversationList() { return list_.get(); }
  ThreadPane* threadPane() { return thread_.get(); }
  InboxStatusDot& statusDot() { return *dot_; }

  // The page's actions.
  void select(std::optional<std::string> id);
  void toggleCard();

 private:
  void onVisible();
  void onHidden();
  void refreshList();
  void armGateTimer();
  void checkGate();
  void arrange();
  void rebuildContent();
  // The pane of the selected conversation with the controls the layout
  // gives it: the one shown, when it shows that conversation.
  Gtk::Widget* threadFor(bool back, bool toggle);
  void dropThread();
  // Shows or takes away the customer card in the arrangement on screen
  // (beside the thread, over it, or in its place), leaving the rest as it is.
  void placeCard();
  Gtk::Widget* cardFor(const std::string& id, bool closable);
  void newConversation();
  void openIgnoredNumbers();
  Gtk::Widget* nothingSelected();

  ProviderContainer& container_;
  std::optional<std::string> requested_;
  std::optional<std::string> selectedId_;
  bool cardOpen_ = false;
  bool visible_ = false;
  std::optional<UtcTime> lastRefresh_;
  Timer gateTimer_;
  ProviderSubscriptionSet watches_;
  std::optional<ProviderSubscription> lifecycleWatch_;
  std::optional<ProviderSubscription> connectionWatch_;
  std::optional<ProviderSubscription> storeWatch_;
  bool wasRealtime_ = false;

  InboxStatusDot* dot_ = nullptr;
  // The panels of a wider layout must not hold the window at their width:
  // the frame takes any width, and the layout follows it.
  Gtk::ScrolledWindow frame_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  InboxLayout layout_ = InboxLayout::threeColumns;
  int width_ = 0;
  bool gateShown_ = false;
  std::optional<InboxConnectionGate> shownGate_;
  std::unique_ptr<ConversationList> list_;
  std::unique_ptr<ThreadPane> thread_;
  bool threadBack_ = false;
  bool threadToggle_ = false;
  // Where the card goes in the arrangement on screen: the row and the
  // overlay around the thread (two columns), or the single column.
  Gtk::Box* threadRow_ = nullptr;
  Gtk::Overlay* threadArea_ = nullptr;
  Gtk::Box* stacked_ = nullptr;
  Gtk::Widget* card_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
