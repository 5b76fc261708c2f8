/*
 * Edits the series and the next number, stores them together, and can drop numbering records that
 * keep the next number from starting lower. show() reads the stored pair, opens the dialog on the
 * overlay and turns its closing value into a bool. Each edit runs recompute(), which parses both
 * fields, asks the repository for the highest number of the series and rebuilds the area below
 * them. Saving is synchronous and guarded by busy_; discarding is a coroutine guarded by
 * discarding_, which checks that the dialog is alive after its await.
 */
#include "pdv/pages/settings/fiscal_numbering_dialog.h"

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"
#include "core/data/cache_snapshot_service.h"
#include "core/sync/sync_orchestrator_providers.h"
#include "pdv/fiscal/fiscal_allocator.h"
#include "pdv/input/mask_edit.h"
#include "pdv/settings/fiscal_card_texts.h"
#include "pdv/widgets/forms/formatted_entry.h"
#include "ui/overlay/overlay_host.h"

namespace pdv {

namespace {

Gtk::Label* fiscalNumberingLine(const std::string& text, Argb colour) {
  Gtk::Label* label = makeLabel(text, {"body-small"});
  styleWidget(*label, "color: " + argbToCss(colour) + ";");
  return label;
}

// Empty when the repository finds no document in the way of restarting at `next` in this series;
// otherwise the number of that document, for the warning or the refusal text.
std::optional<std::int64_t> fiscalBlockingNumberOf(const FiscalDocumentRepository& repository,
                                             std::int64_t next, std::int64_t serie) {
  const FiscalDocumentRepository::Ptr blocking = repository.blockingRestart(next, serie);
  return blocking ? std::optional<std::int64_t>(blocking->nNf) : std::nullopt;
}

void toastNumberingNotSaved(ProviderContainer& container) {
  toastsOf(container).error("Não foi possível salvar a numeração.");
}

}  // namespace

Task<bool> FiscalNumberingDialog::show(Gtk::Widget& context, ProviderContainer& container,
                                       std::shared_ptr<FiscalDocumentRepository> repository) {
  std::optional<std::int64_t> serie;
  std::optional<std::int64_t> next;
  try {
    std::shared_ptr<PreferencesService> preferences = container.read(preferencesServiceProvider);
    // Read before the next number, so if only the latter throws, the series still fills its field.
    serie = preferences->getFiscalSerie();
    next = preferences->getFiscalNextNumber();
  } catch (const std::exception& error) {
    // Unreadable values are typed again.
    createLogger("FiscalCard")->warn("numbering preferences unreadable: {}", error.what());
  }
  OverlayHost* host = OverlayHost::of(context);
  // Without a host or a mapped context nothing can be shown, and the caller gets the same answer
  // as for a cancel.
  if (host == nullptr || !context.get_mapped()) {
    co_return false;
  }
  auto* dialog = Gtk::manage(new FiscalNumberingDialog(container, serie, next, std::move(repository)));
  // The task is kept instead of awaited at once, because the focus has to be given before this
  // coroutine suspends until the dialog closes.
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  dialog->serieField().grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  // Only a bool holding true counts as saved. An empty answer or another type gives false, and
  // testing the type first keeps any_cast from throwing.
  co_return answer && answer->type() == typeid(bool) && std::any_cast<bool>(*answer);
}

FiscalNumberingDialog::FiscalNumberingDialog(ProviderContainer& container,
                                             std::optional<std::int64_t> serie,
                                             std::optional<std::int64_t> next,
                                             std::shared_ptr<FiscalDocumentRepository> repository)
    : DialogRoot(container), repository_(std::move(repository)) {
  set_name("fiscal-numbering-dialog");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  content->get_style_context()->add_class("pdv-dialog-body");
  content->pack_start(
      *fiscalNumberingLine("Cada caixa emite na própria série. Dois caixas na mesma série acabam usando "
                     "o mesmo número.",
                     AppPalette::mutedText),
      false, false);

  serie_.set_name("fiscal-serie");
  next_.set_name("fiscal-next-number");
  serie_.set_placeholder_text("1");
  next_.set_placeholder_text("1");
  // A missing value leaves the field empty. The placeholder is only a hint and is not part of the
  // text that gets parsed.
  if (serie) {
    serie_.set_text(std::to_string(*serie));
  }
  if (next) {
    next_.set_text(std::to_string(*next));
  }
  content->pack_start(*field(serie_, serieError_, "Série", nullptr), false, false);
  content->pack_start(*field(next_, nextError_, "Próximo número",
                             "O último emitido nesta série, mais um. Confira no painel antes de "
                             "salvar."),
                      false, false);
  below_.set_name("fiscal-numbering-below");
  content->pack_start(below_, false, false);

  DialogActionButtons::Options buttons;
  buttons.confirmLabel = "Salvar";
  buttons.onConfirm = [this] { save(); };
  buttons.onCancel = [this] { closeWith(std::any(false)); };
  actions_ = Gtk::make_managed<DialogActionButtons>(buttons);

  AppDialogOptions frame;
  frame.title = "Numeração da NFC-e";
  frame.icon = makeIcon("accessories-calculator-symbolic", 24, AppPalette::accent);
  frame.content = content;
  frame.actions = actions_;
  frame.maxWidth = 460;
  frame.maxHeight = 600;
  setFrame(Gtk::make_managed<AppDialog>(std::move(frame)));
  // The stored texts were set before field() attached the formatter, so no edit callback ran for
  // them. This call draws the first note or floor.
  recompute();
}

Gtk::Box* FiscalNumberingDialog::field(Gtk::Entry& entry, Gtk::Label& error, const char* label,
                                       const char* explanation) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(*makeLabel(label, {"title-small"}), false, false);
  // Only a hint for input methods and on-screen keyboards; the formatter attached below does the
  // restricting.
  entry.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  entry.set_activates_default(false);
  box->pack_start(entry, false, false);
  if (explanation != nullptr) {
    Gtk::Label* text = fiscalNumberingLine(explanation, AppPalette::mutedText);
    text->set_lines(2);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    box->pack_start(*text, false, false);
  }
  error.set_xalign(0);
  error.set_line_wrap(true);
  error.get_style_context()->add_class("body-small");
  styleWidget(error, "color: " + argbToCss(AppPalette::error) + ";");
  // Keeps a show_all() further up from revealing the empty label; validate() switches its
  // visibility.
  error.set_no_show_all(true);
  box->pack_start(error, false, false);
  // Digits only: anything else typed or pasted is dropped.
  attachFormatter(
      entry,
      [](const TextEditingValue&, const TextEditingValue& typed) {
        // The caret is kept by counting digits: for "1a2" with the caret after the "a", the text
        // becomes "12" and the caret stands after the "1".
        return TextEditingValue::collapsed(mask_edit::digitsOf(typed.text),
                                           mask_edit::digitsBeforeCaret(typed));
      },
      [this] { recompute(); });
  return box;
}

