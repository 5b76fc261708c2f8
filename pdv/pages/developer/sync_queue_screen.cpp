/*
 * Shows the sync queue to developers in tabs by status, with a list beside or above a detail that
 * can retry, discard or resolve an item. SyncItemsTab::reload() starts a detached read, load()
 * drops stale answers, and showItems() refills the model, the summary and the detail. Actions go
 * the other way: the detail awaits SyncQueueActions, then calls the reload function its tab handed
 * it, which also reports whether that tab still exists. The screen draws badges, chips and banner
 * from watched values and reloads the shown tab when the queue changes. Coroutines can outlive
 * their widget, so they hold an AliveToken guard.
 */
#include "pdv/pages/developer/sync_queue_screen.h"

#include <spdlog/spdlog.h>

#include "base/error_text.h"
#include "core/logging/logger.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/resource_type.h"
#include "core/sync/sync_providers.h"
#include "pdv/developer/developer_screen_texts.h"
#include "pdv/developer/sync_queue_actions.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/flow_focus.h"
#include "ui/widgets/shown_on_demand.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_disposal.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> queueScreenLogger() {
  return createLogger("SyncQueueScreen");
}

// The instant that row ages are measured from. If the clock provider can't be read, the device
// clock stands in, so the list can still be drawn.
UtcTime queueScreenNow(ProviderContainer& container) {
  try {
    // floor() brings the clock's time down to whole microseconds: 1.2345678 s becomes 1.234567 s.
    return std::chrono::floor<std::chrono::microseconds>(container.read(clockProvider)->nowUtc());
  } catch (const std::exception&) {
    return deviceNowUtc();
  }
}

// Later: a child may be the button whose handler is running.
// The note dialog of "Marcar resolvido": true with the note, false or
// nothing otherwise.
Task<std::optional<std::string>> askQueueResolutionNote(Gtk::Widget& context) {
  // With no overlay host there is nowhere to show the dialog; the caller gets nothing, the same as
  // for a cancelled one.
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return std::nullopt;
  }
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  content->pack_start(
      *makeLabel("Isso indica que o problema foi resolvido manualmente (ex: dado inserido pelo "
                 "painel web).",
                 {"body-medium"}),
      false, false);
  content->pack_start(*makeLabel("Nota (opcional)", {"label-medium"}), false, false);
  auto* note = Gtk::make_managed<Gtk::Entry>();
  note->set_name("queue-resolve-note");
  note->set_placeholder_text("Ex: Pedido inserido manualmente");
  content->pack_start(*note, false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = makeButton("Cancelar", "pdv-text");
  cancel->set_name("queue-resolve-cancel");
  auto* ok = makeButton("Confirmar", "pdv-filled");
  ok->set_name("queue-resolve-confirm");
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*ok, false, false);
  AppDialogOptions frame;
  frame.title = "Marcar como resolvido";
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 400;
  frame.maxHeight = 350;
  auto* dialog = Gtk::make_managed<AppDialog>(std::move(frame));
  dialog->set_name("queue-resolve-dialog");
  // The note is read when the dialog closes, while the entry still exists.
  auto typed = std::make_shared<std::string>();
  // Both buttons close with a std::any holding a bool, which the any_cast below relies on: any
  // other type in there would throw std::bad_any_cast.
  cancel->signal_clicked().connect([host, dialog] { host->close(*dialog, std::any(false)); });
  ok->signal_clicked().connect([host, dialog, note, typed] {
    *typed = note->get_text();
    host->close(*dialog, std::any(true));
  });
  // The task is kept and awaited only after the focus is set, because what follows the co_await
  // runs once the dialog has closed.
  Task<OverlayHost::Result> shown = host->showDialog(dialog, {});
  note->grab_focus();
  OverlayHost::Result answer = co_await std::move(shown);
  // No answer at all and "Cancelar" are treated alike.
  if (!answer || !std::any_cast<bool>(*answer)) {
    co_return std::nullopt;
  }
  // An empty entry gives an empty string, not nullopt, so confirming without a note still counts
  // as a confirmation in runResolve().
  co_return *typed;
}

Gtk::Widget* queueStatusChipWidget(const SyncQueueItem& item) {
  const ColouredText chip = queueStatusChip(item);
  return developerPill(chip.text, chip.colour, nullptr, 11);
}

