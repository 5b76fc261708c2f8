/*
 * Builds the inbox page and arranges its list, thread and customer card according to the width.
 * rebuildContent() makes each arrangement, after a gate change, a new selection or a width that
 * crosses a threshold, and ends in placeCard(), which puts the closable card where it fits. The
 * page owns list_ and thread_ and moves them between arrangements, while the rows and cards around
 * them are managed widgets made anew. While the page is mapped, a timer and several events call
 * checkGate(); the result comes back through the gate provider to arrange(). The gate can replace
 * the whole content with the view for connecting WhatsApp.
 */
#include "pdv/pages/inbox/inbox_page.h"

#include <glibmm/markup.h>

#include <algorithm>
#include <cmath>

#include "core/app/asset_directory.h"
#include "core/inbox/inbox_phone.h"
#include "core/providers/core_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/pages/inbox/inbox_customer_card.h"
#include "pdv/pages/inbox/inbox_order_buttons.h"
#include "pdv/pages/inbox/new_conversation_dialog.h"
#include "pdv/pages/inbox/thread_pane.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/widgets/inbox/conversation_list.h"
#include "pdv/widgets/inbox/inbox_avatar.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "ui/app/ui_providers.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

constexpr int kThreeColumnsFrom = 1280;
constexpr int kTwoColumnsFrom = 900;
constexpr int kCardWidth = 320;
constexpr int kCardBesideFrom = 700;
constexpr int kGateColumnWidth = 440;

// The offline case leaves the switch to share the final return, so a value outside the listed
// cases gets the error colour too.
Argb pageLinkColor(InboxConnectionLink link) {
  switch (link) {
    case InboxConnectionLink::live:
      return 0xFF4CAF50;
    case InboxConnectionLink::reconnecting:
      return 0xFFFFC107;
    case InboxConnectionLink::offline:
      break;
  }
  return AppPalette::error;
}

// A stream with no value yet is passed on as nullopt, leaving inboxLinkOf() to decide what an
// unknown connection counts as.
InboxConnectionLink pageLinkOf(const AsyncValue<ConnectionStatus>& status) {
  const auto& value = status.valueIfAny();
  return inboxLinkOf(value ? std::optional<SyncConnectionState>(value->state) : std::nullopt);
}

Gtk::Separator* pageDivider() {
  return Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL);
}

// Takes a widget out of its parent without destroying it, which works because the page holds list_
// and thread_ itself. A null widget or one without a parent is left alone, so callers needn't
// check.
void pageDetach(Gtk::Widget* widget) {
  if (widget != nullptr) {
    if (Gtk::Container* parent = widget->get_parent()) {
      parent->remove(*widget);
    }
  }
}

// A small filled circle.
class PageCircle : public DrawnArea {
 public:
  PageCircle(int size, Argb color) : color_(color) { set_size_request(size, size); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double w = get_allocated_width();
    const double h = get_allocated_height();
    cr->arc(w / 2, h / 2, std::min(w, h) / 2, 0, 2 * M_PI);
    // Cairo takes channels from 0 to 1. For 0xFF4CAF50 red is 0x4C, so 76 / 255 or about 0.30. The
    // top byte, the alpha, isn't used, and the circle is opaque.
    cr->set_source_rgb(((color_ >> 16) & 0xFF) / 255.0, ((color_ >> 8) & 0xFF) / 255.0,
                       (color_ & 0xFF) / 255.0);
    cr->fill();
    return true;
  }

 private:
  Argb color_;
};

// A column as wide as what it holds, and never wider than `limit`: text in
// it wraps at the limit, and the column narrows with the room it is given.
class LimitedColumn : public Gtk::Box {
 public:
  LimitedColumn(int spacing, int limit)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, spacing), limit_(limit) {}

 protected:
  // Only the natural width is capped, and it is kept at or above the minimum, as GTK requires.
  // With the limit at 440, a natural width of 600 becomes 440 and one of 300 stays 300; content
  // whose minimum is 500 gets 500.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Box::get_preferred_width_vfunc(minimum, natural);
    natural = std::max(minimum, std::min(natural, limit_));
  }

 private:
  int limit_;
};

}  // namespace

