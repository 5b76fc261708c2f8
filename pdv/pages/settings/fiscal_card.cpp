/*
 * Shows the NFC-e settings as a card with a fixed header, a status banner and a set of tiles for
 * numbering, pending notes and emission mode. A provider change calls refresh(), which lets
 * watchState() copy the current values into members and reduce them to a key, and builds the tiles
 * again only if the key differs or the call is forced. User choices take the opposite way: they
 * are stored first, then the provider is invalidated, and the new value comes back through the
 * watch. No handler writes mode_ or numbering_ directly.
 */
#include "pdv/pages/settings/fiscal_card.h"

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/preferences_service.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/fiscal/fiscal_providers.h"
#include "pdv/pages/settings/fiscal_numbering_dialog.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/dialogs/fiscal_pending_dialog.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

Argb fiscalToneColour(FiscalTone tone) {
  switch (tone) {
    case FiscalTone::critical:
      return AppPalette::error;
    case FiscalTone::warning:
      return AppPalette::warning;
    // The neutral tone leaves the switch and shares the muted colour with any value not listed.
    case FiscalTone::neutral:
      break;
  }
  return AppPalette::mutedText;
}

Gtk::Widget* fiscalIconSquare(const std::string& iconName) {
  auto* square = Gtk::make_managed<Gtk::Box>();
  square->set_valign(Gtk::ALIGN_START);
  styleWidget(*square, "background-color: " + argbToCss(AppPalette::accent, 10) +
                           "; border-radius: 8px; padding: 8px;");
  square->pack_start(*makeIcon(iconName, 20, AppPalette::accent), false, false);
  return square;
}

}  // namespace

FiscalCard::FiscalCard(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("FiscalCard");
  // The column is placed in the card while still empty; the header, banner and tiles are packed
  // into it below.
  pack_start(*Gtk::make_managed<GlassCard>(column_, 16, 8), false, false);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  header->pack_start(*fiscalIconSquare("document-properties-symbolic"), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* title = makeLabel("Emissão de NFC-e", {"title-small"});
  styleWidget(*title, "font-weight: bold;");
  texts->pack_start(*title, false, false);
  auto* subtitle = makeLabel("Como o sistema deve se comportar ao finalizar um pedido.",
                             {"body-small"});
  styleWidget(*subtitle, "color: " + argbToCss(AppPalette::mutedText) + ";");
  texts->pack_start(*subtitle, false, false);
  header->pack_start(*texts, true, true);
  // The header action and the banner are owned by the card and stay for its whole life; refresh()
  // replaces only the children of tiles_.
  headerAction_ = std::make_unique<FiscalCliHeaderAction>(container_);
  headerAction_->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*headerAction_, false, false);
  column_.pack_start(*header, false, false);

  banner_ = std::make_unique<FiscalCliStatusBanner>(container_);
  banner_->set_margin_top(16);
  column_.pack_start(*banner_, false, false);
  column_.pack_start(tiles_, false, false);
  // Forced, so that the tiles are built the first time whatever the key turns out to be.
  refresh(true);
}

// Defaulted here because destroying the unique_ptr members needs the complete types of the header
// action and the banner, which this file has.
FiscalCard::~FiscalCard() = default;