// Builds Pango markup: the resource name in bold, the age below it and, if there is an error, its
// first line in the error colour. Everything that comes from the item is escaped, since a stray
// "<" or "&" would make the markup invalid and the cell could not show it.
std::string queueRowText(const SyncQueueItem& item, UtcTime now) {
  std::string text = "<b>" + markupEscaped(ResourceType::displayNameFromKey(item.resource)) +
                     "</b>\n<small>" + markupEscaped(queueItemAge(item.createdAt.toUtc(), now)) +
                     "</small>";
  if (item.lastError && !item.lastError->empty()) {
    std::string line = *item.lastError;
    // Only the text before the first line break is kept, which holds a row to three lines at most.
    if (const auto cut = line.find('\n'); cut != std::string::npos) {
      line = line.substr(0, cut);
    }
    // Shortening comes before escaping, so an entity such as "&amp;" can't be cut in half. A size
    // of 80 stays whole; 81 becomes 77 plus "...", 80 again.
    if (line.size() > 80) {
      line = line.substr(0, 77) + "...";
    }
    text += "\n<small><span foreground=\"" + markupColour(AppPalette::error) + "\">" +
            markupEscaped(line) + "</span></small>";
  }
  return text;
}

std::string queueChipText(const SyncQueueItem& item) {
  const ColouredText chip = queueStatusChip(item);
  std::string text = "<span foreground=\"" + markupColour(chip.colour) + "\"><small>" +
                     markupEscaped(chip.text) + "</small></span>";
  // Pending items also show their attempts: a retryCount of 0 gives "0/5" in the muted colour, 2
  // gives "2/5" in the retrying colour. The 5 is fixed text here and isn't read from the item.
  if (item.status == SyncItemStatus::pending) {
    const Argb colour = item.retryCount >= 1 ? kQueueRetryingColour : AppPalette::mutedText;
    text += "  <span foreground=\"" + markupColour(colour) + "\"><small>" +
            std::to_string(item.retryCount) + "/5</small></span>";
  }
  return text;
}

}  // namespace

// ---- Detail ----