// Both limits belong to the wider layout: 1280 gives three columns, 1279 and 900 give two, and 899
// is stacked.
InboxLayout inboxLayoutFor(int width) {
  if (width >= kThreeColumnsFrom) {
    return InboxLayout::threeColumns;
  }
  return width >= kTwoColumnsFrom ? InboxLayout::twoColumns : InboxLayout::stacked;
}

// ---- Status dot and banner ----

InboxStatusDot::InboxStatusDot(ProviderContainer& container)
    : watches_(container, [this] { render(); }) {
  set_name("inbox-status-dot");
  set_size_request(10, 10);
  set_valign(Gtk::ALIGN_CENTER);
  render();
}

// on_draw() takes its colour from link_, so a change of state needs queue_draw() to reach the
// screen.
void InboxStatusDot::render() {
  link_ = pageLinkOf(watches_.watch(connectionStateStreamProvider));
  set_tooltip_text(link_ == InboxConnectionLink::live           ? "ao vivo"
                   : link_ == InboxConnectionLink::reconnecting ? "reconectando"
                                                                : "offline");
  queue_draw();
}

bool InboxStatusDot::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Argb color = pageLinkColor(link_);
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  // A radius of 5 just fills the 10 by 10 size requested in the constructor, and the dot stays
  // centred if it is given more room.
  cr->arc(w / 2, h / 2, 5, 0, 2 * M_PI);
  cr->set_source_rgb(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                     (color & 0xFF) / 255.0);
  cr->fill();
  return true;
}

InboxConnectionBanner::InboxConnectionBanner(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), watches_(container, [this] { render(); }) {
  set_name("inbox-connection-banner");
  render();
}

void InboxConnectionBanner::render() {
  const InboxConnectionLink link = pageLinkOf(watches_.watch(connectionStateStreamProvider));
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
  }
  // A live connection needs no banner. Hiding it isn't enough: the page calls show_all() at the
  // end of its constructor, which would bring the empty box back, so no_show_all is set as well.
  if (link == InboxConnectionLink::live) {
    text_.clear();
    set_no_show_all(true);
    hide();
    return;
  }
  text_ = link == InboxConnectionLink::reconnecting ? "Reconectando…" : "Offline";
  const Argb color = pageLinkColor(link);
  auto* strip = Gtk::make_managed<InboxSurface>();
  strip->setFill(color, 0.15);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(16);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  row->pack_start(*Gtk::make_managed<PageCircle>(8, color), Gtk::PACK_SHRINK);
  row->pack_start(*Gtk::make_managed<Gtk::Label>(text_), Gtk::PACK_SHRINK);
  strip->add(*row);
  pack_start(*strip, Gtk::PACK_SHRINK);
  // The flag has to be cleared first, because show_all() skips a widget that has it set.
  set_no_show_all(false);
  show_all();
}

// ---- Connect WhatsApp ----

