/*
 * Builds the store status panel and the dialog that frames it. rebuild() reads the view, the
 * command state, the connection and the iFood status through watches_, and replaces the whole
 * widget tree on a change instead of patching it. A click changes no widget state directly: it
 * goes through storeStatusPanelActionsProvider to the store status command, whose progress and
 * outcome come back as provider state and cause the next rebuild. Command errors take a separate
 * path, through commandListener_ to a toast. The schedule button starts a detached coroutine tied
 * to the panel's lifetime by alive_.
 */
#include "pdv/shell/store_status_dialog.h"

#include "core/config/app_config.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/chrome/store_status_panel_texts.h"
#include "pdv/shell/chrome_style.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/shell/status_dot.h"
#include "pdv/store_status/ifood_status_service.h"
#include "pdv/store_status/store_status_command.h"
#include "pdv/store_status/store_status_view.h"
#include "ui/channels/uri_launcher.h"
#include "ui/overlay/overlay_host.h"
#include "ui/toast/toast_notifier.h"

namespace pdv {

namespace {

// The image is managed, so the caller has to pack it into a container that takes it over. The
// pixel size overrides the stock button size passed with the icon name.
Gtk::Image* icon(const char* name, int size, std::initializer_list<const char*> classes = {}) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(size);
  for (const char* c : classes) {
    image->get_style_context()->add_class(c);
  }
  return image;
}

// A Gtk::Button holds a single child, so the icon and the label share a centred row inside it.
Gtk::Button* iconTextButton(const char* iconName, const std::string& text, const char* style) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->pack_start(*icon(iconName, 18), Gtk::PACK_SHRINK);
  row->pack_start(*chromeLabel(text), Gtk::PACK_SHRINK);
  button->add(*row);
  button->get_style_context()->add_class(style);
  return button;
}

// Runs detached from the click that started it, so everything it needs is in its parameters: the
// shared pointer keeps the launcher alive across the suspension, and the URL is its own copy. The
// container is a bare pointer and must outlive the task.
Task<void> launchSchedule(std::shared_ptr<UriLauncher> launcher, std::string url,
                          ProviderContainer* container, AliveToken::Guard alive) {
  bool opened = false;
  try {
    Task<bool> launching = launcher->launch(url);
    opened = co_await guarded(std::move(launching), alive);
  } catch (const TaskCancelled&) {
    // Cancellation leaves before the general handler, so it is neither logged as a failed launch
    // nor answered with a toast.
    throw;
  } catch (const std::exception& e) {
    createLogger("StoreStatusPanel")->warn("Web panel did not open: {}", e.what());
  }
  // A launcher that answers false and one that throws both leave opened false, so the operator
  // gets the same message either way; only the exception is logged as well.
  if (!opened) {
    container->read(toastProvider.notifier())
        .error("Não foi possível abrir o painel neste dispositivo.");
  }
}

}  // namespace

// The callbacks hold the container's address, so they must not be called after it is gone. The
// tasks are detached and their results are not seen here: progress and errors are read from the
// command's state.
StoreStatusPanelActions storeStatusCommandActions(ProviderContainer& container) {
  ProviderContainer* owner = &container;
  StoreStatusPanelActions actions;
  actions.apply = [owner](StoreLeg leg, StoreStatusChoice choice) {
    owner->read(storeStatusCommandProvider.notifier()).apply(leg, choice).detach();
  };
  actions.applyBoth = [owner](StoreStatusChoice choice) {
    owner->read(storeStatusCommandProvider.notifier()).applyBoth(choice).detach();
  };
  return actions;
}

const Provider<StoreStatusPanelActions> storeStatusPanelActionsProvider{
    "storeStatusPanelActionsProvider",
    [](Ref& ref) { return storeStatusCommandActions(ref.container()); }};