SyncItemDetailView::SyncItemDetailView(ProviderContainer& container, SyncQueueItem item,
                                       std::function<bool()> onChanged)
    : container_(container), item_(std::move(item)), onChanged_(std::move(onChanged)) {
  // The parameter item has been moved from by now, so the body reads item_. The view is built once
  // from that copy and has no update path here; a changed item gets a new view.
  set_name("queue-detail");
  frameDeveloperDetail(*this, column_);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* title = makeLabel(ResourceType::displayNameFromKey(item_.resource), {"title-large"});
  title->set_name("queue-detail-title");
  styleWidget(*title, "font-weight: bold;");
  header->pack_start(*title, true, true);
  header->pack_end(*queueStatusChipWidget(item_), false, false);
  column_.pack_start(*header, false, false);

  auto* actions = Gtk::make_managed<Gtk::FlowBox>();
  actions->set_selection_mode(Gtk::SELECTION_NONE);
  focusControlsOnly(*actions);
  actions->set_column_spacing(8);
  actions->set_row_spacing(8);
  actions->set_max_children_per_line(3);
  // Takes a member function pointer so that the buttons share one click handler. The button is
  // returned so a caller can style it further, as the discard ones do.
  auto addButton = [this, actions](const char* name, const std::string& label, const char* style,
                                   const char* icon, void (SyncItemDetailView::*run)()) {
    Gtk::Button* button = makeButton(label, style, icon);
    button->set_name(name);
    button->signal_clicked().connect([this, run] { (this->*run)(); });
    actions->add(*button);
    buttons_.push_back(button);
    return button;
  };
  // The status decides what can be done: failed items offer all three actions, pending ones only
  // discarding, resolved and discarded ones only a retry. A synced item gets a note in place of
  // buttons.
  switch (item_.status) {
    case SyncItemStatus::failed:
      addButton("queue-retry", "Tentar novamente", "pdv-filled", "view-refresh-symbolic",
                &SyncItemDetailView::retry);
      addButton("queue-resolve", "Marcar resolvido", "pdv-outlined", "object-select-symbolic",
                &SyncItemDetailView::resolve);
      styleWidget(*addButton("queue-discard", "Descartar", "pdv-text", "user-trash-symbolic",
                             &SyncItemDetailView::discard),
                  "color: " + argbToCss(AppPalette::error) + ";");
      break;
    case SyncItemStatus::pending:
      styleWidget(*addButton("queue-discard", "Descartar", "pdv-text", "user-trash-symbolic",
                             &SyncItemDetailView::discard),
                  "color: " + argbToCss(AppPalette::error) + ";");
      break;
    case SyncItemStatus::synced: {
      constexpr Argb green = 0xFF10B981;
      auto* note = developerPill("Item sincronizado com sucesso", green,
                                 makeIcon("object-select-symbolic", 16, green), 12);
      note->set_name("queue-synced-note");
      actions->add(*note);
      break;
    }
    case SyncItemStatus::resolved:
    case SyncItemStatus::discarded:
      addButton("queue-retry", "Tentar novamente", "pdv-outlined", "view-refresh-symbolic",
                &SyncItemDetailView::retry);
      break;
  }
  column_.pack_start(*actions, false, false);

  auto* rows = Gtk::make_managed<Gtk::Grid>();
  rows->set_row_spacing(6);
  rows->set_column_spacing(8);
  // Label and value are attached at the same line number, which keeps each pair on one grid row.
  int line = 0;
  for (const auto& [label, value] : queueDetailRows(item_)) {
    auto* name = makeLabel(label, {"body-small"});
    name->set_size_request(120, -1);
    name->set_line_wrap(false);
    styleWidget(*name, "color: " + argbToCss(AppPalette::mutedText) + ";");
    auto* text = makeLabel(value, {"body-small"});
    // Selectable, so that single values such as an id can be copied by hand; only the error and
    // the payload have copy buttons.
    text->set_selectable(true);
    text->set_name("queue-row-" + label);
    rows->attach(*name, 0, line, 1, 1);
    rows->attach(*text, 1, line, 1, 1);
    ++line;
  }
  column_.pack_start(*rows, false, false);

  if (item_.lastError && !item_.lastError->empty()) {
    auto* errorHeader = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* heading = makeLabel("Erro", {"title-small"});
    styleWidget(*heading, "font-weight: bold; color: " + argbToCss(AppPalette::error) + ";");
    errorHeader->pack_start(*heading, false, false);
    auto* copy = Gtk::make_managed<Gtk::Button>();
    copy->set_name("queue-copy-error");
    copy->set_relief(Gtk::RELIEF_NONE);
    setIconTooltip(*copy, "Copiar erro");
    copy->add(*makeIcon("edit-copy-symbolic", 16, AppPalette::error));
    // The handler keeps its own copy of the text, because this local is gone by the time the
    // button is clicked.
    const std::string error = *item_.lastError;
    copy->signal_clicked().connect([this, error] {
      copyToClipboard(error);
      toastsOf(container_).success("Erro copiado!");
    });
    errorHeader->pack_start(*copy, false, false);
    column_.pack_start(*errorHeader, false, false);
    column_.pack_start(*developerTextBox(error, 12, AppPalette::error, AppPalette::error), false,
                       false);
  }

  auto* dataHeader = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* dataTitle = makeLabel("Dados", {"title-small"});
  styleWidget(*dataTitle, "font-weight: bold;");
  dataHeader->pack_start(*dataTitle, false, false);
  auto* copyJson = Gtk::make_managed<Gtk::Button>();
  copyJson->set_name("queue-copy-json");
  copyJson->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*copyJson, "Copiar JSON");
  copyJson->add(*makeIcon("edit-copy-symbolic", 16));
  // Formatted once and used for both the button and the box below, so what is copied is exactly
  // what is shown.
  const std::string payload = queuePayloadText(item_.data);
  copyJson->signal_clicked().connect([this, payload] {
    copyToClipboard(payload);
    toastsOf(container_).success("JSON copiado!");
  });
  dataHeader->pack_start(*copyJson, false, false);
  column_.pack_start(*dataHeader, false, false);
  column_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  auto* payloadBox = developerTextBox(payload, 12);
  payloadBox->set_name("queue-payload");
  column_.pack_start(*payloadBox, false, false);
  show_all();
}

// Starts the coroutine and lets it run on its own; the click handler returns without waiting.
// discard() and resolve() work the same way.
void SyncItemDetailView::retry() {
  runRetry(this, alive_.guard()).detach();
}

void SyncItemDetailView::discard() {
  runDiscard(this, alive_.guard()).detach();
}

void SyncItemDetailView::resolve() {
  runResolve(this, alive_.guard()).detach();
}

Task<void> SyncItemDetailView::runRetry(SyncItemDetailView* self, AliveToken::Guard guard) {
  // Both are taken before the first co_await. The reload that follows a retry can remove this
  // view, and self must not be read after that; the container is only referenced by the view, not
  // owned by it.
  ProviderContainer& container = self->container_;
  std::function<bool()> onChanged = self->onChanged_;
  try {
    Task<void> retried = SyncQueueActions::retry(container, self->item_);
    co_await std::move(retried);
  } catch (...) {
    queueScreenLogger()->warn("Retry of a queue item failed: {}",
                              errorText(std::current_exception()));
    co_return;
  }
  // The tab reloads even when this detail went away with the retried item;
  // the toast only while the screen is there.
  (void)guard;
  // onChanged is the tab's reloadAction(): calling it starts the reload, and false means the tab
  // is gone. The test for an empty function comes first because calling an empty std::function
  // throws.
  if (onChanged && onChanged()) {
    toastsOf(container).success("Item marcado para nova tentativa");
  }
}

