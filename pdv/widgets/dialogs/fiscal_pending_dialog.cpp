/*
 * Shows the fiscal records still waiting to be sent and keeps that list current while the dialog
 * is open. The constructor frames one lasting content box and listens to the health provider;
 * every change runs rebuild(), which empties the box and fills it again from a fresh read, so no
 * widget is updated in place. The card's two buttons lead to a retry of the sync queue, run as a
 * detached coroutine, and to a text report on the clipboard, both answering with a toast. Nothing
 * is handed back on closing, and the launcher override at the end lets other code open the dialog
 * through a provider.
 */
#include "pdv/widgets/dialogs/fiscal_pending_dialog.h"

#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_queue_service.h"
#include "core/theme/app_palette.h"
#include "core/utils/local_time_zone.h"
#include "pdv/display/date_time_display.h"
#include "pdv/fiscal/fiscal_pending_texts.h"
#include "pdv/shell/chrome_launchers.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

namespace {


// Hands back the label it was given, so a call can sit inside a pack_start argument.
Gtk::Label* coloured(Gtk::Label* label, Argb colour, bool bold = false) {
  styleWidget(*label, "color: " + argbToCss(colour) + ";" + (bold ? " font-weight: 600;" : ""));
  return label;
}

}  // namespace

// Without an overlay host the task ends at once and shows nothing. Otherwise it ends when the
// dialog closes, and the overlay's result is dropped.
Task<void> FiscalPendingDialog::show(Gtk::Widget& context, ProviderContainer& container) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return;
  }
  auto* dialog = Gtk::manage(new FiscalPendingDialog(container));
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  co_await std::move(shown);
}

FiscalPendingDialog::FiscalPendingDialog(ProviderContainer& container) : DialogRoot(container) {
  set_name("fiscal-pending-dialog");
  content_.get_style_context()->add_class("pdv-dialog-body");
  AppDialogOptions frame;
  frame.title = "Notas aguardando envio";
  // The frame gets the address of a member box, so rebuild() can swap the children while the frame
  // and its title stay put.
  frame.content = &content_;
  frame.maxWidth = 560;
  frame.maxHeight = 680;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
  // The callback ignores the value it is handed, because rebuild() reads the provider itself. It
  // captures this, so the subscription is kept as a member beside the box it refills. The first
  // fill is the explicit call below.
  watch_ = container_.listen(fiscalTransmissionHealthProvider,
                             [this](const FiscalTransmissionHealth&) { rebuild(); });
  rebuild();
}

// Rounds down to whole microseconds, so the result is never later than the clock's reading:
// 12.3456789 s becomes 12.345678 s.
UtcTime FiscalPendingDialog::now() const {
  return std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());
}

