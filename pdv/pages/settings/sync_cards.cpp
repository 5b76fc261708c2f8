/*
 * Builds three cards of the settings page: the sync state with its switch and buttons, the removal
 * of local data, and the developer shortcuts. In each card watchState() copies provider values
 * into fields and returns a key for them, and build() draws the widgets from those fields. Clicks
 * start detached coroutines that can outlast the card, so they carry a guard and ask it before
 * they touch the card again after a wait. All three cards read the same pending count through
 * watchedPendingCount().
 */
#include "core/logging/logger.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/exit/close_app.h"
#include "pdv/pages/settings/settings_cards.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/equal_width_row.h"
#include "ui/widgets/primary_segmented_button.h"

namespace pdv {

namespace {

// The pending count, and whether it could not be read.
std::pair<std::int64_t, bool> watchedPendingCount(ProviderSubscriptionSet& watches) {
  // The watch itself may throw, and the value it gives may hold an error; both end as {0, true}. A
  // stream that has not delivered yet gives {0, false}, so waiting for the first count is not
  // shown as a failure.
  try {
    const AsyncValue<std::int64_t>& value = watches.watch(pendingSyncCountStreamProvider);
    if (value.hasError()) {
      return {0, true};
    }
    return {value.hasValue() ? value.value() : 0, false};
  } catch (const std::exception& error) {
    createLogger("SettingsPage")->debug("queue count unavailable: {}", error.what());
    return {0, true};
  }
}

// A banner tinted with `colour`: a dot or an icon, a bold title, a text.
Gtk::Box* statusBanner(const std::string& name, Argb colour, Gtk::Widget& leading,
                       const std::string& title, const std::string& text) {
  // The banner and everything in it are managed, so the container the caller packs it into ends up
  // owning them. `leading` is packed here and must not have a parent yet.
  auto* banner = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  banner->set_name(name);
  styleWidget(*banner, "background-color: " + argbToCss(colour, 10) + "; border: 1px solid " +
                           argbToCss(colour, 25) + "; border-radius: 8px; padding: 12px;");
  leading.set_valign(Gtk::ALIGN_CENTER);
  banner->pack_start(leading, false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* titleLabel = makeLabel(title, {"title-small"});
  styleWidget(*titleLabel, "font-weight: bold;");
  texts->pack_start(*titleLabel, false, false);
  texts->pack_start(*makeLabel(text, {"body-small"}), false, false);
  banner->pack_start(*texts, true, true);
  return banner;
}

// The radius is far larger than half of the 10 px side, so it is cut down to fit and the square
// box is drawn as a circle.
Gtk::Widget* dot(Argb colour) {
  auto* box = Gtk::make_managed<Gtk::Box>();
  box->set_size_request(10, 10);
  styleWidget(*box, "background-color: " + argbToCss(colour) + "; border-radius: 9999px;");
  return box;
}

}  // namespace

// ---- Sync ----

SyncCard::SyncCard(ProviderContainer& container) : SettingsCard(container, "SyncCard") {
  // Runs in this constructor's body, when the card's own fields exist; a virtual call made from
  // the base constructor would not reach the overrides of this class.
  refresh();
}

// Fills the fields that build() reads and joins them into the key. Online with 3 items waiting and
// no known activity gives "on|3|ok|". An unreadable queue gives "on|0|failed|" and an empty one
// "on|0|ok|", so the two stay apart although both counts are 0. Anything new that build() shows
// from a watched value belongs in the key too.
std::string SyncCard::watchState() {
  offline_ = watchOr(watches_, manualOfflineModeProvider, false);
  std::tie(pending_, pendingFailed_) = watchedPendingCount(watches_);
  lastActivity_ = watchValueOr(watches_, lastConnectionActivityProvider, std::optional<UtcTime>());
  std::string key = std::string(offline_ ? "off|" : "on|") + std::to_string(pending_) +
                    (pendingFailed_ ? "|failed|" : "|ok|");
  // The raw tick count makes two different activity times give two different keys; without any
  // activity the key simply ends after the last bar.
  if (lastActivity_) {
    key += std::to_string(lastActivity_->time_since_epoch().count());
  }
  return key;
}

// The callbacks hold the guard and the container's address, not the card, so the returned struct
// may be used after the card is gone: `mounted` then answers false. The container has to outlive
// it.
ManualSyncScreen SyncCard::screen() {
  AliveToken::Guard alive = alive_.guard();
  ProviderContainer* container = &container_;
  return ManualSyncScreen{
      .mounted = [alive] { return alive.alive(); },
      .showProgress = [container] { container->read(appRouterProvider)->go("/sync").detach(); },
  };
}

Task<void> SyncCard::toggleOffline(bool offline) {
  return runToggle(this, alive_.guard(), offline);
}

// Takes the card and its guard as parameters; the guard is copied into the coroutine's frame and
// therefore still answers when the card no longer exists.
Task<void> SyncCard::runToggle(SyncCard* self, AliveToken::Guard alive, bool offline) {
  ProviderContainer& container = self->container_;
  // Stays false when the switch throws, so an exception and a plain refusal both reach the check
  // below.
  bool done = false;
  try {
    Task<bool> switching = setManualOffline(container, offline);
    done = co_await std::move(switching);
  } catch (const std::exception& error) {
    createLogger("SettingsPage")->warn("sync switch failed: {}", error.what());
  }
  // The segments show the flag again when it did not change.
  if (!done && alive.alive()) {
    // The click has already moved the segments while offline_ kept its value, so the card has to
    // be drawn again from the flag. Without the guard this would call into a destroyed card if the
    // page was left during the switch.
    self->refresh(true);
  }
}

Task<void> SyncCard::sync() {
  return syncNow(container_, screen());
}

Task<void> SyncCard::forceResync() {
  return runForceResync(this, alive_.guard());
}

// Counts the unsent items first, because the question names them, and resyncs only after a yes.
// The guard is asked after both waits: `self` is the dialog's context after the first and supplies
// screen() after the second.
Task<void> SyncCard::runForceResync(SyncCard* self, AliveToken::Guard alive) {
  ProviderContainer& container = self->container_;
  Task<std::int64_t> counting = unsentQueueItems(container);
  const std::int64_t unsent = co_await std::move(counting);
  if (!alive.alive()) {
    co_return;
  }
  Task<std::optional<bool>> asking =
      AppDialog::confirm(*self, "Forçar Resync", forceResyncQuestion(unsent), "Continuar",
                         "Cancelar", nullptr, true, true);
  const std::optional<bool> answer = co_await std::move(asking);
  // An empty optional also differs from true, so a dialog closed without an answer counts as a no.
  if (answer != true || !alive.alive()) {
    co_return;
  }
  // The pdv:: prefix is needed: inside this class the plain name finds the member forceResync(),
  // which hides the free function.
  Task<bool> resyncing = pdv::forceResync(container, self->screen());
  co_await std::move(resyncing);
}

void SyncCard::build(Gtk::Box& column) {
  using Segments = std::array<PrimarySegment<bool>, 2>;
  auto* segments = Gtk::make_managed<PrimarySegmentedButton<bool>>(
      Segments{{{false, "network-wireless-symbolic"}, {true, "network-wireless-offline-symbolic"}}},
      offline_, [this](bool offline) {
        // Choosing the segment that already matches the flag does nothing. offline_ is read at the
        // moment of the click, not when the button was made.
        if (offline != offline_) {
          toggleOffline(offline).detach();
        }
      });
  segments->set_name("sync-offline-switch");
  // The indexes follow the order of the array above: 0 is the segment for false, 1 the one for
  // true. The segments carry icons only, so the tooltips supply the words.
  setIconTooltip(segments->segmentButton(0), "Online");
  setIconTooltip(segments->segmentButton(1), "Offline");
  column.pack_start(
      *settingsRow("emblem-synchronizing-symbolic", "Sincronização",
                   "Estado da conexão e da fila de sincronização com a nuvem.", segments),
      false, false);

  // Rounds the clock down to whole microseconds, so `now` is never ahead of the reading. The
  // subtitle is worked out from this one reading and stays as it is until the card is built again.
  const UtcTime now =
      std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());
  const std::string subtitle = syncConnectionSubtitle(!offline_, lastActivity_, pending_, now);
  // Both the colour and the title follow the manual offline flag alone; "Online" here means that
  // the operator has not switched the terminal off.
  const Argb colour = offline_ ? AppPalette::mutedText : AppPalette::success;
  auto* status =
      statusBanner("sync-status", colour, *dot(colour), offline_ ? "Offline" : "Online", subtitle);
  status->set_margin_top(16);
  column.pack_start(*status, false, false);