// The body runs once all members exist, which rebuild() needs. If the command cannot be read or
// listened to, the panel is still built, only without error toasts.
StoreStatusPanel::StoreStatusPanel(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  ensureChromeStyle(container_);
  set_name("store-status-panel");
  try {
    // Taken before listening, so a message already present when the panel opens counts as known.
    // With "A" already there, a later notification still carrying "A" shows nothing, while "B" is
    // toasted.
    lastError_ = container_.read(storeStatusCommandProvider).errorMessage;
    commandListener_ = container_.listen(
        storeStatusCommandProvider, [this](const StoreStatusCommandState&) { onCommandState(); });
  } catch (const std::exception& e) {
    createLogger("StoreStatusPanel")->warn("Store status command unavailable: {}", e.what());
  }
  // The watches are made inside rebuild(), so this first call both fills the panel and subscribes
  // it to later changes.
  rebuild();
}

// An error is toasted once per new message: the message is cleared right
// after, so the same text failing again later is a new message.
void StoreStatusPanel::onCommandState() {
  const StoreStatusCommandState& state = container_.read(storeStatusCommandProvider);
  const auto previous = lastError_;
  // Stored before clearError(), which may notify this listener again at once. That nested call
  // finds no message and sets lastError_ to empty; as nothing here writes it afterwards, the empty
  // value stands and the same text can be toasted next time.
  lastError_ = state.errorMessage;
  if (state.errorMessage && state.errorMessage != previous) {
    container_.read(toastProvider.notifier()).error(*state.errorMessage);
    container_.read(storeStatusCommandProvider.notifier()).clearError();
  }
}

// The actions are read at the moment of the click, not kept from the last rebuild.
void StoreStatusPanel::runChoice(StoreLeg leg, StoreStatusChoice choice) {
  container_.read(storeStatusPanelActionsProvider).apply(leg, choice);
}

// The base address comes from the container's configuration, or from the global AppConfig instance
// if reading that throws. Failing to make the launcher ends here with the same toast that a failed
// launch gives.
void StoreStatusPanel::openSchedule(const std::string& storeId) {
  std::string base;
  try {
    base = container_.read(appConfigProvider).syncConfig.webPanelUrl;
  } catch (const std::exception&) {
    base = AppConfig::instance().syncConfig.webPanelUrl;
  }
  std::shared_ptr<UriLauncher> launcher;
  try {
    launcher = std::make_shared<UriLauncher>(container_.read(channelRegistryProvider));
  } catch (const std::exception& e) {
    createLogger("StoreStatusPanel")->warn("No link launcher: {}", e.what());
    container_.read(toastProvider.notifier())
        .error("Não foi possível abrir o painel neste dispositivo.");
    return;
  }
  // The coroutine outlives this call, so it gets a guard from alive_ instead of the panel itself.
  launchSchedule(std::move(launcher), storeSchedulePanelUrl(base, storeId), &container_,
                 alive_.guard())
      .detach();
}