// Asks first, then discards, then reloads the tab. A refusal, a closed dialog, an unfinished
// action or an exception each end it without a reload and without a toast.
Task<void> SyncItemDetailView::runDiscard(SyncItemDetailView* self, AliveToken::Guard guard) {
  Task<std::optional<bool>> asked = AppDialog::confirm(
      *self, "Descartar item",
      "Tem certeza que deseja descartar este item? Ele não será sincronizado com o servidor.",
      "Descartar", "Cancelar", nullptr, true);
  const std::optional<bool> answer = co_await std::move(asked);
  // Comparing the optional with true covers both "no" and no answer. The guard is tested before
  // self is used again, since the view may have been destroyed while the dialog was open.
  if (answer != true || !guard.alive()) {
    co_return;
  }
  ProviderContainer& container = self->container_;
  std::function<bool()> onChanged = self->onChanged_;
  try {
    Task<bool> done = SyncQueueActions::discard(WidgetContext::of(*self), container, self->item_);
    const bool finished = co_await std::move(done);
    // False is not an error: the action reports that it did not go through, so nothing is logged
    // and the list stays as it is.
    if (!finished) {
      co_return;
    }
  } catch (...) {
    queueScreenLogger()->warn("Discarding a queue item failed: {}",
                              errorText(std::current_exception()));
    co_return;
  }
  if (onChanged && onChanged()) {
    toastsOf(container).success("Item descartado");
  }
}

// Same course as runDiscard(), with the note dialog in place of the confirmation.
Task<void> SyncItemDetailView::runResolve(SyncItemDetailView* self, AliveToken::Guard guard) {
  Task<std::optional<std::string>> asked = askQueueResolutionNote(*self);
  std::optional<std::string> note = co_await std::move(asked);
  // Tests whether there is a note object, not whether it has text: an empty note goes on to the
  // resolve action.
  if (!note || !guard.alive()) {
    co_return;
  }
  ProviderContainer& container = self->container_;
  std::function<bool()> onChanged = self->onChanged_;
  try {
    Task<bool> done = SyncQueueActions::resolve(WidgetContext::of(*self), container, self->item_,
                                                std::move(*note));
    // The view may disappear during this wait, which is why container and onChanged were copied
    // out above and self isn't used below.
    const bool finished = co_await std::move(done);
    if (!finished) {
      co_return;
    }
  } catch (...) {
    queueScreenLogger()->warn("Resolving a queue item failed: {}",
                              errorText(std::current_exception()));
    co_return;
  }
  if (onChanged && onChanged()) {
    toastsOf(container).success("Item marcado como resolvido");
  }
}

// ---- Tab ----