ConnectWhatsappView::ConnectWhatsappView(ProviderContainer& container,
                                         std::optional<std::string> target, bool disconnected)
    : container_(container), target_(std::move(target)) {
  set_name("inbox-connect-whatsapp");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<LimitedColumn>(16, kGateColumnWidth);
  column->set_name("inbox-connect-whatsapp-body");
  // Centring is what makes the column's limit count. A column that filled its parent would be
  // stretched beyond its natural width.
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_margin_top(24);
  column->set_margin_bottom(24);

  // create_from_file() throws a Glib::Error when the picture is missing or can't be read. A blank
  // space 120 high then takes its place, and the rest of the view is still built.
  Gtk::Widget* picture = nullptr;
  try {
    const auto file = container_.read(assetDirectoryProvider) / "images" / "inbox_connect_whatsapp.png";
    // The width is fixed at 280 and -1 leaves the height to the picture's proportions, so a 560 by
    // 400 image is loaded at 280 by 200.
    auto pixbuf = Gdk::Pixbuf::create_from_file(file.string(), 280, -1, true);
    auto* card = Gtk::make_managed<InboxSurface>();
    card->setFill(AppPalette::white);
    card->setCorners(16);
    auto* image = Gtk::make_managed<Gtk::Image>(pixbuf);
    image->set_margin_start(12);
    image->set_margin_end(12);
    image->set_margin_top(12);
    image->set_margin_bottom(12);
    card->add(*image);
    card->set_halign(Gtk::ALIGN_CENTER);
    picture = card;
  } catch (const Glib::Error&) {
    auto* space = Gtk::make_managed<Gtk::Box>();
    space->set_size_request(-1, 120);
    picture = space;
  }
  column->pack_start(*picture, Gtk::PACK_SHRINK);

  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_markup("<span size=\"x-large\" weight=\"700\">" +
                    std::string(disconnected ? "WhatsApp desconectado" : "Conecte seu WhatsApp") +
                    "</span>");
  column->pack_start(*title, Gtk::PACK_SHRINK);
  auto* body = Gtk::make_managed<Gtk::Label>(
      disconnected ? "O painel abre no navegador para você reconectar o número."
                   : "O painel abre no navegador para você conectar o número.");
  body->set_line_wrap(true);
  body->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*body, Gtk::PACK_SHRINK);

  open_.set_name("inbox-connect-whatsapp-button");
  auto* openRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* openIcon = Gtk::make_managed<Gtk::Image>();
  openIcon->set_from_icon_name("send-to-symbolic", Gtk::ICON_SIZE_BUTTON);
  openRow->pack_start(*openIcon, Gtk::PACK_SHRINK);
  openRow->pack_start(*inboxLabel("Abrir no painel", {.color = InboxPalette::kOnActionColor, .weight = 600}),
                      Gtk::PACK_SHRINK);
  openRow->set_halign(Gtk::ALIGN_CENTER);
  open_.add(*openRow);
  auto css = Gtk::CssProvider::create();
  css->load_from_data("button { background: " + argbToCss(InboxPalette::kActionColor) +
                      "; color: white; border: none; padding: 8px 20px; }");
  open_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // With no target there is nothing to open, so the button is disabled. The handler tests again
  // before it dereferences target_.
  open_.set_sensitive(target_.has_value());
  open_.set_halign(Gtk::ALIGN_CENTER);
  open_.signal_clicked().connect([this] {
    if (target_) {
      container_.read(inboxExternalLinkProvider)(*target_).detach();
    }
  });
  column->pack_start(open_, Gtk::PACK_SHRINK);

  recheck_.set_name("inbox-connect-whatsapp-recheck");
  recheck_.set_relief(Gtk::RELIEF_NONE);
  recheck_.set_halign(Gtk::ALIGN_CENTER);
  recheck_.signal_clicked().connect([this] { recheck(this, alive_.guard()).detach(); });
  // This also gives the button its first content: recheck_ has no child until setBusy() adds the
  // label.
  setBusy(false);
  column->pack_start(recheck_, Gtk::PACK_SHRINK);
  add(*column);
  show_all();
}

// Swaps the button's label for a spinner and back. A Gtk::Button holds a single child, so the old
// one has to come out before the new one is added; on the first call there is none to remove.
void ConnectWhatsappView::setBusy(bool busy) {
  busy_ = busy;
  if (Gtk::Widget* child = recheck_.get_child()) {
    recheck_.remove();
    (void)child;
  }
  if (busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinner->start();
    recheck_.add(*spinner);
  } else {
    recheck_.add(*Gtk::make_managed<Gtk::Label>("Já conectei, verificar de novo"));
  }
  recheck_.set_sensitive(!busy);
  recheck_.show_all();
}

// Runs the gate check behind the spinner. An error is held back until the button has been restored
// and is then thrown again, so a failed check doesn't leave the spinner turning.
Task<void> ConnectWhatsappView::recheck(ConnectWhatsappView* self, AliveToken::Guard guard) {
  self->setBusy(true);
  Task<void> check = self->container_.read(inboxConnectionGateProvider.notifier()).check();
  std::exception_ptr error;
  try {
    co_await check;
  } catch (...) {
    error = std::current_exception();
  }
  // The check can change the gate, and the page then replaces this view, so `self` may be gone
  // once the wait is over.
  if (guard.alive()) {
    self->setBusy(false);
  }
  if (error) {
    std::rethrow_exception(error);
  }
}

// ---- The page ----