  // Without a banner nothing is packed, so no empty gap is left between the status and the
  // buttons.
  if (const auto banner = syncPendingBanner(pending_, pendingFailed_)) {
    auto* pending = statusBanner("sync-pending", AppPalette::warning,
                                 *makeIcon("dialog-warning-symbolic", 20, AppPalette::warning),
                                 banner->title, banner->text);
    pending->set_margin_top(8);
    column.pack_start(*pending, false, false);
  }

  // Side by side while both labels fit whole, else one under the other.
  auto* buttons = Gtk::make_managed<EqualWidthRow>(8);
  buttons->set_margin_top(16);
  auto* syncButton = makeButton("Sincronizar", "pdv-filled", "emblem-synchronizing-symbolic");
  syncButton->set_name("sync-now");
  syncButton->signal_clicked().connect([this] { sync().detach(); });
  auto* resync = makeButton("Forçar Resync", "pdv-filled", "view-refresh-symbolic");
  resync->set_name("sync-force-resync");
  // A background image is painted over the background colour, so one coming from the button's
  // style would hide the warning colour unless it is removed.
  styleWidget(*resync, "background-image: none; background-color: " +
                           argbToCss(AppPalette::warning) + "; color: #262626;");
  resync->signal_clicked().connect([this] { forceResync().detach(); });
  buttons->add(*syncButton);
  buttons->add(*resync);
  column.pack_start(*buttons, false, false);
}

// ---- Local data ----

LocalDataCard::LocalDataCard(ProviderContainer& container)
    : SettingsCard(container, "LocalDataCard") {
  refresh();
}

std::string LocalDataCard::watchState() {
  // The field follows the queue even though the key stays the same: when the count goes from 0 to
  // 4 the key is still "local-data", but the next click passes 4 to the question.
  pending_ = watchedPendingCount(watches_).first;
  // The count only goes into the question; the card looks the same.
  return "local-data";
}

void LocalDataCard::build(Gtk::Box& column) {
  column.pack_start(
      *settingsRow("user-trash-full-symbolic", "Dados locais",
                   "Desinstalar o aplicativo não apaga o cache, a fila de sincronização, as "
                   "preferências nem as credenciais guardadas neste computador.",
                   nullptr, nullptr, AppPalette::error),
      false, false);
  auto* wipe = makeButton("Remover dados e fechar", "pdv-outlined", "edit-delete-symbolic");
  wipe->set_name("local-data-wipe");
  wipe->set_halign(Gtk::ALIGN_END);
  wipe->set_margin_top(16);
  styleWidget(*wipe, "color: " + argbToCss(AppPalette::error) + "; border: 1px solid " +
                         argbToCss(AppPalette::error) + ";");
  ellipsizeButtonText(*wipe);
  wipe->signal_clicked().connect([this] { confirmAndWipe().detach(); });
  column.pack_start(*wipe, false, false);
}

// The count is passed by value, so the question keeps the number known at the click.
Task<void> LocalDataCard::confirmAndWipe() {
  return runWipe(this, alive_.guard(), pending_);
}

// Asks, wipes, reports what could not be removed and closes the application, in that order. Once
// the operator agrees, the wipe and the close go ahead even if the card has gone; that is why the
// container is taken from `self` at the start and used alone afterwards.
Task<void> LocalDataCard::runWipe(LocalDataCard* self, AliveToken::Guard alive,
                                  std::int64_t pending) {
  ProviderContainer& container = self->container_;
  // A note nobody could write yet goes with the close that follows the
  // wipe: the question names it, as the window's close does.
  std::size_t onlyInMemory = 0;
  // The provider yields a function, and the second pair of parentheses calls it. If either step
  // throws, the count stays 0 and the question is still asked.
  try {
    onlyInMemory = container.read(fiscalNotesOnlyInMemoryProvider)();
  } catch (const std::exception& e) {
    createLogger("LocalDataCard")->warn("Unsaved fiscal notes unknown before the wipe: {}", e.what());
  }
  // Nothing has been awaited yet, so `self` is still valid here without asking the guard. With 0
  // notes in memory the button reads "Remover e fechar", with 2 it reads "Remover mesmo assim".
  Task<std::optional<bool>> asking =
      AppDialog::confirm(*self, "Remover dados locais?", localDataConfirmMessage(pending, onlyInMemory),
                         onlyInMemory > 0 ? "Remover mesmo assim" : "Remover e fechar", "Cancelar",
                         makeIcon("dialog-warning-symbolic", 24, AppPalette::error), true, false);
  const std::optional<bool> answer = co_await std::move(asking);
  if (answer != true) {
    co_return;
  }
  Task<std::vector<AppDataWipeFailure>> wiping = wipeLocalData(container);
  std::vector<AppDataWipeFailure> failures = co_await std::move(wiping);
  // Logged before the dialog, so the failures are on record even when the dialog cannot be shown.
  for (const AppDataWipeFailure& failure : failures) {
    createLogger("LocalDataCard")->error("Not removed: {}", failure.toString());
  }
  // The dialog needs the card as its context, so it is skipped when the card is gone. Awaiting it
  // keeps the application open until the operator has closed the list.
  if (!failures.empty() && alive.alive()) {
    Task<void> showing = showFailures(*self, container, std::move(failures));
    co_await std::move(showing);
  }
  // The operator chose to erase what this terminal keeps: no warning about
  // what it still holds.
  Task<void> closing = closeApp(container, false, false);
  co_await std::move(closing);
}

// `context` serves only to find the overlay host, before the first wait. Without a host the
// coroutine ends at once and runWipe() carries on to the close. The list is taken by value, so it
// lives in this coroutine's frame.
Task<void> LocalDataCard::showFailures(Gtk::Widget& context, ProviderContainer& container,
                                       std::vector<AppDataWipeFailure> failures) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return;
  }
  auto* root = Gtk::make_managed<DialogRoot>(container);
  root->set_name("local-data-failures");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  content->get_style_context()->add_class("pdv-dialog-body");
  auto* intro = makeLabel("Remova manualmente:", {"body-medium"});
  intro->set_margin_bottom(4);
  content->pack_start(*intro, false, false);
  for (const AppDataWipeFailure& failure : failures) {
    auto* line = makeLabel("• " + failure.label, {"body-small"});
    // Selectable, so that the operator can copy what has to be removed by hand.
    line->set_selectable(true);
    content->pack_start(*line, false, false);
  }
  auto* actions = Gtk::make_managed<DialogButtonRow>();
  auto* close = makeButton("Fechar o aplicativo", "pdv-filled");
  close->set_name("local-data-failures-close");
  // The button and the frame's own close action both end in root->closeWith(), which lets the wait
  // at the end of this coroutine finish.
  close->signal_clicked().connect([root] { root->closeWith(); });
  actions->add(*close);
  auto* frame = Gtk::make_managed<AppDialog>(AppDialogOptions{
      .title = "Alguns dados não foram removidos",
      .content = content,
      .actions = actions,
      .icon = makeIcon("dialog-error-symbolic", 24, AppPalette::error),
      .maxWidth = 480,
      .maxHeight = 600,
      .asDialog = true,
      .onClose = [root] { root->closeWith(); },
  });
  root->setFrame(frame);
  DialogOptions options;
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showDialog(root, options);
  co_await std::move(shown);
}

