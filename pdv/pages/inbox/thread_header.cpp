/*
 * Draws the band over an open conversation and runs the actions its buttons offer. render() reads
 * the conversation list, the realtime state, the clock and the palette through watches_ and builds
 * the whole content anew; it runs again when a watched value changes, on a repeating timer, after
 * the width crosses the wide threshold, and when an action starts or ends. A click on a
 * conversation action goes through runAction() into act(), which raises busy_ so that a second
 * action is refused meanwhile. Code that resumes later holds an AliveToken guard and checks it
 * before touching the header again.
 */
#include "pdv/pages/inbox/thread_header.h"

#include "core/inbox/inbox_phone.h"
#include "pdv/inbox/inbox_action_rules.h"
#include "pdv/inbox/inbox_clock.h"
#include "pdv/inbox/inbox_controller.h"
#include "pdv/inbox/inbox_order_shortcuts.h"
#include "pdv/inbox/inbox_texts.h"
#include "pdv/pages/inbox/inbox_order_buttons.h"
#include "pdv/widgets/inbox/inbox_avatar.h"
#include "pdv/widgets/inbox/inbox_composer.h"
#include "pdv/widgets/inbox/inbox_confirm.h"
#include "pdv/widgets/inbox/inbox_surface.h"
#include "pdv/widgets/kit/local_whatsapp_button.h"
#include "ui/app/ui_providers.h"
#include "ui/dialog/dialog_button_row.h"
#include "ui/vexi/vexi_avatar.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

// Actions at their natural widths, wrapping onto further lines only when
// the width runs out.
DialogButtonRow* headerActionRow() {
  auto* row = Gtk::make_managed<DialogButtonRow>(Gtk::ALIGN_START, 8, 4);
  row->set_hexpand(true);
  return row;
}

// Centres the widget vertically first, so that text labels, plain buttons and order buttons of
// different heights line up on one row.
void headerAdd(DialogButtonRow& row, Gtk::Widget& widget) {
  widget.set_valign(Gtk::ALIGN_CENTER);
  row.add(widget);
}

Gtk::Image* headerIcon(const char* name, int size) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  // A pixel size overrides the symbolic size given above, so ICON_SIZE_BUTTON has no effect on
  // what is drawn.
  image->set_pixel_size(size);
  return image;
}

}  // namespace

ThreadHeader::ThreadHeader(ProviderContainer& container, std::string conversationId,
                           std::function<void()> onBack, std::function<void()> onToggleCard,
                           NewOrderButtonBuilder newOrderButtonBuilder)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      container_(container),
      conversationId_(std::move(conversationId)),
      onBack_(std::move(onBack)),
      onToggleCard_(std::move(onToggleCard)),
      newOrderButtonBuilder_(std::move(newOrderButtonBuilder)),
      watches_(container, [this] { render(); }) {
  set_name("inbox-thread-header");
  // Hidden while the conversation is not listed, whatever the pane shows.
  set_no_show_all(true);
  // This first call also makes the provider subscriptions, because the watch() calls sit inside
  // render(). No width has been measured yet, so it draws the wide arrangement.
  render();
  armTimer();
}

ThreadHeader::~ThreadHeader() {
  // The scheduled tick captures this, so it is withdrawn before the members go away.
  timer_.cancel();
}

// Draws at once because an empty callback removes its control altogether: without onBack there is
// no back button, and without onToggleCard the name is plain content and the client entry is left
// out.
void ThreadHeader::setActions(std::function<void()> onBack, std::function<void()> onToggleCard) {
  onBack_ = std::move(onBack);
  onToggleCard_ = std::move(onToggleCard);
  render();
}

// Each tick is a single shot that draws and then arms the next one. Cancelling first keeps one
// chain running, however often this is called.
void ThreadHeader::armTimer() {
  timer_.cancel();
  Scheduler* scheduler = container_.read(uiSchedulerProvider);
  const AliveToken::Guard guard = alive_.guard();
  timer_ = scheduler->after(kThreadHeaderRedraw, [this, guard] {
    if (!guard.alive()) {
      return;
    }
    render();
    armTimer();
  });
}