InboxPage::InboxPage(ProviderContainer& container,
                     std::optional<std::string> requestedConversationId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      requested_(requestedConversationId),
      selectedId_(std::move(requestedConversationId)),
      watches_(container, [this] { arrange(); }) {
  set_name("page /inbox");
  get_style_context()->add_class("pdv-page");

  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titleText = Gtk::make_managed<Gtk::Label>("Atendimento");
  titleText->get_style_context()->add_class("title-large");
  title->pack_start(*titleText, Gtk::PACK_SHRINK);
  dot_ = Gtk::make_managed<InboxStatusDot>(container_);
  title->pack_start(*dot_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<AppTopBar>(container_, AppTopBarOptions{.title = title}),
             Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<InboxConnectionBanner>(container_), Gtk::PACK_SHRINK);
  content_.set_vexpand(true);
  // EXTERNAL shows no scrollbar and doesn't hold the frame to its content's minimum width. With
  // NEVER, three columns would keep the frame from shrinking below their own minimum, and the
  // narrower layouts could not be reached by resizing.
  frame_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_NEVER);
  frame_.set_propagate_natural_width(true);
  frame_.set_shadow_type(Gtk::SHADOW_NONE);
  frame_.add(content_);
  frame_.set_vexpand(true);
  pack_start(frame_, true, true);

  // Allocations also arrive for changes of height alone, so an unchanged width returns at once.
  frame_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const int width = allocation.get_width();
    if (width == width_) {
      return;
    }
    // 361 is the list's 360 in two columns plus one for the divider. The card stands beside the
    // thread when at least 700 remains, so from a width of 1061; at 1060 it floats over the
    // thread.
    const bool before = width_ - 361 >= kCardBesideFrom;
    const InboxLayout old = layout_;
    // width_ and layout_ change at once and only the rebuilding is put off. Further allocations
    // before the idle callback compare against the latest values, and the callback builds from
    // whatever they are by then.
    width_ = width;
    layout_ = inboxLayoutFor(width);
    const bool after = width_ - 361 >= kCardBesideFrom;
    // Not inside the allocation itself.
    const AliveToken::Guard guard = alive_.guard();
    if (layout_ != old) {
      Glib::signal_idle().connect_once([this, guard] {
        if (guard.alive()) {
          rebuildContent();
        }
      });
    } else if (layout_ == InboxLayout::twoColumns && before != after) {
      // Beside the thread or over it: only the card moves.
      Glib::signal_idle().connect_once([this, guard] {
        if (guard.alive()) {
          placeCard();
        }
      });
    }
  });

  list_ = std::make_unique<ConversationList>(
      container_, selectedId_, [this](const std::string& id) { select(id); },
      [this] { newConversation(); }, [this] { openIgnoredNumbers(); });

  // Mapping, not construction, starts the checks, so a page that exists but isn't on screen
  // doesn't run the timer.
  signal_map().connect([this] { onVisible(); });
  signal_unmap().connect([this] { onHidden(); });

  // The listeners stay in place while the page is hidden and test visible_ themselves. Nothing is
  // lost by that, since onVisible() runs a check of its own.
  lifecycleWatch_.emplace(container_.listen(appLifecycleStateProvider, [this](AppLifecycleState state) {
    if (visible_ && state == AppLifecycleState::resumed) {
      checkGate();
    }
  }));
  connectionWatch_.emplace(container_.listen(
      connectionStateStreamProvider,
      [this](const AsyncValue<ConnectionStatus>& status) {
        const auto& value = status.valueIfAny();
        const bool realtime = value && value->state == SyncConnectionState::realtime;
        // Only the change into realtime counts, not each status that reports it. wasRealtime_ is
        // updated even while the page is hidden, so a connection that returned meanwhile isn't
        // taken for a new return later.
        if (realtime && !wasRealtime_ && visible_) {
          checkGate();
        }
        wasRealtime_ = realtime;
      },
      true));
  storeWatch_.emplace(container_.listen(activeStoreIdProvider,
                                        [this](const std::optional<std::string>&) {
                                          if (visible_) {
                                            checkGate();
                                          }
                                        }));
  // Comes after list_ is made, because rebuildContent() dereferences it.
  arrange();
  show_all();
}

// list_ and thread_ belong to the page and not to the boxes they sit in. They are taken out first,
// so their owners destroy them instead of the boxes being torn down around them.
InboxPage::~InboxPage() {
  gateTimer_.cancel();
  pageDetach(list_.get());
  pageDetach(thread_.get());
}

void InboxPage::setRouterState(const RouterState& state) {
  setRequestedConversationId(state.queryParameter("c"));
}

