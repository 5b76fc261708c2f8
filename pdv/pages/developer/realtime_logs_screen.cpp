/*
 * Shows stored log entries as a filterable, searchable, paged list with a detail view, and adds
 * new entries as they arrive. Tab, search, refresh and clear actions end in loadLogs(), which
 * replaces logs_ and refills the model, while scrolling appends pages and live entries are queued
 * and put on top in batches. Row i of the model is logs_[i], followed by one spinner row while
 * more pages may exist, so code that changes one has to change the other in step. flow_ decides
 * whether the list, the detail pane or the detail page shows. Callbacks that may run late check an
 * alive guard first.
 */
#include "pdv/pages/developer/realtime_logs_screen.h"

#include <glib.h>
#include <spdlog/spdlog.h>

#include "core/logging/log_persistence_service.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "pdv/developer/developer_screen_texts.h"
#include "pdv/display/date_time_display.h"
#include "pdv/shell/app_top_bar.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/widgets/dialogs/dialog_parts.h"
#include "ui/widgets/accessible_state.h"
#include "ui/app/ui_providers.h"
#include "ui/widgets/accessible_name.h"

namespace pdv {

namespace {

constexpr auto kLogSearchDelay = std::chrono::milliseconds(300);
// Distance from the end of the list, in the scroll adjustment's pixels, at which onScroll() asks
// for the next page.
constexpr double kLoadMoreMargin = 200.0;

std::shared_ptr<spdlog::logger> logsScreenLogger() {
  return createLogger("RealtimeLogsScreen");
}

Gtk::Widget* logLevelPill(LogLevel level, bool bordered) {
  const Argb colour = logLevelColour(level);
  auto* label = Gtk::make_managed<Gtk::Label>(logLevelLabel(level));
  styleWidget(*label, "color: " + argbToCss(colour) +
                          "; font-size: 10px; font-weight: bold; background-color: " +
                          argbToCss(colour, 15) + "; border-radius: 4px; padding: 2px 6px;" +
                          (bordered ? " border: 1px solid " + argbToCss(colour, 30) + ";" : ""));
  // Centred so that the header box does not stretch the pill to the height of its tallest child.
  label->set_valign(Gtk::ALIGN_CENTER);
  return label;
}

// The first two lines of a message, for the row.
std::string logRowMessage(const std::string& message) {
  std::string text = message;
  std::size_t newlines = 0;
  // Cuts at the second line break and drops the break itself: "a\nb\nc" becomes "a\nb…", while
  // "a\nb" has one break and stays whole.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && ++newlines == 2) {
      text = text.substr(0, i) + "…";
      break;
    }
  }
  if (text.size() > 400) {
    text = text.substr(0, 400) + "…";
  }
  return text;
}

}  // namespace

std::string logRowMarkup(const LogEntry& entry, UtcTime now, const date::time_zone* zone) {
  const Argb colour = logLevelColour(entry.level);
  // The entry's timestamp can be finer than UtcTime, and chrono does not narrow it implicitly, so
  // it is rounded down to microseconds here.
  const UtcTime time = std::chrono::floor<std::chrono::microseconds>(entry.timestamp);
  // The cell parses this string as Pango markup, so a "<" or "&" in a message must be escaped or
  // the row would fail to parse. The message is shortened before it is escaped; the other way
  // round, the cut could fall inside an entity such as "&amp;".
  return "<span foreground=\"" + markupColour(colour) + "\" weight=\"bold\" size=\"small\">" +
         logLevelLabel(entry.level) + "</span>   <small>" +
         markupEscaped(DateTimeDisplayExtensions::localDateTime(time, now, zone)) +
         "</small>\n<tt><small>" + markupEscaped(logRowMessage(entry.message)) + "</small></tt>";
}

// ---- Detail ----