SyncItemsTab::SyncItemsTab(ProviderContainer& container, SyncItemStatus status)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      status_(status),
      flow_(
          stack_, content_, left_, right_, page_,
          {"Selecione um item para ver detalhes", "queue-detail-hint"},
          [this] { return selectedDetail(); },
          [this] {
            // Picks the stack page: "loading" until the first successful read, then "empty" or
            // "content" by the number of items. Without loaded_, a tab still waiting for its data
            // would claim to be empty.
            stack_.set_visible_child(!loaded_ ? "loading" : items_.empty() ? "empty" : "content");
          }) {
  set_name(std::string("queue-tab-") + std::string(status.name()));
  model_ = Gtk::ListStore::create(columns_);
  setUpDeveloperList(listScroll_, list_, "queue-list", model_,
                     [this](std::size_t index) { tapRow(index); });
  // Rows differ in height, two lines without an error and three with one, and GTK's fixed height
  // mode expects equal rows.
  list_.set_fixed_height_mode(false);
  {
    auto* icon = Gtk::make_managed<Gtk::CellRendererPixbuf>();
    icon->property_stock_size() = static_cast<guint>(Gtk::ICON_SIZE_LARGE_TOOLBAR);
    icon->set_padding(12, 8);
    auto* column = Gtk::make_managed<Gtk::TreeViewColumn>();
    column->pack_start(*icon, false);
    column->add_attribute(icon->property_icon_name(), columns_.icon);
    list_.append_column(*column);
    auto* text = Gtk::make_managed<Gtk::CellRendererText>();
    text->property_ellipsize() = Pango::ELLIPSIZE_END;
    text->set_padding(4, 8);
    auto* textColumn = Gtk::make_managed<Gtk::TreeViewColumn>();
    textColumn->pack_start(*text, true);
    // Bound to the markup property, so columns_.text must hold valid Pango markup; queueRowText()
    // escapes for that reason. The chip column is bound the same way.
    textColumn->add_attribute(text->property_markup(), columns_.text);
    // The text column takes the spare width and ellipsizes when there is too little, which leaves
    // icon and chip at their natural size.
    textColumn->set_expand(true);
    list_.append_column(*textColumn);
    auto* chip = Gtk::make_managed<Gtk::CellRendererText>();
    chip->set_padding(12, 8);
    auto* chipColumn = Gtk::make_managed<Gtk::TreeViewColumn>();
    chipColumn->pack_start(*chip, false);
    chipColumn->add_attribute(chip->property_markup(), columns_.chip);
    list_.append_column(*chipColumn);
  }

  summaryTitle_.set_name("queue-summary");
  summaryTitle_.set_xalign(0);
  styleWidget(summaryTitle_, "font-weight: bold;");
  summaryRow_.pack_start(summaryTitle_, true, true);
  summary_.set_margin_top(12);
  summary_.set_margin_bottom(12);
  summary_.set_margin_start(16);
  summary_.set_margin_end(16);
  summary_.pack_start(summaryRow_, false, false);
  chips_.set_selection_mode(Gtk::SELECTION_NONE);
  chips_.set_column_spacing(6);
  chips_.set_row_spacing(6);
  chips_.set_name("queue-chips");
  summary_.pack_start(chips_, false, false);
  left_.pack_start(summary_, false, false);
  left_.pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  left_.pack_start(listScroll_, true, true);
  left_.set_hexpand(true);

  const ColouredText empty = queueEmptyView(status_);
  auto* emptyView = Gtk::make_managed<EmptyState>(queueEmptyIconName(status_), empty.text);
  emptyView->set_name("queue-empty");
  fillDeveloperBody(stack_, *emptyView, content_, "content", right_, page_);
  pack_start(stack_, true, true);
  flow_.relayout();
  show_all();
  // Comes after show_all() because a GtkStack doesn't switch to a child that is not visible.
  stack_.set_visible_child("loading");
  // Last, because the answer is written into the model, the summary and the stack set up above.
  reload();
}

SyncItemsTab::~SyncItemsTab() = default;

// The function given to detail views. It carries a guard of the tab, so a view or a running action
// may call it after the tab has gone: it then does nothing and returns false, which also
// suppresses the success toast.
std::function<bool()> SyncItemsTab::reloadAction() {
  return [this, guard = alive_.guard()] {
    if (!guard.alive()) {
      return false;
    }
    reload();
    return true;
  };
}

void SyncItemsTab::reload() {
  // Every reload gets a new number, and load() compares it with the latest one. With reloads 5 and
  // 6 under way, the answer to 5 is dropped even if it arrives last, so older data can't replace
  // newer.
  load(this, alive_.guard(), ++generation_).detach();
}

// Static, with self passed in, so that the guard can be asked before the tab is touched. A failed
// read leaves the items and the model as they were.
Task<void> SyncItemsTab::load(SyncItemsTab* self, AliveToken::Guard guard,
                              std::uint64_t generation) {
  std::vector<SyncQueueItem> items;
  try {
    // This shared_ptr lives in the coroutine's frame and so keeps the service alive while its
    // answer is awaited.
    std::shared_ptr<SyncQueueService> queue = self->container_.read(syncQueueServiceProvider);
    // The lambda only picks the call and returns its task. It isn't a coroutine itself, so
    // capturing by reference is fine although the lambda is gone before the task is awaited.
    Task<std::vector<SyncQueueItem>> read = [&]() -> Task<std::vector<SyncQueueItem>> {
      switch (self->status_) {
        case SyncItemStatus::pending:
          return queue->getPendingItems();
        case SyncItemStatus::synced:
          return queue->getSyncedItems();
        case SyncItemStatus::failed:
          return queue->getFailedItems();
        case SyncItemStatus::resolved:
        case SyncItemStatus::discarded:
          // By status, so the list matches the tab's count.
          return queue->getItemsByStatus(self->status_);
      }
      // Reached only for a status outside the cases above; it yields an empty list.
      return ready(std::vector<SyncQueueItem>{});
    }();
    items = co_await std::move(read);
  } catch (...) {
    if (guard.alive()) {
      queueScreenLogger()->debug("Queue list unavailable: {}", errorText(std::current_exception()));
    }
    co_return;
  }
  // The guard has to be tested first: with the tab destroyed, reading self->generation_ would
  // access freed memory.
  if (!guard.alive() || generation != self->generation_) {
    co_return;
  }
  self->showItems(std::move(items));
}