// The id is compared with the previous request as well as with the selection. If "a" was requested
// and the user then picked "b", hearing "a" again before the route catches up leaves "b" selected.
// A request without an id is remembered but doesn't clear the selection.
void InboxPage::setRequestedConversationId(std::optional<std::string> id) {
  const std::optional<std::string> previous = requested_;
  requested_ = id;
  if (id && id != previous && id != selectedId_) {
    selectedId_ = id;
    cardOpen_ = false;
    list_->setSelectedId(selectedId_);
    rebuildContent();
  }
}

// The page changes first and the router is told afterwards. When the route comes back through
// setRequestedConversationId(), the id is already selected and nothing is rebuilt. Without a
// router the selection still holds.
void InboxPage::select(std::optional<std::string> id) {
  selectedId_ = id;
  cardOpen_ = false;
  list_->setSelectedId(selectedId_);
  rebuildContent();
  std::shared_ptr<Router> router;
  try {
    router = container_.read(appRouterProvider);
  } catch (const std::exception&) {
    return;
  }
  if (router) {
    router->go(id ? PdvRoutes::inboxConversation(*id) : std::string("/inbox")).detach();
  }
}

void InboxPage::toggleCard() {
  cardOpen_ = !cardOpen_;
  placeCard();
}

// A repeated map signal is ignored, so the timer and the first check start once for each time the
// page is shown.
void InboxPage::onVisible() {
  if (visible_) {
    return;
  }
  visible_ = true;
  checkGate();
  armGateTimer();
  // Once the current frame is drawn.
  const AliveToken::Guard guard = alive_.guard();
  Glib::signal_idle().connect_once([this, guard] {
    if (guard.alive()) {
      refreshList();
    }
  });
}

void InboxPage::onHidden() {
  visible_ = false;
  gateTimer_.cancel();
}

void InboxPage::refreshList() {
  const UtcTime now = container_.read(inboxClockProvider).now();
  // Showing the page again within a second doesn't reload the list: a call 0.4 seconds after the
  // last refresh is dropped, while one after exactly a second goes through. The first call has no
  // earlier time and always refreshes.
  if (lastRefresh_ && now - *lastRefresh_ < std::chrono::seconds(1)) {
    return;
  }
  lastRefresh_ = now;
  container_.read(inboxControllerProvider.notifier()).refresh();
}

// The timer fires once and then arms itself again, for as long as the page is visible. Cancelling
// first means a second call replaces the pending timer and doesn't add another.
void InboxPage::armGateTimer() {
  gateTimer_.cancel();
  Scheduler* scheduler = container_.read(uiSchedulerProvider);
  const AliveToken::Guard guard = alive_.guard();
  gateTimer_ = scheduler->after(kInboxGateRecheck, [this, guard] {
    if (guard.alive() && visible_) {
      checkGate();
      armGateTimer();
    }
  });
}

void InboxPage::checkGate() {
  // Nothing waits for the result here. A changed gate reaches the page through the watch in
  // arrange().
  container_.read(inboxConnectionGateProvider.notifier()).check().detach();
}

// The gate is compared with the one on screen, so a notification that brings the same gate doesn't
// rebuild the page and its card.
void InboxPage::arrange() {
  const InboxConnectionGate& gate = watches_.watch(inboxConnectionGateProvider);
  if (gate != shownGate_) {
    rebuildContent();
  }
}

Gtk::Widget* InboxPage::nothingSelected() {
  auto* label = inboxLabel("Selecione uma conversa", {.color = AppPalette::mutedText});
  label->set_xalign(0.5);
  label->set_hexpand(true);
  label->set_vexpand(true);
  return label;
}

// A closable card gets a handler that clears cardOpen_ and lets placeCard() remove it. Otherwise
// the function stays empty and the card draws no close button.
Gtk::Widget* InboxPage::cardFor(const std::string& id, bool closable) {
  std::function<void()> close;
  if (closable) {
    close = [this] {
      cardOpen_ = false;
      placeCard();
    };
  }
  auto* card = Gtk::make_managed<InboxCustomerCard>(
      container_, id, std::move(close),
      Gtk::make_managed<NewOrderButton>(container_, id, /*fullWidth=*/true, /*compact=*/false));
  card->set_vexpand(true);
  return card;
}