LogDetailView::LogDetailView(ProviderContainer& container, LogEntry entry,
                             const date::time_zone* zone)
    : container_(container), entry_(std::move(entry)), zone_(zone) {
  set_name("log-detail");
  frameDeveloperDetail(*this, column_);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  header->pack_start(*logLevelPill(entry_.level, true), false, false);
  auto* time = makeLabel(formatLogDateTime(entry_.timestamp, zone_), {"body-medium"});
  time->set_name("log-detail-time");
  header->pack_start(*time, false, false);
  auto* copy = makeButton("Copiar tudo", "pdv-text", "edit-copy-symbolic");
  copy->set_name("log-copy-all");
  copy->signal_clicked().connect([this] { copyAll(); });
  header->pack_end(*copy, false, false);
  column_.pack_start(*header, false, false);

  auto* messageTitle = makeLabel("Mensagem", {"title-small"});
  styleWidget(*messageTitle, "font-weight: bold;");
  column_.pack_start(*messageTitle, false, false);
  auto* message = developerTextBox(entry_.message, 12);
  message->set_name("log-detail-message");
  column_.pack_start(*message, false, false);
  // The error and stack trace sections exist only when the entry carries them; an entry without
  // either ends at its message box.
  if (entry_.error) {
    auto* errorTitle = makeLabel("Erro", {"title-small"});
    styleWidget(*errorTitle, "font-weight: bold; color: " + argbToCss(AppPalette::error) + ";");
    column_.pack_start(*errorTitle, false, false);
    column_.pack_start(*developerTextBox(*entry_.error, 12, AppPalette::error, AppPalette::error),
                       false, false);
  }
  if (entry_.stackTrace) {
    auto* traceTitle = makeLabel("Stack Trace", {"title-small"});
    styleWidget(*traceTitle, "font-weight: bold;");
    column_.pack_start(*traceTitle, false, false);
    column_.pack_start(*developerTextBox(*entry_.stackTrace, 11), false, false);
  }
  // GTK 3 widgets start hidden and tapRow() hands the view on without showing it, so the view
  // shows itself and its children.
  show_all();
}

void LogDetailView::copyAll() {
  copyToClipboard(logCopyText(entry_, zone_));
  toastsOf(container_).success("Copiado!");
}

// ---- Screen ----