void FiscalPendingDialog::rebuild() {
  // get_children() returns a separate vector, so removing children does not disturb the loop.
  for (Gtk::Widget* child : content_.get_children()) {
    content_.remove(*child);
  }
  const FiscalTransmissionHealth health = container_.read(fiscalTransmissionHealthProvider);
  // One instant serves the whole pass, so the card, the deadline and the age on each tile agree
  // with each other. There is no timer here: the ages move on only when a change of health causes
  // another rebuild.
  const UtcTime at = now();
  const date::time_zone& zone = localTimeZone();

  // Status card.
  const FiscalPendingCard card = fiscalPendingCard(health, at);
  auto* cardBox = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  cardBox->set_name("fiscal-pending-card");
  styleWidget(*cardBox,
              "padding: 16px; border-radius: 8px; background-color: " + argbToCss(card.colour, 10) +
                  "; border: 1px solid " + argbToCss(card.colour, 30) + ";");
  auto* head = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  auto* icon = makeIcon(card.iconName, 28, card.colour);
  icon->set_valign(Gtk::ALIGN_START);
  head->pack_start(*icon, false, false);
  auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  auto* title = makeLabel(card.title, {"title-medium", "bold"});
  title->set_name("fiscal-pending-title");
  texts->pack_start(*title, false, false);
  texts->pack_start(*makeLabel(card.text, {"body-medium"}), false, false);
  head->pack_start(*texts, true, true);
  cardBox->pack_start(*head, false, false);
  // An empty optional means there is no deadline to tell, and then neither the line nor its top
  // margin takes up room.
  if (auto deadline = fiscalDeadlineLine(health, at)) {
    auto* line = makeLabel(deadline->text, {"body-small"});
    line->set_name("fiscal-pending-deadline");
    line->set_margin_top(16);
    coloured(line, deadline->red ? AppPalette::error : AppPalette::mutedText, deadline->bold);
    cardBox->pack_start(*line, false, false);
  }
  // With an empty backlog there is nothing to resend or report, so the card is left without
  // buttons.
  if (!health.items.empty()) {
    auto* buttons = Gtk::manage(new DialogButtonRow(Gtk::ALIGN_START));
    buttons->set_name("fiscal-pending-buttons");
    buttons->set_margin_top(16);
    auto* retryButton = makeButton("Tentar enviar agora", "pdv-filled", "go-up-symbolic");
    retryButton->signal_clicked().connect([this] { retryNow(); });
    buttons->add(*retryButton);
    auto* copyButton = makeButton("Copiar para o suporte", "pdv-outlined", "edit-copy-symbolic");
    copyButton->signal_clicked().connect([this] { copyReport(); });
    buttons->add(*copyButton);
    cardBox->pack_start(*buttons, false, false);
  }
  content_.pack_start(*cardBox, false, false);

  // The hint takes the place of the tiles: the loop below has nothing to walk in this case.
  if (health.items.empty()) {
    auto* hint = makeLabel(
        "Quando a SEFAZ não responde, o caixa emite a nota por conta própria e ela fica guardada "
        "aqui até ser transmitida. Esta tela mostra essa espera.",
        {"body-small"});
    hint->set_margin_top(16);
    coloured(hint, AppPalette::mutedText);
    content_.pack_start(*hint, false, false);
  }
  bool first = true;
  for (const FiscalPendingTransmission& item : health.items) {
    auto* tile = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
    tile->set_name("fiscal-pending-tile");
    // The first tile stands 16 px off the card and the later ones 8 px off each other, so three
    // tiles get 16, 8 and 8.
    tile->set_margin_top(first ? 16 : 8);
    first = false;
    styleWidget(*tile,
                "padding: 16px; border-radius: 8px; border: 1px solid alpha(currentColor, 0.12);");
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    row->pack_start(
        *makeIcon(item.kind == FiscalPendingKind::signedNote ? "emblem-documents-symbolic"
                                                             : "bookmark-new-symbolic",
                  18, fiscalTileColour(item, at)),
        false, false);
    row->pack_start(*makeLabel(item.label(), {"title-small", "bold"}), true, true);
    row->pack_start(
        *coloured(makeLabel(DateTimeDisplayExtensions::timeAgo(item.createdAt, at), {"body-small"}),
                  AppPalette::mutedText),
        false, false);
    tile->pack_start(*row, false, false);
    // The row above gives the age relative to the pass's instant; this one gives the same
    // createdAt as a time in the local zone.
    tile->pack_start(
        *coloured(makeLabel(fiscalPendingKindText(item.kind) + " · " +
                                DateTimeDisplayExtensions::localTime(item.createdAt, &zone),
                            {"body-small"}),
                  AppPalette::mutedText),
        false, false);
    // An empty text means there is no retry to mention, and the row is left out.
    if (const std::string retries = fiscalRetryText(item); !retries.empty()) {
      tile->pack_start(*coloured(makeLabel(retries, {"body-small"}), AppPalette::error), false, false);
    }
    if (!item.lastError.empty()) {
      auto* errorBox = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
      styleWidget(*errorBox, "padding: 8px; border-radius: 4px; background-color: " +
                                 argbToCss(AppPalette::error, 10) + ";");
      auto* error = makeLabel(item.lastError, {"body-small"});
      // Lets the operator select the message and copy it out of this one tile.
      error->set_selectable(true);
      errorBox->pack_start(*error, false, false);
      tile->pack_start(*errorBox, false, false);
    }
    content_.pack_start(*tile, false, false);
  }
  // GTK 3 widgets start hidden, so the new children need this after every rebuild, not just the
  // first.
  content_.show_all();
}

// The click handler returns straight away. The guard is taken here, while the dialog certainly
// exists, and travels with the coroutine.
void FiscalPendingDialog::retryNow() {
  retry(this, guard()).detach();
}

// Static, with the dialog passed as a pointer, because the dialog can be closed during the wait.
// Container and queue are fetched before the co_await, and the shared_ptr in the frame keeps the
// queue alive until it answers.
Task<void> FiscalPendingDialog::retry(FiscalPendingDialog* self, DialogGuard guard) {
  ProviderContainer& container = self->container_;
  std::shared_ptr<SyncQueueService> queue = container.read(syncQueueServiceProvider);
  bool connected = false;
  try {
    connected = co_await queue->retryResourceKeepingHistory();
  } catch (const std::exception&) {
    connected = false;
  }
  // After a close during the wait no toast is shown. While the dialog is open, the tiles are not
  // touched here either: they change through the health subscription.
  if (!guard.alive()) {
    co_return;
  }
  if (connected) {
    toastsOf(container).show("Reenviando…", ToastType::info);
  } else {
    toastsOf(container).warning("Sem conexão. As notas sobem sozinhas quando a internet voltar.");
  }
}

// Reads health and clock again instead of reusing what is on screen, so ages in the report can be
// later than those on the tiles.
void FiscalPendingDialog::copyReport() {
  const FiscalTransmissionHealth health = container_.read(fiscalTransmissionHealthProvider);
  copyToClipboard(fiscalPendingReport(health, now(), localTimeZone()));
  toastsOf(container_).success("Copiado");
}

Override fiscalPendingDialogLauncherOverride() {
  return overrideWith(fiscalPendingDialogLauncherProvider,
                      [](Ref& ref) -> FiscalPendingDialogLauncher {
                        // The launcher is called long after this builder has returned, so it
                        // captures the container's address and not ref. The container has to
                        // outlive the launcher.
                        ProviderContainer* container = &ref.container();
                        return [container](Gtk::Widget& context) {
                          FiscalPendingDialog::show(context, *container).detach();
                        };
                      });
}

}  // namespace pdv