void InboxPage::newConversation() {
  // The lambda captures nothing and takes the page and guard as parameters. Parameters are copied
  // into the coroutine's frame, whereas captures live in the lambda object, which is gone before
  // the dialog is answered.
  auto run = [](InboxPage* self, AliveToken::Guard guard) -> Task<void> {
    Task<std::optional<InboxConversation>> asked = showNewConversationDialog(*self, self->container_);
    const std::optional<InboxConversation> started = co_await std::move(asked);
    // A dismissed dialog gives no conversation and leaves the selection as it was.
    if (guard.alive() && started) {
      self->select(started->id);
    }
  };
  run(this, alive_.guard()).detach();
}

void InboxPage::openIgnoredNumbers() {
  std::shared_ptr<Router> router;
  try {
    router = container_.read(appRouterProvider);
  } catch (const std::exception&) {
    return;
  }
  if (router) {
    router->push(kIgnoredNumbersLocation).detach();
  }
}

// The gate is copied and recorded as shown before anything is built, so arrange() can tell later
// whether it has changed.
void InboxPage::rebuildContent() {
  const InboxConnectionGate gate = container_.read(inboxConnectionGateProvider);
  shownGate_ = gate;
  // The list and the thread pane outlive an arrangement: they only change
  // places, so the thread keeps where it was scrolled to.
  pageDetach(list_.get());
  pageDetach(thread_.get());
  // These point into the arrangement that is about to go. placeCard() chooses the card's place by
  // which of them is set, so an old value would send the card into a discarded box.
  threadRow_ = nullptr;
  threadArea_ = nullptr;
  stacked_ = nullptr;
  card_ = nullptr;
  // list_ and thread_ are already out, so discarding the old content doesn't take them with it. It
  // is put off because this may run from a handler inside that content.
  for (Gtk::Widget* child : content_.get_children()) {
    discardWidgetLater(child);
  }

  // The thread is dropped but selectedId_ is kept, so the same conversation comes back, in a fresh
  // pane, when the gate no longer shows.
  if (gate.show) {
    dropThread();
    content_.pack_start(
        *Gtk::make_managed<ConnectWhatsappView>(container_, gate.target, gate.disconnected), true,
        true);
    content_.show_all();
    return;
  }

  // The 360 for two columns is also part of the 361 used to decide where the card goes, so the two
  // have to change together.
  list_->setPanelWidth(layout_ == InboxLayout::threeColumns ? 340
                       : layout_ == InboxLayout::twoColumns  ? 360
                                                             : 0);
  if (layout_ == InboxLayout::threeColumns) {
    // The card has a column of its own here. Clearing the flag means that narrowing the window
    // later starts with the card closed.
    cardOpen_ = false;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->set_name("inbox-three-columns");
    row->pack_start(*list_, false, true);
    row->pack_start(*pageDivider(), Gtk::PACK_SHRINK);
    if (selectedId_) {
      row->pack_start(*threadFor(false, false), true, true);
      row->pack_start(*pageDivider(), Gtk::PACK_SHRINK);
      auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      side->set_name("inbox-card-side");
      side->pack_start(*cardFor(*selectedId_, false), true, true);
      row->pack_start(*side, Gtk::PACK_SHRINK);
    } else {
      dropThread();
      row->pack_start(*nothingSelected(), true, true);
    }
    content_.pack_start(*row, true, true);
  } else if (layout_ == InboxLayout::twoColumns) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->set_name("inbox-two-columns");
    row->pack_start(*list_, false, true);
    row->pack_start(*pageDivider(), Gtk::PACK_SHRINK);
    if (selectedId_) {
      // The thread area: the thread, and the card beside it or over it.
      threadRow_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
      threadRow_->pack_start(*threadFor(false, true), true, true);
      threadArea_ = Gtk::make_managed<Gtk::Overlay>();
      threadArea_->add(*threadRow_);
      row->pack_start(*threadArea_, true, true);
    } else {
      dropThread();
      row->pack_start(*nothingSelected(), true, true);
    }
    content_.pack_start(*row, true, true);
  } else {
    stacked_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    stacked_->set_name("inbox-stacked");
    // Only one panel fits, so a selected conversation takes the list's place. Its back button
    // clears the selection, which brings the list back.
    if (selectedId_) {
      stacked_->pack_start(*threadFor(true, true), true, true);
    } else {
      dropThread();
      stacked_->pack_start(*list_, true, true);
    }
    content_.pack_start(*stacked_, true, true);
  }
  content_.show_all();
  // Has to follow show_all(): in the stacked layout placeCard() may hide the thread behind an open
  // card, and show_all() would make it visible again.
  placeCard();
}