RealtimeLogsScreen::RealtimeLogsScreen(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { rebuildChips(); }),
      flow_(
          stack_, content_, listScroll_, right_, page_,
          {"Selecione um log para ver detalhes", "log-detail-hint"},
          [this]() -> Gtk::Widget* {
            // Run by flow_ when it needs the chosen item's detail. Each call builds a new managed
            // view for the container that receives it, and nullptr tells flow_ to show the hint
            // instead.
            return selected_ ? Gtk::manage(new LogDetailView(container_, *selected_, zone_))
                             : nullptr;
          },
          [this] { updateBody(); }) {
  set_name("realtime-logs-screen");
  get_style_context()->add_class("pdv-page");
  repository_ = container_.read(logEntryRepositoryProvider);
  // The screen works without the service: stored logs still load, but no live entries arrive, and
  // the retention chip shows the default number of days.
  try {
    service_ = container_.read(logPersistenceServiceProvider);
  } catch (const std::exception& error) {
    logsScreenLogger()->debug("No log service: {}", error.what());
  }
  try {
    zone_ = container_.read(clockProvider)->localZone();
  } catch (const std::exception&) {
    zone_ = nullptr;
  }

  std::vector<DeveloperTabStrip::Tab> tabs;
  for (const LogTab& tab : logTabs()) {
    tabs.push_back({tab.label, tab.colour});
  }
  tabs_ = Gtk::make_managed<DeveloperTabStrip>("log-tab-", std::move(tabs), [this](int index) {
    // The order matters. loadLogs() reads the new filter, the selection is dropped because its
    // index belongs to the old list, and the page closes before loading because updateBody()
    // leaves the stack alone while a page is open.
    levelFilter_ = logTabs().at(static_cast<std::size_t>(index)).level;
    selected_.reset();
    selectedIndex_.reset();
    flow_.closePage();
    loadLogs();
  });

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  chips_.set_name("log-chips");
  actions->pack_start(chips_, false, false);
  searchToggle_ = Gtk::make_managed<Gtk::Button>();
  searchToggle_->set_name("log-search-toggle");
  searchToggle_->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*searchToggle_, "Buscar");
  searchToggle_->add(*makeIcon("system-search-symbolic", 20));
  searchToggle_->signal_clicked().connect([this] { toggleSearch(); });
  actions->pack_start(*searchToggle_, false, false);
  auto* refreshButton = Gtk::make_managed<Gtk::Button>();
  refreshButton->set_name("log-refresh");
  refreshButton->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*refreshButton, "Atualizar");
  refreshButton->add(*makeIcon("view-refresh-symbolic", 20));
  refreshButton->signal_clicked().connect([this] { refresh(); });
  actions->pack_start(*refreshButton, false, false);
  auto* clearButton = Gtk::make_managed<Gtk::Button>();
  clearButton->set_name("log-clear");
  clearButton->set_relief(Gtk::RELIEF_NONE);
  setIconTooltip(*clearButton, "Limpar logs");
  clearButton->add(*makeIcon("user-trash-symbolic", 20));
  clearButton->signal_clicked().connect([this] { clearLogs(); });
  actions->pack_start(*clearButton, false, false);
  pack_start(*Gtk::make_managed<AppTopBar>(
                 container_, AppTopBarOptions{.titleText = "Logs", .actions = {actions}}),
             false, false);

  search_.set_name("log-search");
  search_.set_placeholder_text("Buscar nos logs...");
  nameFieldByHint(search_);
  search_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.signal_changed().connect([this] { onSearchChanged(); });
  searchRow_.set_margin_start(16);
  searchRow_.set_margin_end(16);
  searchRow_.set_margin_top(4);
  searchRow_.set_margin_bottom(4);
  searchRow_.pack_start(search_, true, true);
  searchRow_.set_no_show_all(true);
  pack_start(searchRow_, false, false);
  styleWidget(*tabs_, "border-bottom: 1px solid " + argbToCss(AppPalette::mutedGrey, 30) + ";");
  pack_start(*tabs_, false, false);

  model_ = Gtk::ListStore::create(columns_);
  setUpDeveloperList(listScroll_, list_, "log-list", model_,
                     [this](std::size_t index) { tapRow(index); });
  listScroll_.set_hexpand(true);
  listScroll_.get_vadjustment()->signal_value_changed().connect([this] { onScroll(); });
  {
    // An empty text cell whose background is the level's colour, drawn as a 4 px stripe at the
    // left of the row.
    auto* bar = Gtk::make_managed<Gtk::CellRendererText>();
    bar->set_fixed_size(4, -1);
    auto* barColumn = Gtk::make_managed<Gtk::TreeViewColumn>();
    barColumn->pack_start(*bar, false);
    barColumn->add_attribute(bar->property_cell_background(), columns_.bar);
    barColumn->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    barColumn->set_fixed_width(4);
    list_.append_column(*barColumn);
    auto* text = Gtk::make_managed<Gtk::CellRendererText>();
    text->property_ellipsize() = Pango::ELLIPSIZE_END;
    text->set_padding(8, 6);
    auto* spinner = Gtk::make_managed<Gtk::CellRendererSpinner>();
    spinner->set_fixed_size(24, 24);
    auto* textColumn = Gtk::make_managed<Gtk::TreeViewColumn>();
    textColumn->pack_start(*spinner, false);
    textColumn->pack_start(*text, true);
    textColumn->add_attribute(text->property_markup(), columns_.text);
    textColumn->add_attribute(text->property_cell_background(), columns_.background);
    // Both spinner properties follow the progress flag, so one column serves both kinds of row: an
    // entry shows its text with no spinner, and the last row shows the spinner with empty text.
    textColumn->add_attribute(spinner->property_active(), columns_.progress);
    textColumn->add_attribute(spinner->property_visible(), columns_.progress);
    textColumn->set_expand(true);
    list_.append_column(*textColumn);
  }

  auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  empty->set_valign(Gtk::ALIGN_CENTER);
  empty->pack_start(*makeIcon("text-x-generic-symbolic", 64, AppPalette::mutedText), false, false);
  emptyLabel_.set_name("log-empty");
  styleWidget(emptyLabel_, "color: " + argbToCss(AppPalette::mutedText) + ";");
  empty->pack_start(emptyLabel_, false, false);
  fillDeveloperBody(stack_, *empty, content_, "list", right_, page_);
  pack_start(stack_, true, true);
  // Lays out the first view for the wide side, which flow_ assumes until an allocation has
  // measured the window.
  flow_.relayout();
  show_all();
  // Must come after show_all(), since a Gtk::Stack does not switch to a child that is still
  // hidden.
  stack_.set_visible_child("loading");

  rebuildChips();
  loadLogs();
  loadCounts();
  if (service_) {
    // The stream may deliver an entry after the screen is gone, so the guard is checked before
    // this is touched.
    stream_ = service_->logStream().listen([this, guard = alive_.guard()](const LogEntry& entry) {
      if (guard.alive()) {
        onLiveEntry(entry);
      }
    });
  }
}