// Reads and subscribes in one step, and updates the members even when refresh() then finds nothing
// to redraw. chooseMode() relies on that, as it compares against mode_.
std::string FiscalCard::watchState() {
  enabled_ = watchOr(watches_, fiscalEnabledProvider, false);
  numbering_ = watchValueOr(watches_, fiscalNumberingProvider,
                            std::optional<FiscalNumberingPreferences>{});
  mode_ = watchValueOr(watches_, fiscalEmissionModeProvider, FiscalEmissionMode::confirm);
  const FiscalTransmissionHealth health =
      watchOr(watches_, fiscalTransmissionHealthProvider, FiscalTransmissionHealth{});
  const UtcTime now =
      std::chrono::floor<std::chrono::microseconds>(container_.read(clockProvider)->nowUtc());
  pending_ = fiscalPendingTileText(static_cast<std::int64_t>(health.signedNotes().size()),
                                   health.isCritical(now), health.hasAlert(now));
  const FiscalNumberingTileText numbering = fiscalNumberingTileText(numbering_);
  // The tone is part of the key because the pending tile takes its colour from it: the same text
  // in a more urgent tone must still redraw.
  return std::string(enabled_ ? "1" : "0") + "|" + numbering.text + "|" + pending_.text + "|" +
         std::to_string(static_cast<int>(pending_.tone)) + "|" +
         std::string(fiscalEmissionModeName(mode_));
}

void FiscalCard::refresh(bool force) {
  std::string key = watchState();
  // Without this test every change in a watched provider would replace the tiles, along with the
  // focus and the radio being used. force is for the case where the widgets differ from an
  // unchanged state, as after a failed save.
  if (!force && shown_ == key) {
    return;
  }
  shown_ = std::move(key);
  // The card takes no space while the store issues no notes.
  set_visible(enabled_);
  // Keeps a show_all() on a parent from bringing the hidden card back. The tiles are still built
  // while it is hidden.
  set_no_show_all(!enabled_);
  for (Gtk::Widget* child : tiles_.get_children()) {
    tiles_.remove(*child);  // managed: removing it destroys it
  }
  buildTiles();
  tiles_.show_all();
}

// Builds a clickable row and leaves the click handler to the caller. The colour goes to both the
// icon and the second line, so a warning shows in both.
Gtk::Button* FiscalCard::tile(const std::string& name, const std::string& iconName, Argb colour,
                              const std::string& title, const std::string& text) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  row->pack_start(*makeIcon(iconName, 20, colour), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* titleLabel = makeLabel(title, {"title-small"});
  styleWidget(*titleLabel, "font-weight: bold;");
  texts->pack_start(*titleLabel, false, false);
  auto* textLabel = makeLabel(text, {"body-small"});
  styleWidget(*textLabel, "color: " + argbToCss(colour) + ";");
  texts->pack_start(*textLabel, false, false);
  row->pack_start(*texts, true, true);
  row->pack_start(*makeIcon("go-next-symbolic", 16, AppPalette::mutedText), false, false);
  button->add(*row);
  return button;
}

void FiscalCard::buildTiles() {
  const FiscalNumberingTileText numbering = fiscalNumberingTileText(numbering_);
  Gtk::Button* numberingTile =
      tile("fiscal-numbering-tile", numbering.missing ? "dialog-error-symbolic" : "zoom-original-symbolic",
           numbering.missing ? AppPalette::error : AppPalette::mutedText, "Numeração",
           numbering.text);
  numberingTile->set_margin_top(8);
  numberingTile->signal_clicked().connect([this] { openNumbering().detach(); });
  tiles_.pack_start(*numberingTile, false, false);

  Gtk::Button* pendingTile =
      tile("fiscal-pending-tile", pending_.waiting ? "go-up-symbolic" : "emblem-ok-symbolic",
           fiscalToneColour(pending_.tone), "Notas aguardando envio", pending_.text);
  pendingTile->signal_clicked().connect([this] { openPending(); });
  tiles_.pack_start(*pendingTile, false, false);

  tiles_.pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);

  // Each radio is constructed with the same group object and joins it, which makes the choices
  // exclude each other. The group is new on every rebuild, like the radios.
  Gtk::RadioButton::Group group;
  for (const FiscalModeOption& option : fiscalModeOptions()) {
    auto* radio = Gtk::make_managed<Gtk::RadioButton>(group);
    radio->set_name("fiscal-mode-" + std::string(fiscalEmissionModeName(option.mode)));
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*makeLabel(option.title, {"title-small"}), false, false);
    auto* description = makeLabel(option.description, {"body-small"});
    styleWidget(*description, "color: " + argbToCss(AppPalette::mutedText) + ";");
    texts->pack_start(*description, false, false);
    radio->add(*texts);
    radio->set_margin_top(8);
    // Set before the handler is connected, so marking the stored mode does not count as a choice
    // by the user.
    radio->set_active(option.mode == mode_);
    // The handler outlives the loop, so it captures a copy of the mode and not the option.
    const FiscalEmissionMode mode = option.mode;
    radio->signal_toggled().connect([this, radio, mode] {
      // One click toggles two radios, the one that goes off and the one that comes on. Only the
      // second may store its mode.
      if (radio->get_active()) {
        chooseMode(mode);
      }
    });
    tiles_.pack_start(*radio, false, false);
  }
}