// Discards all children and builds them anew from the current state, so widget pointers from an
// earlier pass are not valid after it. rebuilding_ keeps a notification that arrives mid-build
// from removing half-built children. Both the loading return and the normal end must clear it, or
// later changes would no longer redraw the panel.
void StoreStatusPanel::rebuild() {
  if (rebuilding_) {
    return;
  }
  rebuilding_ = true;
  // get_children() returns its own list, so removing widgets does not disturb the loop.
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
  }
  // The buttons went with the children above. Until new ones are made, as during loading, the
  // accessors return null.
  allAtOnce_ = nullptr;
  schedule_ = nullptr;

  // Without a view there is no store to describe, so the spinner stands alone. The view is already
  // watched at this point, and its arrival brings the rebuild that draws the cards.
  const auto view = watchOr(watches_, storeStatusViewProvider, std::optional<StoreStatusView>{});
  if (!view) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("store-status-loading");
    spinner->get_style_context()->add_class("pdv-loading");
    spinner->set_size_request(32, 32);
    spinner->start();
    pack_start(*spinner, Gtk::PACK_SHRINK);
    show_all();
    rebuilding_ = false;
    return;
  }
  const auto command = watchOr(watches_, storeStatusCommandProvider, StoreStatusCommandState{});
  // The fallback is disconnected, so an unknown connection is not taken for a working one.
  const auto connection =
      watchOr(watches_, connectionStateProvider, SyncConnectionState::disconnected);
  // The flags are worked out once for the whole panel: both cards and the all-at-once button share
  // canAct. Any leg being changed is an input, not just the one a card shows.
  const StoreStatusPanelFlags flags = storeStatusPanelFlags(
      connection, command.changingLeg.has_value(), view->delivery.open, view->balcony.open);

  if (!flags.connected) {
    auto* notice = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    notice->set_name("offline-notice");
    notice->get_style_context()->add_class("pdv-notice");
    notice->get_style_context()->add_class("warning");
    notice->pack_start(*icon("network-offline-symbolic", 20, {"fg-warning-deep"}),
                       Gtk::PACK_SHRINK);
    auto* text =
        chromeLabel("Sem conexão com o servidor. O status só pode ser alterado online.", {"body-small"});
    text->set_line_wrap(true);
    notice->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*notice, Gtk::PACK_SHRINK);
  }

  // changingLeg is optional, and an empty one equals no leg, so neither card spins when idle. With
  // delivery being changed, this comparison is true and the balcony one below is false.
  pack_start(*legCard("leg-delivery", "Delivery", "mark-location-symbolic", StoreLeg::delivery,
                      view->delivery, command.changingLeg == StoreLeg::delivery, flags.canAct,
                      flags.connected),
             Gtk::PACK_SHRINK);

  // iFood's own view of the store, under the delivery leg.
  std::optional<IfoodStatus> ifood;
  // The provider is keyed by store id. While it has no value, or if it throws, ifood stays empty
  // and only the notice is left out; the rest of the panel is built as usual.
  try {
    const auto& value = watches_.watch(ifoodStatusProvider(view->store.id));
    if (value.hasValue()) {
      ifood = value.value();
    }
  } catch (const std::exception& e) {
    createLogger("StoreStatusPanel")->debug("iFood status unavailable: {}", e.what());
  }
  if (ifood && ifood->hasNotice()) {
    auto* notice = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    notice->set_name("ifood-notice");
    notice->get_style_context()->add_class("pdv-notice");
    notice->get_style_context()->add_class("error");
    notice->pack_start(*icon("user-home-symbolic", 20, {"fg-error"}), Gtk::PACK_SHRINK);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* tag = chromeLabel("IFOOD", {"label-small", "pdv-muted-text", "bold"});
    column->pack_start(*tag, Gtk::PACK_SHRINK);
    // The title is optional and the messages may be empty, so the notice can carry either one or
    // both.
    if (ifood->title) {
      auto* title = chromeLabel(*ifood->title, {"body-medium"});
      title->set_line_wrap(true);
      column->pack_start(*title, Gtk::PACK_SHRINK);
    }
    for (const auto& message : ifood->messages) {
      auto* line = chromeLabel(message, {"body-small"});
      line->set_line_wrap(true);
      column->pack_start(*line, Gtk::PACK_SHRINK);
    }
    notice->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*notice, Gtk::PACK_SHRINK);
  }

  pack_start(
      *legCard("leg-balcony", "Balcão", "user-home-symbolic", StoreLeg::balcony, view->balcony,
               command.changingLeg == StoreLeg::balcony, flags.canAct, flags.connected),
      Gtk::PACK_SHRINK);

  // Icon, label and choice all derive from the same allClosed flag, so the button does what it
  // says.
  allAtOnce_ =
      iconTextButton(flags.allClosed ? "changes-allow-symbolic" : "changes-prevent-symbolic",
                     allAtOnceLabel(flags.allClosed), "pdv-outlined");
  allAtOnce_->set_name("all-at-once");
  allAtOnce_->set_sensitive(flags.canAct);
  // Fixed now and captured by value: a click applies the choice that matches the label on display.
  const StoreStatusChoice both = allAtOnceChoice(flags.allClosed);
  allAtOnce_->signal_clicked().connect(
      [this, both] { container_.read(storeStatusPanelActionsProvider).applyBoth(both); });
  pack_start(*allAtOnce_, Gtk::PACK_SHRINK);

  schedule_ = iconTextButton("x-office-calendar-symbolic", "Editar horários no painel", "pdv-text");
  schedule_->set_name("edit-schedule");
  // Copied because the view is local to this call while the click comes later.
  const std::string storeId = view->store.id;
  schedule_->signal_clicked().connect([this, storeId] { openSchedule(storeId); });
  pack_start(*schedule_, Gtk::PACK_SHRINK);

  // Widgets made in this pass start hidden in GTK 3, so they need showing after each rebuild.
  show_all();
  rebuilding_ = false;
}