// Takes over a fresh list and redraws everything that depends on it. Rows are appended in the
// order of items_, so a row's index is also its index in items_; tapRow() and selectedDetail()
// depend on that.
void SyncItemsTab::showItems(std::vector<SyncQueueItem> items) {
  items_ = std::move(items);
  loaded_ = true;
  ++loadCount_;
  if (selected_) {
    // The id is copied before the reset, which destroys the item holding it. The selection is then
    // replaced by the new item with that id, so the detail shows current data, or stays empty if
    // the item has left this status.
    const std::string id = selected_->id;
    selected_.reset();
    for (const SyncQueueItem& item : items_) {
      if (item.id == id) {
        selected_ = item;
        break;
      }
    }
  }
  // Read once, so that all ages in the list are measured from the same instant.
  const UtcTime now = queueScreenNow(container_);
  model_->clear();
  for (const SyncQueueItem& item : items_) {
    Gtk::TreeModel::Row row = *model_->append();
    row[columns_.icon] = queueItemIconName(item.resource);
    row[columns_.text] = queueRowText(item, now);
    row[columns_.chip] = queueChipText(item);
  }
  fillSummary();
  // While a detail page is open on a narrow screen it stays in front; the list behind it is
  // updated all the same.
  if (!flow_.pageOpen()) {
    stack_.set_visible_child(items_.empty() ? "empty" : "content");
  }
  // After the model is filled, since selectedDetail() marks the selected row by its index there.
  flow_.showDetail();
}

// Rebuilds the parts of the summary that depend on the items. The pill and the cleanup button may
// each be absent, so their pointers are set back to null after discarding; otherwise the next call
// would discard the same widget twice.
void SyncItemsTab::fillSummary() {
  summaryTitle_.set_text(queueSummaryTitle(items_.size(), status_));
  if (pill_ != nullptr) {
    discardWidgetLater(pill_);
    pill_ = nullptr;
  }
  if (cleanup_ != nullptr) {
    discardWidgetLater(cleanup_);
    cleanup_ = nullptr;
  }
  if (const auto pill = queueRetryingPill(items_, status_)) {
    pill_ = developerPill(*pill, kQueueRetryingColour,
                          makeIcon("view-refresh-symbolic", 14, kQueueRetryingColour), 11);
    pill_->set_name("queue-retrying");
    // Packed from the end, so the first one added sits at the far right. The cleanup button, if
    // there is one, goes to its left.
    summaryRow_.pack_end(*pill_, false, false);
  }
  if (status_ == SyncItemStatus::synced && !items_.empty()) {
    cleanup_ = makeButton("Limpar antigos", "pdv-text", "edit-clear-all-symbolic");
    cleanup_->set_name("queue-cleanup");
    cleanup_->signal_clicked().connect([this] { cleanup(); });
    summaryRow_.pack_end(*cleanup_, false, false);
  }
  discardDeveloperChildren(chips_);
  for (const std::string& chip : queueResourceChips(items_)) {
    auto* label = makeLabel(chip, {"label-small"});
    label->set_line_wrap(false);
    styleWidget(*label,
                "border: 1px solid alpha(currentColor, 0.2); border-radius: 6px; "
                "padding: 2px 8px;");
    chips_.add(*label);
  }
  chips_.set_visible(!items_.empty());
  summaryRow_.show_all();
  chips_.show_all();
}

void SyncItemsTab::tapRow(std::size_t index) {
  // An index past the end is ignored; it can't be used on items_.
  if (index >= items_.size()) {
    return;
  }
  // Wide: the selection is remembered, so later reloads refresh the detail by id. The narrow path
  // below leaves selected_ alone.
  if (flow_.wide()) {
    selected_ = items_[index];
    flow_.showDetail();
    return;
  }
  // Narrow: a page of its own that keeps the item it was opened with.
  const SyncQueueItem item = items_[index];
  auto* title =
      makeLabel(ResourceType::displayNameFromKey(item.resource) + " #" + item.id, {"title-medium"});
  title->set_name("queue-page-title");
  // The page gets the same reload function as the side detail, so an action taken there also
  // refreshes the list behind it.
  flow_.openPage("queue-page-back", *title,
                 *Gtk::manage(new SyncItemDetailView(container_, item, reloadAction())));
}

void SyncItemsTab::closeDetailPage() {
  flow_.closePage();
}

void SyncItemsTab::setWide(bool wide) {
  flow_.setWide(wide);
}