Task<void> FiscalCard::openNumbering() {
  return runNumbering(this, alive_.guard());
}

// Static and guarded, because the card can be destroyed while the numbering dialog is open.
Task<void> FiscalCard::runNumbering(FiscalCard* self, AliveToken::Guard alive) {
  ProviderContainer& container = self->container_;
  std::shared_ptr<FiscalDocumentRepository> repository =
      container.read(fiscalDocumentRepositoryProvider);
  const bool saved = co_await FiscalNumberingDialog::show(*self, container, std::move(repository));
  // A dialog closed without saving changes nothing. After a save the invalidated provider delivers
  // the new numbering through the watch, which redraws the tile.
  if (saved && alive.alive()) {
    container.invalidate(fiscalNumberingProvider);
  }
}

// Nothing has to be refreshed when this dialog closes, since the pending tile follows the watched
// transmission health.
void FiscalCard::openPending() {
  FiscalPendingDialog::show(*this, container_).detach();
}

void FiscalCard::chooseMode(FiscalEmissionMode mode) {
  // Choosing the mode already in force writes nothing. This also ends the call when a radio is set
  // back to the stored mode.
  if (mode == mode_) {
    return;
  }
  try {
    container_.read(preferencesServiceProvider)
        ->saveFiscalEmissionModeRaw(fiscalEmissionModeName(mode));
  } catch (const std::exception& error) {
    createLogger("FiscalCard")->error("emission mode not stored: {}", error.what());
    toastsOf(container_).error("Não foi possível salvar a preferência.");
    // After a failed save the clicked radio is on while mode_ still holds the old mode, so the
    // tiles must be built again from mode_. The flag keeps several failures in a row down to one
    // queued rebuild.
    if (!rebuildQueued_) {
      // Never inside the handler of the radio that is about to be replaced.
      rebuildQueued_ = true;
      AliveToken::Guard alive = alive_.guard();
      Glib::signal_idle().connect_once([this, alive] {
        // The idle callback can run after the card is gone, so the guard is asked before any
        // member is touched.
        if (alive.alive()) {
          rebuildQueued_ = false;
          // Must be forced: nothing was stored, so the key is unchanged and a plain refresh()
          // would leave the wrong radio on.
          refresh(true);
        }
      });
    }
    return;
  }
  // mode_ is not set here; it changes when the watch reads the provider again, so it follows the
  // stored preference.
  container_.invalidate(fiscalEmissionModeProvider);
}

std::vector<std::string> FiscalCard::shownTexts() const {
  // The walk takes a non-const widget, hence the cast in a const method. Starting at column_
  // covers the header and the banner as well as the tiles.
  return shownLabelTexts(const_cast<Gtk::Box&>(column_));
}

// Searches by the names given with set_name(), such as "fiscal-pending-tile". A tile or radio
// found this way is valid only until refresh() next replaces the tiles, so the pointer should not
// be kept.
Gtk::Widget* FiscalCard::find(const std::string& name) const {
  return findWidget<Gtk::Widget>(const_cast<Gtk::Box&>(column_),
                                 [&name](Gtk::Widget& widget) { return widget.get_name() == name; });
}

}  // namespace pdv