void FiscalNumberingDialog::recompute() {
  for (Gtk::Widget* child : below_.get_children()) {
    below_.remove(*child);  // managed: removing it destroys it
  }
  // The button went with the widgets just removed. The floor is cleared too, so that floor() does
  // not report a value from earlier texts.
  discard_ = nullptr;
  floor_.reset();
  const auto serie = parseFiscalNumberField(serie_.get_text().raw());
  const auto next = parseFiscalNumberField(next_.get_text().raw());
  // With an unreadable field or no repository there is nothing to compare, and only the general
  // note appears. With a highest stored number of 120, typing 100 does not pass it and gives a
  // floor, while 121 passes it and gives none.
  if (serie && next && repository_) {
    floor_ = fiscalWinningFloor(*next, repository_->highestNumber(*serie));
  }
  if (!floor_) {
    below_.pack_start(*fiscalNumberingLine(kFiscalRepeatNote, AppPalette::warning), false, false);
    below_.show_all();
    return;
  }
  // A floor exists only if both fields parsed and the repository is there, so the dereferences
  // here hold.
  const FiscalFloorWarningText texts =
      fiscalFloorWarningText(*floor_, next_.get_text().raw(), fiscalBlockingNumberOf(*repository_, *next, *serie));
  Gtk::Label* warning = fiscalNumberingLine(texts.warning, AppPalette::error);
  warning->set_name("fiscal-floor-warning");
  below_.pack_start(*warning, false, false);
  discard_ = makeButton(texts.buttonLabel, "pdv-text", "view-refresh-symbolic");
  discard_->set_name("fiscal-discard-button");
  discard_->set_halign(Gtk::ALIGN_START);
  // A rebuilt button has to take over the busy state, since setBusy() reached only the button that
  // existed then.
  discard_->set_sensitive(!busy_);
  discard_->signal_clicked().connect([this] { discardAndRestart().detach(); });
  below_.pack_start(*discard_, false, false);
  below_.pack_start(*fiscalNumberingLine(texts.caption, AppPalette::mutedText), false, false);
  below_.show_all();
}

