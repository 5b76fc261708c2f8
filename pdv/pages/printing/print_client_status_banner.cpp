/*
 * Shows the print client's state as a single strip with an icon or spinner, texts and, for some
 * states, a button. A change in a watched provider runs rebuild, which gathers the inputs, lets
 * printClientBannerStrip reduce them to a description and replaces the strip only if that
 * description differs. The button starts the installer, whose progress returns through the same
 * watches. On the first frame after it is first shown, the banner also invalidates three of the
 * providers so that they are evaluated anew.
 */
#include "pdv/pages/printing/print_client_status_banner.h"

#include "core/theme/app_palette.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/print_client_installer.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

struct BannerLook {
  Argb colour;
  const char* icon;  // none for the spinner
};

// The two running states leave the switch and share the spinner look. There is no default case, so
// a compiler that warns about unhandled enum values can point out a kind added later.
BannerLook bannerLook(PrintClientBannerKind kind) {
  switch (kind) {
    case PrintClientBannerKind::idle:
      return {AppPalette::accent, "folder-download-symbolic"};
    case PrintClientBannerKind::installed:
      return {AppPalette::success, "emblem-ok-symbolic"};
    case PrintClientBannerKind::update:
      return {AppPalette::warning, "software-update-available-symbolic"};
    case PrintClientBannerKind::error:
      return {AppPalette::error, "dialog-error-symbolic"};
    case PrintClientBannerKind::updating:
    case PrintClientBannerKind::progress:
      break;
  }
  return {AppPalette::accent, nullptr};
}

}  // namespace

PrintClientStatusBanner::PrintClientStatusBanner(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuild(); }) {
  get_style_context()->add_class("print-client-status-banner");
  signal_map().connect([this] { checkAgainAfterFirstFrame(); });
  rebuild();
}

// Reads through watches_ and not the container, because that is what makes a later change call
// rebuild. The last argument of each call is the fallback value.
PrintClientBannerInputs PrintClientStatusBanner::watchInputs() {
  PrintClientBannerInputs in;
  in.install = watchOr(watches_, printClientInstallerProvider, InstallState{InstallIdle{}});
  in.installed = watchValueOr(watches_, printClientInstalledProvider, false);
  in.update = watchValueOr(watches_, printClientUpdateProvider, std::optional<CheckUpdateResult>{});
  in.reportedVersion =
      watchValueOr(watches_, printClientVersionProvider, std::optional<std::string>{});
  in.autoUpdating = watchOr(watches_, printClientAutoUpdateProvider, false);
  return in;
}

void PrintClientStatusBanner::rebuild() {
  PrintClientBannerStrip next = printClientBannerStrip(watchInputs());
  // An equal strip is kept, so a spinner does not restart and a button is not replaced in
  // mid-click. The null test forces the first build even if the description equals a default
  // strip_.
  if (current_ != nullptr && next == strip_) {
    return;
  }
  strip_ = std::move(next);
  if (current_ != nullptr) {
    remove(*current_);  // managed: removing it destroys it
  }
  const BannerLook look = bannerLook(strip_.kind);
  Gtk::Widget* leading = nullptr;
  if (look.icon != nullptr) {
    leading = makeIcon(look.icon, 24, look.colour);
  } else {
    auto* spinner = Gtk::make_managed<InlineLoadingIcon>(20, look.colour);
    spinner->start();
    leading = spinner;
  }
  // The previous button went away with the old strip, so the pointer is cleared even when the new
  // one has no action.
  action_ = nullptr;
  if (strip_.action != PrintClientBannerAction::none) {
    action_ = makeButton(strip_.actionLabel, "pdv-filled");
    action_->set_valign(Gtk::ALIGN_CENTER);
    // Every action leads to the same install call; only the label differs.
    action_->signal_clicked().connect([this] { runInstall(); });
  }
  auto* strip =
      Gtk::make_managed<StatusStrip>(look.colour, *leading, strip_.title, strip_.text, action_);
  strip->get_style_context()->add_class("print-client-strip");
  pack_start(*strip, false, false);
  current_ = strip;
  show_all();
}

void PrintClientStatusBanner::checkAgainAfterFirstFrame() {
  // The map signal comes again whenever the banner is hidden and shown, but the check is wanted
  // only once.
  if (shownOnce_) {
    return;
  }
  shownOnce_ = true;
  add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // The banner may have been hidden again before the frame came, and then the providers are left
    // alone.
    if (get_mapped()) {
      container_.invalidate(printClientInstalledProvider);
      container_.invalidate(printClientUpdateProvider);
      container_.invalidate(printClientVersionProvider);
    }
    return false;
  });
}

void PrintClientStatusBanner::runInstall() {
  // The notifier lives in the container, so the install goes on when the
  // banner goes; a second click while it runs is ignored there.
  container_.read(printClientInstallerProvider.notifier()).install().detach();
}

}  // namespace pdv