RealtimeLogsScreen::~RealtimeLogsScreen() {
  // The idle source holds a bare pointer to the screen with no guard, so a flush still waiting has
  // to be removed here or it would run on a destroyed object.
  if (liveSource_ != 0) {
    g_source_remove(liveSource_);
  }
}

std::size_t RealtimeLogsScreen::countOf(LogLevel level) const {
  // A level that has no counted entries is not in the map and reads as 0.
  const auto it = countsByLevel_.find(level);
  return it == countsByLevel_.end() ? 0 : it->second;
}

int RealtimeLogsScreen::modelRows() const {
  // Includes the spinner row, so the result is one more than logs_.size() while hasMore_ is true.
  return static_cast<int>(model_->children().size());
}

std::string RealtimeLogsScreen::emptyText() const {
  return emptyLogsText(levelFilter_);
}

bool RealtimeLogsScreen::showsEmpty() const {
  return stack_.get_visible_child_name() == "empty";
}

void RealtimeLogsScreen::selectTab(int index) {
  // Goes through the real button click, so the strip's own handling runs as it does for a user. An
  // index out of range throws, as button() uses at().
  tabs_->button(index).clicked();
}

// ---- Loading ----

void RealtimeLogsScreen::loadLogs() {
  isLoading_ = true;
  offset_ = 0;
  hasMore_ = true;
  const std::optional<std::string> search =
      searchQuery_.empty() ? std::nullopt : std::optional<std::string>(searchQuery_);
  logs_ = repository_->getLogs(levelFilter_, search, 0);
  // offset_ equals logs_.size() from here on: loadMore() and flushLive() raise both by the same
  // amount, so the next page starts after the rows already held.
  offset_ = logs_.size();
  // A full page is taken to mean that more may follow. If the entries fill exactly two pages, the
  // second load still leaves this true, and a third returns nothing, clears the flag and removes
  // the spinner row.
  hasMore_ = logs_.size() == LogEntryRepository::kPageSize;
  isLoading_ = false;
  rebuildModel();
  updateBody();
}

void RealtimeLogsScreen::loadCounts() {
  // Emptied first, or a level missing from the new result would keep its old count.
  countsByLevel_.clear();
  for (const auto& [level, count] : repository_->getCountsByLevel()) {
    countsByLevel_[level] = count;
  }
  totalCount_ = repository_->getTotalCount();
  updateBadges();
}