// Builds one leg's card; the caller must pack the returned managed widget. Two gates apply:
// connected decides whether the switch looks usable, canAct whether a gesture has any effect. When
// connected is true but canAct is false, the switch stays lit yet ignores the gesture, while both
// segments are insensitive.
Gtk::Widget* StoreStatusPanel::legCard(const std::string& name, const std::string& title,
                                       const char* iconName, StoreLeg leg,
                                       const StoreLegStatus& status, bool busy, bool canAct,
                                       bool connected) {
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  card->set_name(name);
  card->get_style_context()->add_class("pdv-leg-card");

  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->pack_start(*icon(iconName, 20, {"pdv-muted-text"}), Gtk::PACK_SHRINK);
  head->pack_start(*chromeLabel(title, {"title-small", "bold"}), Gtk::PACK_SHRINK);
  if (busy) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_name("leg-busy");
    spinner->get_style_context()->add_class("pdv-loading");
    spinner->start();
    head->pack_start(*spinner, Gtk::PACK_SHRINK);
  }
  card->pack_start(*head, Gtk::PACK_SHRINK);

  auto* stateRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* stateBlock = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* dot = Gtk::make_managed<StatusDot>(8, legDotColor(status), false);
  dot->set_name("leg-dot");
  dot->set_valign(Gtk::ALIGN_CENTER);
  line->pack_start(*dot, Gtk::PACK_SHRINK);
  auto* word = chromeLabel(legStateWord(status), {"label-large", "bold"});
  word->set_name("leg-state");
  word->get_style_context()->add_class(status.open ? "fg-success" : "fg-error");
  line->pack_start(*word, Gtk::PACK_SHRINK);
  stateBlock->pack_start(*line, Gtk::PACK_SHRINK);
  auto* subtitle = chromeLabel(legSubtitle(status), {"body-small"});
  subtitle->set_name("leg-subtitle");
  subtitle->set_line_wrap(true);
  stateBlock->pack_start(*subtitle, Gtk::PACK_SHRINK);
  stateRow->pack_start(*stateBlock, Gtk::PACK_EXPAND_WIDGET);

  auto* toggle = Gtk::make_managed<Gtk::Switch>();
  toggle->set_name("leg-switch");
  // Set before the handler is connected, so placing the switch does not count as a gesture.
  toggle->set_active(status.open);
  toggle->set_valign(Gtk::ALIGN_CENTER);
  toggle->set_sensitive(connected);
  // status refers to data of the current rebuild, so the handler needs its own copy.
  const StoreLegStatus copy = status;
  // Returning true stops GTK's default handler from applying the new state, because the switch
  // should follow the leg and not the click. That is why the last argument is false: it connects
  // this handler ahead of the default one.
  toggle->signal_state_set().connect(
      [this, leg, copy, canAct](bool wanted) {
        if (rebuilding_ || !canAct) {
          return true;  // keeps the switch where the leg's state puts it
        }
        // The wanted position alone does not settle the choice; the leg's status when the card was
        // built goes in too.
        runChoice(leg, choiceForSwitch(copy, wanted));
        return true;
      },
      false);
  stateRow->pack_end(*toggle, Gtk::PACK_SHRINK);
  card->pack_start(*stateRow, Gtk::PACK_SHRINK);

  // The mode segments.
  auto* segments = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  segments->set_name("mode-segments");
  segments->set_homogeneous(true);
  segments->get_style_context()->add_class("pdv-segments");
  struct Segment {
    const char* name;
    const char* text;
    const char* iconName;
    bool selected;
    StoreStatusChoice choice;
  };
  // The two selected values are opposites, so exactly one segment is marked. For an automatic leg,
  // "Automático" is selected and "Manual" is the one that can be pressed, with a choice derived
  // from the leg's current status.
  const Segment both[] = {
      {"segment-auto", "Automático", "appointment-soon-symbolic", status.isAuto,
       StoreStatusChoice::automatic},
      {"segment-manual", "Manual", "input-touchpad-symbolic", !status.isAuto,
       manualSegmentChoice(status)},
  };
  for (const Segment& segment : both) {
    auto* button = iconTextButton(segment.iconName, segment.text, "pdv-segment");
    button->set_name(segment.name);
    if (segment.selected) {
      button->get_style_context()->add_class("selected");
    }
    // The selected segment is insensitive, so the mode already in force cannot be sent again.
    button->set_sensitive(canAct && !segment.selected);
    // The array ends with this call, so the handler captures the value and not the segment.
    const StoreStatusChoice choice = segment.choice;
    button->signal_clicked().connect([this, leg, choice] { runChoice(leg, choice); });
    segments->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  card->pack_start(*segments, Gtk::PACK_SHRINK);

  auto* today = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  today->pack_start(*icon("appointment-soon-symbolic", 14, {"pdv-muted-text"}), Gtk::PACK_SHRINK);
  auto* hours = chromeLabel(legTodayLabel(status), {"body-small", "pdv-muted-text"});
  hours->set_name("leg-today");
  today->pack_start(*hours, Gtk::PACK_SHRINK);
  card->pack_start(*today, Gtk::PACK_SHRINK);
  return card;
}

