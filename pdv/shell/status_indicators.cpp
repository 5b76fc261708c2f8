/*
 * Turns provider values into the status buttons for the sync connection, fiscal alerts and store
 * opening. Each button builds its widgets once in its constructor and ends by calling refresh(),
 * which reads its inputs through watches_ and is called again when they change. Helper functions
 * such as connectionIndicatorLook() and fiscalAlertLook() choose texts and colours, and the code
 * here applies them. The fiscal and store buttons hide themselves when they have nothing to show,
 * while the sync button stays.
 */
#include "pdv/shell/status_indicators.h"

#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/chrome_launchers.h"
#include "pdv/shell/chrome_style.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/shell/status_sidebar.h"
#include "pdv/shell/store_status_dialog.h"
#include "pdv/store_status/store_status_view.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

void setUpIndicatorButton(Gtk::Button& button, const char* name) {
  button.set_name(name);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_can_focus(false);
  button.set_valign(Gtk::ALIGN_CENTER);
  button.get_style_context()->add_class("pdv-indicator");
}

}  // namespace

ConnectionIndicator::ConnectionIndicator(ConnectionIndicatorSize size)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6),
      size_(size),
      dot_(connectionIndicatorDotDiameter(size)) {
  set_name("connection-indicator");
  dot_.set_valign(Gtk::ALIGN_CENTER);
  label_.get_style_context()->add_class(connectionIndicatorLabelClass(size_));
  label_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(dot_, Gtk::PACK_SHRINK);
  pack_start(label_, Gtk::PACK_SHRINK);
  // Gives the label and dot a defined look until the owner passes real values.
  update(false, false, false);
}

void ConnectionIndicator::update(bool isConnected, bool isSyncing, bool isOfflineMode) {
  const ColoredText look = connectionIndicatorLook(isConnected, isSyncing, isOfflineMode);
  label_.set_text(look.text);
  setForegroundClass(label_, foregroundClass(look.color));
  // The colour is optional but the dot must be painted in something, so a look without one falls
  // back to the error colour.
  dot_.setColor(look.color.value_or(AppPalette::error));
  dot_.setSpinning(isSyncing);
}

// watches_ is the last member of the class, so it is destroyed first and its callback cannot reach
// indicator_ after that is gone.
SyncStatusIndicator::SyncStatusIndicator(ProviderContainer& container, ConnectionIndicatorSize size)
    : container_(container), indicator_(size), watches_(container, [this] { refresh(); }) {
  ensureChromeStyle(container_);
  setUpIndicatorButton(*this, "sync-status-indicator");
  add(indicator_);
  signal_clicked().connect([this] { showStatusSidebar(*this, container_).detach(); });
  refresh();
  show_all();
}

void SyncStatusIndicator::refresh() {
  const ConnectionStatus status =
      watchValueOr(watches_, connectionStateStreamProvider, ConnectionStatus{});
  const bool syncing = watchOr(watches_, isSyncingProvider, false);
  const bool offline = watchOr(watches_, isOfflineModeProvider, false);
  indicator_.update(status.isConnected(), syncing, offline);
  set_tooltip_text(syncIndicatorTooltip(status, offline));
}

FiscalAlertIndicator::FiscalAlertIndicator(ProviderContainer& container)
    : container_(container), watches_(container, [this] { refresh(); }) {
  ensureChromeStyle(container_);
  setUpIndicatorButton(*this, "fiscal-alert-indicator");
  // A show_all() on a parent would otherwise reveal the button with no alert to show; visibility
  // is left to refresh(). The flag also stops show_all() on the button itself, which is why row_
  // is shown on its own below.
  set_no_show_all(true);
  icon_.set_pixel_size(22);
  badge_.get_style_context()->add_class("pdv-count-badge");
  badge_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(badge_, Gtk::PACK_SHRINK);
  add(row_);
  row_.show_all();
  signal_clicked().connect([this] {
    // Looked up at the click rather than at construction; an empty launcher makes the click do
    // nothing.
    const auto launch = container_.read(fiscalPendingDialogLauncherProvider);
    if (launch) {
      launch(*this);
    }
  });
  refresh();
}

void FiscalAlertIndicator::refresh() {
  // The clock is read, not watched, so passing time alone does not call refresh(); the alert is
  // judged at the moment the health data changes.
  const UtcTime now =
      std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());
  const FiscalAlertLook look = fiscalAlertLook(
      watchOr(watches_, fiscalTransmissionHealthProvider, FiscalTransmissionHealth{}), now);
  set_visible(look.visible);
  // The old icon and count may stay in place, since they are hidden and get replaced before the
  // button is shown again.
  if (!look.visible) {
    return;
  }
  icon_.set_from_icon_name(look.iconName, Gtk::ICON_SIZE_BUTTON);
  icon_.set_pixel_size(22);
  setForegroundClass(icon_, foregroundClass(look.color));
  badge_.set_text(std::to_string(look.count));
  setForegroundClass(badge_, foregroundClass(look.color));
  // The previous tint is not remembered, so any class with this prefix is replaced; otherwise an
  // amber badge turning red would carry both tints.
  replaceClassWithPrefix(badge_, "tint-", tintClass(look.color));
  setIconTooltip(*this, look.tooltip);
  auto context = get_style_context();
  if (look.critical) {
    context->add_class("critical");
  } else {
    context->remove_class("critical");
  }
}

StoreStatusIndicator::StoreStatusIndicator(ProviderContainer& container)
    : container_(container), watches_(container, [this] { refresh(); }) {
  ensureChromeStyle(container_);
  setUpIndicatorButton(*this, "store-status-indicator");
  // As with the fiscal button, refresh() alone decides visibility, so a parent's show_all() must
  // not reveal an empty pill.
  set_no_show_all(true);
  dot_.set_valign(Gtk::ALIGN_CENTER);
  label_.get_style_context()->add_class("label-small");
  label_.set_valign(Gtk::ALIGN_CENTER);
  row_.pack_start(dot_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  add(row_);
  row_.show_all();
  signal_clicked().connect([this] { StoreStatusDialog::show(*this, container_).detach(); });
  refresh();
}

void StoreStatusIndicator::refresh() {
  const auto view = watchOr(watches_, storeStatusViewProvider, std::optional<StoreStatusView>{});
  set_visible(view.has_value());
  if (!view) {
    return;
  }
  const Argb color = storeToneColor(view->summary.tone);
  dot_.setColor(color);
  label_.set_text(view->summary.label);
  setForegroundClass(label_, foregroundClass(color));
  // A tone that is neither open nor mixed is styled as closed. The class goes on the button, so
  // the style sheet can colour the whole pill.
  const char* tone = view->summary.tone == StoreStatusTone::open    ? "tone-open"
                     : view->summary.tone == StoreStatusTone::mixed ? "tone-mixed"
                                                                    : "tone-closed";
  replaceClassWithPrefix(*this, "tone-", tone);
  set_tooltip_text(storeStatusIndicatorTooltip(*view));
}

}  // namespace pdv