void RealtimeLogsScreen::loadMore() {
  // Adding rows can move the scroll adjustment and call onScroll() again in the middle of a load;
  // the flag stops a second load from fetching the same offset.
  if (isLoadingMore_ || !hasMore_) {
    return;
  }
  isLoadingMore_ = true;
  const std::optional<std::string> search =
      searchQuery_.empty() ? std::nullopt : std::optional<std::string>(searchQuery_);
  std::vector<LogEntry> page;
  try {
    page = repository_->getLogs(levelFilter_, search, offset_);
  } catch (...) {
    // Without this reset a single failed query would block paging for good. Nothing else has
    // changed yet, so a later scroll retries the same offset.
    isLoadingMore_ = false;
    throw;
  }
  offset_ += page.size();
  hasMore_ = page.size() == LogEntryRepository::kPageSize;
  // Appended before the progress row, which stays only while more may come.
  const auto rows = model_->children();
  // Inserting before end() appends, which is right when there is no spinner row. When the last row
  // is the spinner, it becomes the insertion point, so new entries land between the old ones and
  // the spinner.
  Gtk::TreeModel::iterator before = rows.end();
  if (!rows.empty()) {
    Gtk::TreeModel::iterator last = rows.end();
    --last;
    if ((*last)[columns_.progress]) {
      before = last;
    }
  }
  for (LogEntry& entry : page) {
    // The row is filled before the entry is moved into logs_, because the move leaves the entry
    // without its text.
    fillRow(*model_->insert(before), entry);
    logs_.push_back(std::move(entry));
  }
  syncProgressRow();
  isLoadingMore_ = false;
}

void RealtimeLogsScreen::onScroll() {
  if (isLoadingMore_ || !hasMore_) {
    return;
  }
  auto adjustment = listScroll_.get_vadjustment();
  // The largest value the adjustment can reach. With an upper bound of 5000 and a visible height
  // of 600 it is 4400, so loading starts at 4200. If the list fits the view, it is 0 and the test
  // below holds at once.
  const double end = adjustment->get_upper() - adjustment->get_page_size();
  if (adjustment->get_value() >= end - kLoadMoreMargin) {
    loadMore();
  }
}

void RealtimeLogsScreen::refresh() {
  loadLogs();
  loadCounts();
}

// ---- Model ----

void RealtimeLogsScreen::fillRow(const Gtk::TreeModel::Row& row, const LogEntry& entry) {
  row[columns_.bar] = markupColour(logLevelColour(entry.level));
  // The time text is made against the clock at this moment and changes only when the row is filled
  // again.
  row[columns_.text] = logRowMarkup(entry, deviceNowUtc(), zone_);
  row[columns_.progress] = false;
}

void RealtimeLogsScreen::rebuildModel() {
  // Detached while filled: the view does not follow each row.
  list_.unset_model();
  model_->clear();
  for (const LogEntry& entry : logs_) {
    fillRow(*model_->append(), entry);
  }
  syncProgressRow();
  list_.set_model(model_);
  // Swapping the model drops the view's selection, so the row is marked again. The bounds check
  // covers a reload that returned fewer rows. In the narrow layout no detail stands beside the
  // list, so no row is marked.
  if (selectedIndex_ && *selectedIndex_ < logs_.size() && flow_.wide()) {
    list_.get_selection()->select(Gtk::TreeModel::Path(std::to_string(*selectedIndex_)));
  }
}

void RealtimeLogsScreen::syncProgressRow() {
  // Makes the last row a spinner exactly when hasMore_ is true. It erases a leftover spinner,
  // appends a missing one, and otherwise changes nothing, so it can be called repeatedly. Run it
  // after hasMore_ is set and the entries are in place.
  const auto rows = model_->children();
  bool hasProgress = false;
  if (!rows.empty()) {
    Gtk::TreeModel::iterator last = rows.end();
    --last;
    hasProgress = (*last)[columns_.progress];
    if (hasProgress && !hasMore_) {
      model_->erase(last);
      return;
    }
  }
  if (hasMore_ && !hasProgress) {
    Gtk::TreeModel::Row row = *model_->append();
    row[columns_.progress] = true;
    row[columns_.text] = "";
  }
}