namespace {

// Takes the panel as an argument because it runs while the AppDialog base is being built, before
// panel_ is set.
AppDialogOptions storeStatusDialogOptions(StoreStatusPanel* panel) {
  panel->set_margin_start(16);
  panel->set_margin_end(16);
  panel->set_margin_top(16);
  panel->set_margin_bottom(16);
  AppDialogOptions options;
  options.title = "Status da loja";
  options.content = panel;
  options.maxWidth = 440;
  options.maxHeight = 680;
  return options;
}

}  // namespace

// The panel has to exist before the base class receives its options, so this constructor makes it
// and passes it to the private one, which uses the same pointer as dialog content and as panel_.
StoreStatusDialog::StoreStatusDialog(ProviderContainer& container)
    : StoreStatusDialog(Gtk::make_managed<StoreStatusPanel>(container)) {}

StoreStatusDialog::StoreStatusDialog(StoreStatusPanel* panel)
    : AppDialog(storeStatusDialogOptions(panel)), panel_(panel) {
  set_name("store-status-dialog");
}

// With no overlay host the task logs a warning and completes normally, so the caller cannot tell
// this from a dialog that was closed. Otherwise it stays suspended until the host's task ends, and
// the result is dropped.
Task<void> StoreStatusDialog::show(Gtk::Widget& context, ProviderContainer& container) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    createLogger("StoreStatusPanel")->warn("No overlay host to open the store status in");
    co_return;
  }
  auto* dialog = Gtk::make_managed<StoreStatusDialog>(container);
  Task<OverlayHost::Result> closing = host->showDialog(dialog, DialogOptions{});
  co_await std::move(closing);
}

}  // namespace pdv