// Expects selectedId_ to be set. The existing pane is reused when it already shows that
// conversation, so a change of layout replaces its actions at most and doesn't rebuild it.
Gtk::Widget* InboxPage::threadFor(bool back, bool toggle) {
  std::function<void()> onBack;
  if (back) {
    onBack = [this] { select(std::nullopt); };
  }
  std::function<void()> onToggle;
  if (toggle) {
    onToggle = [this] { toggleCard(); };
  }
  const std::string id = *selectedId_;
  if (thread_ && thread_->conversationId() == id) {
    // threadBack_ and threadToggle_ record what the pane was last given, so its actions are
    // touched only when the layout needs different ones.
    if (back != threadBack_ || toggle != threadToggle_) {
      thread_->setActions(std::move(onBack), std::move(onToggle));
    }
  } else {
    // Another conversation gets a fresh pane.
    dropThread();
    thread_ = std::make_unique<ThreadPane>(
        container_, id, std::move(onBack), std::move(onToggle),
        [this, id](bool compact) -> Gtk::Widget* {
          return Gtk::make_managed<NewOrderButton>(container_, id, /*fullWidth=*/false, compact);
        });
  }
  threadBack_ = back;
  threadToggle_ = toggle;
  return thread_.get();
}

// release() empties thread_ at once, so a new pane can be stored, or its absence tested, while the
// old one waits to be destroyed.
void InboxPage::dropThread() {
  // The pane may be inside one of its own handlers (its back button): it
  // goes once that has returned.
  discardWidgetLater(thread_.release());
}

// Starts by removing the current card, so calling it again moves or closes the card and can't
// leave two. The card in the three-column layout is built by rebuildContent() and isn't touched
// here.
void InboxPage::placeCard() {
  if (card_ != nullptr) {
    // Its close button may be the one being pressed.
    discardWidgetLater(card_);
    card_ = nullptr;
  }
  if (!selectedId_ || thread_ == nullptr || layout_ == InboxLayout::threeColumns) {
    return;
  }
  if (stacked_ != nullptr) {
    // One panel at a time: the card stands in the thread's place, and the
    // hidden thread keeps where it was scrolled to.
    thread_->set_visible(!cardOpen_);
  }
  if (!cardOpen_) {
    return;
  }
  Gtk::Widget* card = cardFor(*selectedId_, true);
  // In two columns threadRow_ and threadArea_ are both set, so the room left decides between a
  // card beside the thread and one floating over it. In the stacked layout both are null and the
  // last branch applies.
  if (threadRow_ != nullptr && width_ - 361 >= kCardBesideFrom) {
    auto* beside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    beside->pack_start(*pageDivider(), Gtk::PACK_SHRINK);
    auto* side = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    side->set_name("inbox-card-side");
    side->pack_start(*card, true, true);
    beside->pack_start(*side, Gtk::PACK_SHRINK);
    threadRow_->pack_start(*beside, Gtk::PACK_SHRINK);
    // card_ refers to the outermost widget added, here the box with the divider, so discarding
    // that one widget removes everything that came with the card.
    card_ = beside;
  } else if (threadArea_ != nullptr) {
    auto* floating = Gtk::make_managed<Gtk::Frame>();
    floating->set_name("inbox-card-overlay");
    floating->set_shadow_type(Gtk::SHADOW_OUT);
    floating->set_halign(Gtk::ALIGN_END);
    floating->set_valign(Gtk::ALIGN_FILL);
    // The floating card is 320 wide at the right edge and takes the full height; the thread keeps
    // its own width underneath.
    floating->set_size_request(kCardWidth, -1);
    auto css = Gtk::CssProvider::create();
    css->load_from_data(
        "frame { background: @theme_bg_color; box-shadow: 0 4px 16px rgba(0,0,0,0.35); }");
    floating->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    floating->add(*card);
    threadArea_->add_overlay(*floating);
    card_ = floating;
  } else if (stacked_ != nullptr) {
    stacked_->pack_start(*card, true, true);
    card_ = card;
  }
  if (card_ != nullptr) {
    // content_ was shown before the card was added, so the card has to be shown separately.
    card_->show_all();
  }
}

}  // namespace pdv