// ---- Developer ----

DeveloperCard::DeveloperCard(ProviderContainer& container)
    : SettingsCard(container, "DeveloperCard") {
  refresh();
}

// The key is the count itself, since the queue tile's subtitle is the only text on this card that
// changes.
std::string DeveloperCard::watchState() {
  pending_ = watchedPendingCount(watches_).first;
  return std::to_string(pending_);
}

void DeveloperCard::build(Gtk::Box& column) {
  column.pack_start(*settingsRow("utilities-terminal-symbolic", "Desenvolvedor",
                                 "Ferramentas internas para depuração e suporte técnico."),
                    false, false);
  auto* tiles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  tiles->set_homogeneous(true);
  tiles->set_margin_top(16);
  // The char pointers refer to string literals, while the subtitle owns its text because the one
  // for the queue is made at run time.
  struct Tile {
    const char* name;
    const char* icon;
    std::string title;
    std::string subtitle;
    const char* route;
  };
  const Tile all[] = {
      {"developer-data", "drive-harddisk-symbolic", "Dados", "Ver dados em memória",
       "/settings/developer/database"},
      {"developer-queue", "emblem-synchronizing-symbolic", "Sync Queue",
       developerQueueSubtitle(pending_), "/settings/developer/sync-queue"},
      {"developer-logs", "document-open-recent-symbolic", "Logs", "Últimos 7 dias",
       "/settings/developer/logs"},
  };
  for (const Tile& tile : all) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(tile.name);
    button->set_relief(Gtk::RELIEF_NONE);
    styleWidget(*button,
                "border: 1px solid alpha(currentColor, 0.12); border-radius: 8px; "
                "padding: 16px; box-shadow: none;");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* square = Gtk::make_managed<Gtk::Box>();
    square->set_halign(Gtk::ALIGN_START);
    styleWidget(*square, "background-color: " + argbToCss(AppPalette::accent, 10) +
                             "; border-radius: 8px; padding: 8px;");
    square->pack_start(*makeIcon(tile.icon, 20, AppPalette::accent), false, false);
    content->pack_start(*square, false, false);
    // The tiles share the row in equal widths; their texts break between
    // words only.
    auto* title = makeLabel(tile.title, {"title-small"});
    title->set_line_wrap_mode(Pango::WRAP_WORD);
    styleWidget(*title, "font-weight: bold;");
    content->pack_start(*title, false, false);
    auto* subtitle = makeLabel(tile.subtitle, {"body-small"});
    subtitle->set_line_wrap_mode(Pango::WRAP_WORD);
    subtitle->set_name(std::string(tile.name) + "-subtitle");
    styleWidget(*subtitle, "color: " + argbToCss(AppPalette::mutedText) + ";");
    content->pack_start(*subtitle, false, false);
    button->add(*content);
    // The handler lives longer than the loop and the `all` array, so it captures its own copy of
    // the route and not the tile.
    const std::string route = tile.route;
    button->signal_clicked().connect(
        [this, route] { container_.read(appRouterProvider)->push(route).detach(); });
    tiles->pack_start(*button, true, true);
  }
  column.pack_start(*tiles, false, false);
}

}  // namespace pdv