void RealtimeLogsScreen::updateBadges() {
  for (std::size_t i = 0; i < logTabs().size(); ++i) {
    const auto& level = logTabs()[i].level;
    // A tab without a level stands for all entries and shows the total.
    tabs_->setBadge(static_cast<int>(i), logBadgeText(level ? countOf(*level) : totalCount_));
  }
}

void RealtimeLogsScreen::updateBody() {
  emptyLabel_.set_text(emptyLogsText(levelFilter_));
  // While the narrow detail page is open the stack must stay on it. flow_ calls this again through
  // its callback once the page is gone, and the right state is chosen then.
  if (flow_.pageOpen()) {
    return;
  }
  if (isLoading_) {
    stack_.set_visible_child("loading");
  } else if (logs_.empty()) {
    stack_.set_visible_child("empty");
  } else {
    stack_.set_visible_child("list");
  }
}

// ---- Live entries ----

void RealtimeLogsScreen::onLiveEntry(const LogEntry& entry) {
  pendingLive_.push_back(entry);
  // A flush is already scheduled and will take this entry too: 50 entries arriving before the idle
  // runs make one model update, not 50.
  if (liveSource_ != 0) {
    return;
  }
  // One model update per frame: ahead of GTK's redraw, whatever arrived.
  liveSource_ = g_idle_add_full(
      G_PRIORITY_HIGH_IDLE + 10,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<RealtimeLogsScreen*>(data);
        // Cleared before flushing, because returning G_SOURCE_REMOVE ends this source. An entry
        // arriving from now on can schedule a new one, and the destructor does not remove an id
        // that is no longer valid.
        self->liveSource_ = 0;
        self->flushLive();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
}

void RealtimeLogsScreen::flushLive() {
  std::vector<LogEntry> arrived;
  // Takes the whole queue at once, so an entry queued during the loop goes into the emptied vector
  // and does not disturb the iteration.
  arrived.swap(pendingLive_);
  bool added = false;
  for (LogEntry& entry : arrived) {
    // Tested against the filter and search in force now, not those in force when the entry
    // arrived, as the user may have switched tabs in between.
    if (!logEntryMatches(entry, levelFilter_, searchQuery_)) {
      continue;
    }
    totalCount_ += 1;
    countsByLevel_[entry.level] += 1;
    offset_ += 1;
    // Row, entry and selected index move together to keep positions aligned. Each entry goes on
    // top, so A then B ends as B, A; with index 2 selected, these two arrivals make it 4.
    fillRow(*model_->prepend(), entry);
    logs_.insert(logs_.begin(), std::move(entry));
    if (selectedIndex_) {
      *selectedIndex_ += 1;
    }
    added = true;
  }
  if (!added) {
    return;
  }
  ++liveFlushes_;
  updateBadges();
  // The first live entry in an empty list has to switch the body from "empty" to "list".
  updateBody();
}

// ---- Search ----

void RealtimeLogsScreen::toggleSearch() {
  showSearch_ = !showSearch_;
  searchToggle_->remove();
  searchToggle_->add(*makeIcon(showSearch_ ? "edit-clear-symbolic" : "system-search-symbolic", 20));
  searchToggle_->show_all();
  if (showSearch_) {
    search_.set_text("");
    // show_all() stops at a widget marked no-show-all, which the row is so
    // that the page's own show_all() leaves it hidden.
    search_.show();
    searchRow_.show();
    search_.grab_focus();
    return;
  }
  // A search still waiting on its timer must not reload the list after the row is closed. Clearing
  // the text fires the changed signal, but showSearch_ is already false, so onSearchChanged()
  // returns and the unfiltered list loads just once, below.
  searchDebounce_.cancel();
  searchRow_.hide();
  search_.set_text("");
  searchDebounce_.cancel();
  searchQuery_.clear();
  loadLogs();
}

void RealtimeLogsScreen::onSearchChanged() {
  if (!showSearch_) {
    return;
  }
  // Each change restarts the wait. Three keys typed at 0, 100 and 200 ms cause one query, at about
  // 500 ms.
  searchDebounce_.cancel();
  Scheduler* scheduler = nullptr;
  try {
    scheduler = container_.read(uiSchedulerProvider);
  } catch (const std::exception&) {
    scheduler = nullptr;
  }
  if (scheduler == nullptr) {
    // With no scheduler to wait on, each change searches at once.
    searchQuery_ = search_.get_text();
    loadLogs();
    return;
  }
  searchDebounce_ = scheduler->after(kLogSearchDelay, [this, guard = alive_.guard()] {
    if (!guard.alive()) {
      return;
    }
    // The text is read when the timer fires, so the query uses what the field holds then.
    searchQuery_ = search_.get_text();
    loadLogs();
  });
}

// ---- Selection and detail ----

void RealtimeLogsScreen::tapRow(std::size_t index) {
  // The spinner row sits at index logs_.size(), so a click on it ends here.
  if (index >= logs_.size()) {
    return;
  }
  selected_ = logs_[index];
  // Set together with selected_ before the detail is shown: flow_ builds the wide pane from
  // selected_, and the index lets rebuildModel() mark the row again.
  selectedIndex_ = index;
  if (flow_.wide()) {
    flow_.showDetail();
    return;
  }
  flow_.openPage("log-page-back", *makeLabel("Detalhe do Log", {"title-medium"}),
                 *Gtk::manage(new LogDetailView(container_, *selected_, zone_)));
}

void RealtimeLogsScreen::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  followDeveloperWidth(*this, allocation, measuredWide_, alive_.guard(),
                       [this](bool wide) { flow_.setWide(wide); });
}