// Makes the widget for the detail side and, on the way, brings the list's selection into line with
// selected_. Null means nothing is selected. The widget is managed, so the container it is put
// into owns it.
Gtk::Widget* SyncItemsTab::selectedDetail() {
  if (!selected_) {
    list_.get_selection()->unselect_all();
    return nullptr;
  }
  // The row of the selected item stands out.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].id == selected_->id) {
      // A path made of a single number addresses a top-level row: index 3 gives "3", the fourth
      // row.
      list_.get_selection()->select(Gtk::TreeModel::Path(std::to_string(i)));
    }
  }
  return Gtk::manage(new SyncItemDetailView(container_, *selected_, reloadAction()));
}

void SyncItemsTab::cleanup() {
  runCleanup(this, alive_.guard()).detach();
}

// Asks, then removes old synced items and reports how many. It doesn't reload the list itself; the
// screen does that for its shown tab when the queue or its health changes.
Task<void> SyncItemsTab::runCleanup(SyncItemsTab* self, AliveToken::Guard guard) {
  Task<std::optional<bool>> asked = AppDialog::confirm(
      *self, "Limpar itens sincronizados",
      "Isso vai remover itens sincronizados com mais de 7 dias. Os itens mais recentes serão "
      "mantidos.",
      "Limpar");
  const std::optional<bool> answer = co_await std::move(asked);
  if (answer != true || !guard.alive()) {
    co_return;
  }
  // Taken while the tab is known to exist; the toast after the next wait uses this and not self.
  ProviderContainer& container = self->container_;
  std::optional<std::int64_t> removed;
  try {
    Task<std::optional<std::int64_t>> done =
        SyncQueueActions::cleanup(WidgetContext::of(*self), container);
    removed = co_await std::move(done);
  } catch (...) {
    queueScreenLogger()->warn("Cleaning up the queue failed: {}",
                              errorText(std::current_exception()));
    co_return;
  }
  // No value means no toast. A count of 0 is a value and is still reported.
  if (removed) {
    toastsOf(container).success(queueCleanupToast(*removed));
  }
}

// ---- Screen ----

SyncQueueScreen::SyncQueueScreen(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { onWatchedChange(); }) {
  set_name("sync-queue-screen");
  get_style_context()->add_class("pdv-page");
  std::vector<DeveloperTabStrip::Tab> tabs;
  // kTabs sets the order of the labels here, of the pages below and of the badges in
  // onWatchedChange(). They are matched by index alone, so all three must go through it.
  for (SyncItemStatus::Value status : kTabs) {
    tabs.push_back({queueStatusWord(status), queueStatusColour(status)});
  }
  tabs_ = Gtk::make_managed<DeveloperTabStrip>("queue-tab-", std::move(tabs), [this](int index) {
    // A tab is read again each time it is chosen, because queue changes reload only the tab shown
    // at that moment.
    pages_.set_visible_child(*tabPages_.at(static_cast<std::size_t>(index)));
    tabPages_.at(static_cast<std::size_t>(index))->reload();
  });
  styleWidget(*tabs_, "border-bottom: 1px solid " + argbToCss(AppPalette::mutedGrey, 30) + ";");
  chipsHolder_.set_name("queue-chips-holder");
  auto* holder = Gtk::make_managed<Gtk::Box>();
  holder->pack_start(chipsHolder_, false, false);
  pack_start(*Gtk::make_managed<AppTopBar>(container_,
                                           AppTopBarOptions{.titleText = "Fila de Sincronização",
                                                            .actions = {holder},
                                                            .bottom = tabs_,
                                                            .bottomHeight = 48}),
             false, false);
  banner_.set_name("queue-banner");
  // Keeps the show_all() below from revealing an empty banner; onWatchedChange() decides when it
  // appears.
  banner_.set_no_show_all(true);
  pack_start(banner_, false, false);
  for (SyncItemStatus::Value status : kTabs) {
    // The tabs are owned by tabPages_ through unique_ptr and are not managed widgets, so adding
    // them to pages_ doesn't hand over ownership. Each one starts its first read in its
    // constructor.
    tabPages_.push_back(std::make_unique<SyncItemsTab>(container_, status));
    pages_.add(*tabPages_.back());
  }
  pages_.set_vexpand(true);
  pack_start(pages_, true, true);
  show_all();
  pages_.set_visible_child(*tabPages_.front());
  // If the queue service can't be read, the screen still opens; it then lacks this direct notice
  // of changes and relies on the watched values and on tab changes to reload.
  try {
    std::shared_ptr<SyncQueueService> queue = container_.read(syncQueueServiceProvider);
    // The listener may be called while the screen is going away, so the guard is tested before
    // shownTab() is used.
    queueChanges_ = queue->changes().listen([this, guard = alive_.guard()] {
      if (guard.alive()) {
        shownTab().reload();
      }
    });
  } catch (const std::exception& error) {
    queueScreenLogger()->debug("No queue to follow: {}", error.what());
  }
  // Needs the tab strip, the pages, the chip holder and the banner, so it comes last. This first
  // call also names the providers to watch, which happens nowhere else here.
  onWatchedChange();
}