bool FiscalNumberingDialog::validate() {
  const auto check = [](Gtk::Entry& entry, Gtk::Label& error, std::int64_t min, std::int64_t max) {
    const auto message = validateFiscalNumberField(entry.get_text().raw(), min, max);
    error.set_text(message.value_or(""));
    error.set_visible(message.has_value());
    return !message.has_value();
  };
  // Both checks run before their results are combined. Joining the calls with && would stop at a
  // bad series and leave the other field's message out of date.
  const bool serieValid = check(serie_, serieError_, kFiscalSerieMin, kFiscalSerieMax);
  const bool nextValid = check(next_, nextError_, kFiscalNextMin, kFiscalNextMax);
  return serieValid && nextValid;
}

void FiscalNumberingDialog::setBusy(bool busy) {
  busy_ = busy;
  actions_->setLoading(busy);
  if (discard_ != nullptr) {
    discard_->set_sensitive(!busy);
  }
}

void FiscalNumberingDialog::save() {
  if (busy_ || !validate()) {
    return;
  }
  setBusy(true);
  // Dereferenced without a test because validate() has just accepted both texts; any text it
  // accepts must also be one that parseFiscalNumberField() can read.
  const std::int64_t serie = *parseFiscalNumberField(serie_.get_text().raw());
  const std::int64_t next = *parseFiscalNumberField(next_.get_text().raw());
  try {
    // One write: a failure leaves both numbers as they were, never a new
    // series with the old next number.
    container_.read(preferencesServiceProvider)->saveFiscalNumbering(serie, next);
  } catch (const std::exception& error) {
    createLogger("FiscalCard")->error("numbering not stored: {}", error.what());
    setBusy(false);
    toastNumberingNotSaved(container_);
    return;
  }
  // busy_ stays set on this path, so another press while the dialog goes away does not save twice.
  closeWith(std::any(true));
}

// Not a coroutine itself: it checks the conditions, then hands runDiscard() a guard and copies of
// the numbers, so later edits in the fields do not change the range being discarded.
Task<void> FiscalNumberingDialog::discardAndRestart() {
  const auto serie = parseFiscalNumberField(serie_.get_text().raw());
  const auto next = parseFiscalNumberField(next_.get_text().raw());
  if (!serie || !next || !repository_ || busy_ || discarding_) {
    return ready();
  }
  // Asked again at the press, since the repository may have changed after the warning was drawn.
  // One blocking document refuses the whole discard, before any record is removed.
  if (const auto blocking = fiscalBlockingNumberOf(*repository_, *next, *serie)) {
    toastsOf(container_).error(fiscalDiscardRefusedText(*blocking));
    return ready();
  }
  return runDiscard(this, guard(), *serie, *next);
}

Task<void> FiscalNumberingDialog::runDiscard(FiscalNumberingDialog* self, DialogGuard guard,
                                             std::int64_t serie, std::int64_t next) {
  ProviderContainer& container = self->container_;
  self->discarding_ = true;
  // Records leave the repository before the flush, so that the group is written without them.
  const std::vector<std::string> removed = self->repository_->discardUnissued(next, serie);
  createLogger("FiscalCard")
      ->info("{} numbering records of series {} from {} discarded", removed.size(), serie, next);
  std::shared_ptr<CacheSnapshotService> snapshots;
  try {
    snapshots = container.read(cacheSnapshotServiceProvider);
  } catch (const std::exception&) {
    snapshots.reset();  // nobody signed in: nothing to write
  }
  if (snapshots) {
    try {
      co_await snapshots->flushGroup(FiscalAllocator::kSnapshotGroup);
    } catch (const std::exception& error) {
      // The records are gone from memory; the next snapshot writes it.
      createLogger("FiscalCard")->warn("fiscal snapshot not written: {}", error.what());
    }
  }
  // The removal, the log line and the flush finish even if the dialog was closed meanwhile; from
  // here on `self` is used again.
  if (!guard.alive()) {
    co_return;
  }
  self->discarding_ = false;
  // With the records gone the highest number may be lower, so the warning is worked out anew from
  // the current texts.
  self->recompute();
  toastsOf(container).success(fiscalDiscardResultText(removed.size(), next));
}

}  // namespace pdv