// ---- Clear and preferences ----

void RealtimeLogsScreen::clearLogs() {
  runClear(this, alive_.guard()).detach();
}

// Static and started detached, since the screen can be destroyed while the dialog is open. After
// the co_await, self may be used only once the guard has been found alive.
Task<void> RealtimeLogsScreen::runClear(RealtimeLogsScreen* self, AliveToken::Guard guard) {
  Task<std::optional<bool>> asked = AppDialog::confirm(
      *self, "Limpar Logs", "Deseja remover todos os logs?", "Limpar", "Cancelar", nullptr, true);
  const std::optional<bool> answer = co_await std::move(asked);
  // An empty answer also differs from true, so closing the dialog without choosing counts as a
  // refusal, like false.
  if (answer != true || !guard.alive()) {
    co_return;
  }
  self->repository_->clearAll();
  self->loadLogs();
  self->loadCounts();
}

void RealtimeLogsScreen::chooseMinLevel(LogLevel level) {
  // No rebuild is needed here: rebuildChips() watches this provider, and the change runs it again
  // through watches_.
  container_.read(logMinLevelProvider.notifier()).set(level);
}

void RealtimeLogsScreen::chooseTtl(int days) {
  if (service_) {
    service_->setTtlDays(days);
  }
  // The retention days are read straight from the service and not watched, so the chips have to be
  // rebuilt by hand.
  rebuildChips();
}

std::string RealtimeLogsScreen::minLevelChipText() const {
  return minLevelText_;
}

std::string RealtimeLogsScreen::ttlChipText() const {
  return service_ ? pdv::ttlChipText(service_->ttlDays()) : std::string();
}