SyncQueueScreen::~SyncQueueScreen() = default;

SyncItemsTab& SyncQueueScreen::tab(SyncItemStatus status) {
  // Indexes by the status's own position, while the pages were added in kTabs order. The two must
  // agree: reordering kTabs alone would make this return the wrong tab.
  return *tabPages_.at(static_cast<std::size_t>(status.position()));
}

SyncItemsTab& SyncQueueScreen::shownTab() {
  return *tabPages_.at(static_cast<std::size_t>(tabs_->selected()));
}

void SyncQueueScreen::selectTab(SyncItemStatus status) {
  // Clicks the real button, so the page change and the reload run through the strip's callback as
  // they do for a user.
  tabs_->button(status.position()).clicked();
}

std::string SyncQueueScreen::bannerText() const {
  return bannerText_;
}
std::string SyncQueueScreen::connectionText() const {
  return connectionText_;
}
std::string SyncQueueScreen::serviceText() const {
  return serviceText_;
}

// Redraws all that depends on health and connection: badges, the two chips and the banner. Zero
// counts and "disconnected" are the fallback values. The chips are rebuilt rather than changed,
// and their texts are kept in members for the accessors above.
void SyncQueueScreen::onWatchedChange() {
  const SyncHealth health = watchOr(watches_, syncHealthProvider, SyncHealth::zero());
  const SyncConnectionState state =
      watchOr(watches_, connectionStateProvider, SyncConnectionState::disconnected);
  for (std::size_t i = 0; i < kTabs.size(); ++i) {
    tabs_->setBadge(static_cast<int>(i), queueBadgeText(queueStatusCount(health, kTabs[i])));
  }
  discardDeveloperChildren(chipsHolder_);
  const ColouredText connection = connectionChip(state);
  connectionText_ = connection.text;
  auto* connectionPill =
      developerPill(connection.text, connection.colour, developerDot(connection.colour), 12);
  connectionPill->set_name("queue-connection-chip");
  chipsHolder_.pack_start(*connectionPill, false, false);
  const ColouredText service = serviceChip(health.isProcessing);
  serviceText_ = service.text;
  Gtk::Widget* leading = nullptr;
  // A running service gets a turning spinner, an idle one a plain dot; both take the chip's
  // colour.
  if (health.isProcessing) {
    auto* spinner = Gtk::make_managed<InlineLoadingIcon>(10, service.colour);
    spinner->start();
    leading = spinner;
  } else {
    leading = developerDot(service.colour);
  }
  auto* servicePill = developerPill(service.text, service.colour, leading, 12);
  servicePill->set_name("queue-service-chip");
  chipsHolder_.pack_start(*servicePill, false, false);
  chipsHolder_.show_all();

  // The old icon and text go first, whether or not a new warning follows, so that banners don't
  // pile up.
  discardDeveloperChildren(banner_);
  const std::optional<QueueWarning> warning = queueWarningBanner(health);
  bannerText_ = warning ? warning->text : std::string();
  if (warning) {
    // An urgent warning uses the error colour and icon, any other the warning ones; background,
    // icon and text share that colour.
    const Argb colour = warning->urgent ? AppPalette::error : AppPalette::warning;
    styleWidget(banner_, "background-color: " + argbToCss(colour, 10) + "; padding: 12px 16px;");
    banner_.pack_start(
        *makeIcon(warning->urgent ? "dialog-error-symbolic" : "dialog-warning-symbolic", 20,
                  colour),
        false, false);
    auto* text = makeLabel(warning->text, {"body-medium"});
    text->set_name("queue-banner-text");
    styleWidget(*text, "color: " + argbToCss(colour) + "; font-weight: 500;");
    banner_.pack_start(*text, true, true);
    showWithContent(banner_);
  } else {
    banner_.hide();
  }
  // A new health value means the queue changed: the shown list follows.
  shownTab().reload();
}

void SyncQueueScreen::on_size_allocate(Gtk::Allocation& allocation) {
  // The base class has to run first, since it is what gives the children their space.
  Gtk::Box::on_size_allocate(allocation);
  followDeveloperWidth(*this, allocation, measuredWide_, alive_.guard(), [this](bool wide) {
    // Hidden tabs are told as well, so that a tab chosen later already has the right layout.
    for (auto& tab : tabPages_) {
      tab->setWide(wide);
    }
  });
}

}  // namespace pdv