// Records the new width and asks for a redraw only when it falls on the other side of
// kThreadHeaderWideFrom from the arrangement drawn last. Resizing within one arrangement therefore
// rebuilds nothing.
void ThreadHeader::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  measuredWidth_ = allocation.get_width();
  const bool wide = measuredWidth_ >= kThreadHeaderWideFrom;
  if (wide != wide_) {
    // Not inside the allocation itself.
    const AliveToken::Guard guard = alive_.guard();
    // render() removes and adds children, which would ask for a new layout in the middle of this
    // one. By the time the idle call runs the width may have changed again; render() reads the
    // latest measuredWidth_, not the one seen here.
    Glib::signal_idle().connect_once([this, guard] {
      if (guard.alive()) {
        render();
      }
    });
  }
}

// Builds one button of the action rows. The key becomes the widget name, and enabled is fixed at
// build time: a change of state shows because render() builds the buttons again, not because an
// existing one is updated.
Gtk::Button* ThreadHeader::actionButton(const std::string& text, const std::string& key,
                                        bool filled, bool enabled, std::function<void()> onClick) {
  const InboxPalette palette = inboxPaletteOf(container_);
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(key);
  button->get_style_context()->add_class(filled ? "pdv-filled" : "pdv-outlined");
  inboxCompactButton(*button);
  button->add(*inboxLabel(text, {.color = filled ? InboxPalette::kOnActionColor : palette.accent,
                                 .weight = 600}));
  if (filled) {
    auto css = Gtk::CssProvider::create();
    // The background image is switched off along with setting the colour, since a theme's gradient
    // would otherwise be painted over it.
    css->load_from_data("button { background: " + argbToCss(InboxPalette::kActionColor) +
                        "; background-image: none; border-color: " +
                        argbToCss(InboxPalette::kActionColor) + "; }");
    button->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  button->set_sensitive(enabled);
  button->signal_clicked().connect(std::move(onClick));
  return button;
}

// Builds the avatar with the title and one line below it. In the wide arrangement that line is the
// phone; in the narrow one it is the bot status, which the wide one shows as a pill built in
// render().
Gtk::Widget* ThreadHeader::identity(const InboxConversation& conversation, bool wide) {
  const InboxPalette palette = inboxPaletteOf(container_);
  const InboxClock& clock = container_.read(inboxClockProvider);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* avatar = Gtk::make_managed<InboxAvatar>(container_, conversation, wide ? 20 : 18, 700);
  avatar->set_name("inbox-header-avatar");
  row->pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_valign(Gtk::ALIGN_CENTER);
  auto* title = inboxLabel(inboxListTitle(conversation), {.color = palette.ink, .sizePx = 16, .weight = 700},
                           true);
  title->set_name("inbox-header-title");
  column->pack_start(*title, Gtk::PACK_SHRINK);
  if (wide) {
    const std::string phone = conversation.customerPhone.value_or("");
    // The phone line needs both a phone and a display name. A name that trims to nothing counts as
    // missing.
    if (!inboxTrim(conversation.displayName.value_or("")).empty() && !phone.empty()) {
      auto* line = inboxLabel(inboxFormatPhone(phone), {.color = palette.muted, .sizePx = 12}, true);
      line->set_name("inbox-header-phone");
      column->pack_start(*line, Gtk::PACK_SHRINK);
    }
  } else {
    const bool answering = botAnswering(conversation, clock.now());
    auto* status = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    status->set_name("inbox-bot-status");
    status->pack_start(*Gtk::make_managed<VexiAvatar>(14), Gtk::PACK_SHRINK);
    // A bot that is not answering is written in the alert colour and bold, so the state stands out
    // without the pill.
    auto* label = inboxLabel(botStatusLabel(conversation, clock.now(), clock.zone()),
                             {.color = answering ? palette.chipInk : palette.alertInk,
                              .sizePx = 12,
                              .weight = answering ? 0 : 700},
                             true);
    label->set_name("inbox-bot-status-label");
    status->pack_start(*label, true, true);
    column->pack_start(*status, Gtk::PACK_SHRINK);
  }
  row->pack_start(*column, true, true);
  // With no card to toggle, the row itself is returned instead of a button. Both forms carry the
  // same widget name, so a lookup by name works either way.
  if (!onToggleCard_) {
    row->set_name("inbox-header-identity");
    return row;
  }
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("inbox-header-identity");
  button->set_relief(Gtk::RELIEF_NONE);
  button->add(*row);
  button->signal_clicked().connect([this] { onToggleCard_(); });
  return button;
}

// Rebuilds the band from the current state. The values are watched before the check for the
// conversation, so a hidden header still hears about list changes and comes back when its
// conversation is listed.
void ThreadHeader::render() {
  const InboxState& list = watches_.watch(inboxControllerProvider);
  const bool realtime = inboxIsRealtime(container_, &watches_);
  const bool ongoing = watches_.watch(hasOngoingOrderProvider(conversationId_));
  const InboxClock& clock = watches_.watch(inboxClockProvider);
  const InboxPalette palette = inboxPaletteOf(container_, &watches_);
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
  }
  // The menu is held by menu_ and is not a child of this box, so the loop above does not reach it.
  menu_.reset();
  const auto found = list.conversations.find(conversationId_);
  if (found == list.conversations.end()) {
    hide();
    return;
  }
  const InboxConversation& conversation = found->second;
  const UtcTime now = clock.now();
  // A width of 0 means the header has not been laid out yet and counts as wide. The first
  // allocation then corrects it if the real width is below the threshold.
  const bool wide = measuredWidth_ == 0 || measuredWidth_ >= kThreadHeaderWideFrom;
  // on_size_allocate() compares against this value, so it must name the arrangement that is about
  // to be drawn.
  wide_ = wide;
  // Conversation actions are greyed out while one is running and while the realtime connection is
  // missing.
  const bool enabled = !busy_ && realtime;
  const bool answering = botAnswering(conversation, now);
  const bool suggested = botMarkingSuggested(conversation);
  // The plain marking action is offered only when the bot is not stopped yet and no marking is
  // suggested; a suggestion brings its own button with the reason beside it.
  const bool markable = !suggested && !conversation.botStopped;

  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  if (onBack_) {
    auto* back = Gtk::make_managed<Gtk::Button>();
    back->set_name("inbox-back");
    setIconTooltip(*back, "Voltar");
    back->set_relief(Gtk::RELIEF_NONE);
    back->set_image(*headerIcon("go-previous-symbolic", 16));
    back->set_valign(Gtk::ALIGN_CENTER);
    back->signal_clicked().connect([this] { onBack_(); });
    top->pack_start(*back, Gtk::PACK_SHRINK);
  }
  auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  // The identity does not expand, so the local WhatsApp button stays right next to the name while
  // the surrounding box takes the spare width.
  who->pack_start(*identity(conversation, wide), false, true);
  auto* local = Gtk::make_managed<LocalWhatsAppButton>(container_, conversation.customerPhone, 18);
  local->set_name("inbox-header-local-whatsapp");
  local->set_valign(Gtk::ALIGN_CENTER);
  who->pack_start(*local, Gtk::PACK_SHRINK);
  top->pack_start(*who, true, true);

  // The answering state is captured as drawn, so a click does what the label on the button said: 0
  // pauses the bot, 1 gives the conversation back to it.
  auto toggle = [this, answering] { setBot(answering ? 0 : 1); };
  auto* toggleButton = actionButton(answering ? "Assumir conversa" : "Devolver ao robô",
                                    "inbox-bot-toggle", false, enabled, toggle);
  // Made on demand, since it belongs on screen only with a suggestion. Unlike the plain marking
  // action it calls setBot(2) directly, without asking for confirmation.
  auto suggestedButton = [&] {
    auto* button = actionButton("Robô não atende este número", "inbox-ignore-suggested", false,
                                enabled, [this] { setBot(2); });
    // actionButton() gave it the outlined look; that class comes off so the chip colour set below
    // forms the whole button.
    button->get_style_context()->remove_class("pdv-outlined");
    auto css = Gtk::CssProvider::create();
    css->load_from_data("button { background: " + argbToCss(palette.chip) +
                        "; background-image: none; border-color: " + argbToCss(palette.chip) + "; }");
    button->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    return button;
  };
  auto reasonLabel = [&] {
    auto* reason = inboxLabel(waitingReasonLabel(conversation.stateReason).value_or(""),
                              {.color = palette.alertInk, .sizePx = 12, .weight = 700});
    reason->set_name("inbox-suggest-reason");
    reason->set_xalign(0);
    return reason;
  };
  // Built before the arrangements split, like the toggle, because both place it. It is also
  // disabled for a conversation that is already closed.
  auto* resolve = actionButton("Resolver", "inbox-resolve", true,
                               enabled && conversation.state != InboxConversationState::closed,
                               [this] {
                                 const std::string id = conversationId_;
                                 ProviderContainer* container = &container_;
                                 // The action captures the container and a copy of the id instead
                                 // of this, so it does not depend on the header still existing
                                 // while it runs.
                                 runAction([container, id] {
                                   return container->read(inboxControllerProvider.notifier()).resolve(id);
                                 });
                               });

  if (wide) {
    top->pack_start(*Gtk::make_managed<Gtk::Box>(), false, false, 4);
    auto* pill = Gtk::make_managed<InboxSurface>();
    pill->set_name("inbox-bot-status");
    pill->setFill(palette.chip);
    pill->setBorder(palette.muted);
    pill->setCorners(14);
    pill->set_valign(Gtk::ALIGN_CENTER);
    auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    inside->set_margin_start(10);
    inside->set_margin_end(12);
    inside->set_margin_top(4);
    inside->set_margin_bottom(4);
    inside->pack_start(*Gtk::make_managed<VexiAvatar>(16), Gtk::PACK_SHRINK);
    auto* status = inboxLabel(botStatusLabel(conversation, now, clock.zone()),
                              {.color = palette.chipInk, .sizePx = 12, .weight = 600});
    status->set_name("inbox-bot-status-label");
    inside->pack_start(*status, Gtk::PACK_SHRINK);
    pill->add(*inside);
    // Packed from the end, so the pill keeps to the far edge whatever the length of the name.
    top->pack_end(*pill, Gtk::PACK_SHRINK);
    pack_start(*top, Gtk::PACK_SHRINK);
    if (suggested) {
      pack_start(*reasonLabel(), Gtk::PACK_SHRINK);
    }
    auto* actions = headerActionRow();
    headerAdd(*actions, *toggleButton);
    if (suggested) {
      headerAdd(*actions, *suggestedButton());
    } else if (!conversation.botStopped) {
      headerAdd(*actions, *actionButton("Robô não atende este número", "inbox-ignore-number", false,
                                        enabled, [this] {
                                          confirmMarking(this, alive_.guard()).detach();
                                        }));
    }
    if (onToggleCard_) {
      // Enabled is a fixed true here: showing the customer card has to work during an action and
      // without realtime.
      headerAdd(*actions, *actionButton("Cliente", "inbox-client-button", false, true,
                                        [this] { onToggleCard_(); }));
    }
    if (ongoing) {
      headerAdd(*actions, *Gtk::make_managed<OngoingOrderButton>(container_, conversationId_));
    }
    if (newOrderButtonBuilder_) {
      // The builder may give null, in which case no button is added. Its argument asks for the
      // compact form, false here and true in the narrow arrangement.
      if (Gtk::Widget* order = newOrderButtonBuilder_(false)) {
        headerAdd(*actions, *order);
      }
    }
    headerAdd(*actions, *resolve);
    pack_start(*actions, Gtk::PACK_SHRINK);
  } else {
    menu_ = std::make_unique<Gtk::Menu>();
    if (onToggleCard_) {
      auto* item = Gtk::make_managed<Gtk::MenuItem>();
      item->set_name("inbox-client-button");
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      box->pack_start(*headerIcon("avatar-default-symbolic", 16), Gtk::PACK_SHRINK);
      box->pack_start(*Gtk::make_managed<Gtk::Label>("Ver cliente"), Gtk::PACK_SHRINK);
      item->add(*box);
      item->signal_activate().connect([this] { onToggleCard_(); });
      menu_->append(*item);
    }
    if (markable) {
      auto* item = Gtk::make_managed<Gtk::MenuItem>();
      item->set_name("inbox-ignore-number");
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      box->pack_start(*headerIcon("action-unavailable-symbolic", 16), Gtk::PACK_SHRINK);
      box->pack_start(*Gtk::make_managed<Gtk::Label>("Robô não atende este número"), Gtk::PACK_SHRINK);
      item->add(*box);
      item->set_sensitive(enabled);
      item->signal_activate().connect([this] { confirmMarking(this, alive_.guard()).detach(); });
      menu_->append(*item);
    }
    // A menu without entries is dropped together with its button, so menu() gives null. That
    // happens when there is no card callback and the number cannot be marked.
    if (!menu_->get_children().empty()) {
      menu_->show_all();
      auto* more = Gtk::make_managed<Gtk::MenuButton>();
      more->set_name("inbox-thread-menu");
      setIconTooltip(*more, "Mais opções");
      more->set_relief(Gtk::RELIEF_NONE);
      more->set_image(*headerIcon("view-more-symbolic", 16));
      more->set_popup(*menu_);
      more->set_valign(Gtk::ALIGN_CENTER);
      top->pack_end(*more, Gtk::PACK_SHRINK);
    } else {
      menu_.reset();
    }
    pack_start(*top, Gtk::PACK_SHRINK);
    if (suggested) {
      auto* row = headerActionRow();
      headerAdd(*row, *reasonLabel());
      headerAdd(*row, *suggestedButton());
      pack_start(*row, Gtk::PACK_SHRINK);
    }
    auto* actions = headerActionRow();
    headerAdd(*actions, *toggleButton);
    if (ongoing) {
      headerAdd(*actions, *Gtk::make_managed<OngoingOrderButton>(container_, conversationId_));
    }
    if (newOrderButtonBuilder_) {
      if (Gtk::Widget* order = newOrderButtonBuilder_(true)) {
        headerAdd(*actions, *order);
      }
    }
    headerAdd(*actions, *resolve);
    pack_start(*actions, Gtk::PACK_SHRINK);
  }
  // The failure of the last action stays below either arrangement through every redraw until the
  // next action clears it.
  if (actionError_) {
    auto* error = inboxLabel(*actionError_, {.color = palette.alertInk, .sizePx = 12});
    error->set_name("inbox-action-error");
    error->set_xalign(0);
    error->set_line_wrap(true);
    pack_start(*error, Gtk::PACK_SHRINK);
  }
  // The header is marked no-show-all, so show_all() on it or on a parent passes it by. The
  // children are therefore shown one by one, and then the header itself.
  for (Gtk::Widget* child : get_children()) {
    child->show_all();
  }
  show();
}