void RealtimeLogsScreen::rebuildChips() {
  // The level shown when the provider cannot be read.
  LogLevel minimum = LogLevel::info;
  try {
    minimum = watches_.watch(logMinLevelProvider);
  } catch (const std::exception& error) {
    logsScreenLogger()->debug("Minimum level unavailable: {}", error.what());
  }
  // A click inside one of these menus can lead here, so the old chips leave the box now but are
  // deleted only after the running handlers finish.
  discardDeveloperChildren(chips_);

  auto chipContent = [](const std::string& icon, const std::string& text, Argb colour) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    row->pack_start(*makeIcon(icon, 14, colour), false, false);
    auto* label = Gtk::make_managed<Gtk::Label>(text);
    styleWidget(*label, "color: " + argbToCss(colour) + "; font-size: 12px; font-weight: 500;");
    row->pack_start(*label, false, false);
    return row;
  };
  auto menuRow = [](const std::string& text, std::optional<Argb> dot, bool current) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_relief(Gtk::RELIEF_NONE);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_size_request(160, 48);
    if (dot) {
      row->pack_start(*developerDot(*dot, 10), false, false);
    }
    row->pack_start(*Gtk::make_managed<Gtk::Label>(text), false, false);
    if (current) {
      row->pack_end(*makeIcon("object-select-symbolic", 16), false, false);
    }
    button->add(*row);
    return button;
  };

  minLevelText_ = logLevelLabel(minimum);
  const Argb levelColour = logLevelColour(minimum);
  auto* level = Gtk::make_managed<Gtk::MenuButton>();
  level->set_name("log-min-level");
  level->set_relief(Gtk::RELIEF_NONE);
  level->set_tooltip_text("Nível mínimo de persistência");
  level->add(*chipContent("view-list-symbolic", logLevelLabel(minimum), levelColour));
  styleWidget(*level, "background-color: " + argbToCss(levelColour, 10) +
                          "; border-radius: 999px; padding: 2px 10px;");
  auto* levelMenu = Gtk::make_managed<Gtk::Popover>(*level);
  auto* levelColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (LogLevel::Value value : LogLevel::kValues) {
    Gtk::Widget* row = menuRow(logLevelLabel(value), logLevelColour(value), value == minimum);
    row->set_name(std::string("log-min-level-") + std::string(LogLevel(value).name()));
    static_cast<Gtk::Button*>(row)->signal_clicked().connect([this, value, levelMenu] {
      levelMenu->popdown();
      chooseMinLevel(value);
    });
    levelColumn->pack_start(*row, false, false);
  }
  // The popover is not a child of chips_, so the show_all() at the end does not reach its rows.
  levelColumn->show_all();
  levelMenu->add(*levelColumn);
  level->set_popover(*levelMenu);
  chips_.pack_start(*level, false, false);

  const int days = service_ ? service_->ttlDays() : LogPersistenceService::kDefaultTtlDays;
  auto* ttl = Gtk::make_managed<Gtk::MenuButton>();
  ttl->set_name("log-ttl");
  ttl->set_relief(Gtk::RELIEF_NONE);
  ttl->set_tooltip_text("Retenção de logs");
  ttl->add(*chipContent("alarm-symbolic", pdv::ttlChipText(days), AppPalette::accent));
  styleWidget(*ttl, "background-color: " + argbToCss(AppPalette::accent, 10) +
                        "; border-radius: 999px; padding: 2px 10px;");
  auto* ttlMenu = Gtk::make_managed<Gtk::Popover>(*ttl);
  auto* ttlColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The tick goes to the option equal to the current days; if none is equal, no row has one.
  for (int option : kTtlOptions) {
    Gtk::Widget* row = menuRow(ttlOptionLabel(option), std::nullopt, option == days);
    row->set_name("log-ttl-" + std::to_string(option));
    static_cast<Gtk::Button*>(row)->signal_clicked().connect([this, option, ttlMenu] {
      ttlMenu->popdown();
      // After the menu's own click handling: the chips are rebuilt.
      Glib::signal_idle().connect_once([this, option, guard = alive_.guard()] {
        if (guard.alive()) {
          chooseTtl(option);
        }
      });
    });
    ttlColumn->pack_start(*row, false, false);
  }
  ttlColumn->show_all();
  ttlMenu->add(*ttlColumn);
  ttl->set_popover(*ttlMenu);
  chips_.pack_start(*ttl, false, false);
  chips_.show_all();
}

}  // namespace pdv