void ThreadHeader::setBot(int action) {
  // The codes are 0 for pause and 1 for resume; any other number, such as the 2 used by the
  // marking buttons, means stop.
  const BotAction bot = action == 0 ? BotAction::pause : action == 1 ? BotAction::resume : BotAction::stop;
  const std::string id = conversationId_;
  ProviderContainer* container = &container_;
  runAction([container, id, bot] {
    return container->read(inboxControllerProvider.notifier()).setBot(id, bot);
  });
}

// Asks before the bot is stopped for this number. The function is static and takes the guard as a
// parameter, so the question can outlive the header it was asked from.
Task<void> ThreadHeader::confirmMarking(ThreadHeader* self, AliveToken::Guard guard) {
  InboxConfirmText text{
      .title = "Robô não atende este número",
      .message = "O robô não vai mais responder a este número. A conversa continua aqui e você "
                 "pode falar com a pessoa. Avisos de pedido continuam.",
      .confirmLabel = "Confirmar",
      .cancelKey = "inbox-ignore-cancel",
      .confirmKey = "inbox-ignore-confirm",
  };
  Task<std::optional<bool>> asked = inboxConfirm(*self, std::move(text));
  const std::optional<bool> answer = co_await std::move(asked);
  // A dialog closed without an answer gives no value and counts as a refusal. The guard comes
  // first, because self may be gone by now.
  if (guard.alive() && answer.value_or(false)) {
    self->setBot(2);
  }
}

void ThreadHeader::runAction(std::function<Task<InboxConversation>()> action) {
  // A click during a running action is dropped, not queued.
  if (busy_) {
    return;
  }
  act(this, alive_.guard(), std::move(action)).detach();
}

// Runs one action from start to finish: lock the buttons and clear the old error, wait, then
// unlock and show the outcome. The returned conversation is not used here; the header draws from
// the watched list.
Task<void> ThreadHeader::act(ThreadHeader* self, AliveToken::Guard guard,
                             std::function<Task<InboxConversation>()> action) {
  self->busy_ = true;
  self->actionError_.reset();
  self->render();
  std::optional<std::string> error;
  try {
    // Starting the action is inside the try as well, so an exception thrown before the first wait
    // ends in the same message as a later one.
    Task<InboxConversation> running = action();
    co_await std::move(running);
  } catch (...) {
    error = kInboxActionError;
  }
  // The operator may have left the conversation during the wait. Nothing of self may be read or
  // written past this point unless the guard is alive.
  if (!guard.alive()) {
    co_return;
  }
  self->busy_ = false;
  // After a success error is empty, so this also leaves no message on screen.
  self->actionError_ = error;
  self->render();
}

}  // namespace pdv
