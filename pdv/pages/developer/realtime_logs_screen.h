#pragma once
// "Logs": the entries the log store keeps, newest first, fifty at a time,
// with six level tabs carrying counts, a search over message and error,
// every newly accepted entry added at the top as it comes, one entry in
// full with "Copiar tudo", clearing, and the two logging preferences (the
// minimum stored level and the retention). The list is one list model; new
// entries are gathered and put in once per frame, however many arrive.

#include <gtkmm.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"
#include "core/logging/log_entry_repository.h"
#include "core/models/logging/log_entry.h"
#include "core/utils/utc_time.h"
#include "pdv/pages/developer/developer_parts.h"

namespace date {
class time_zone;
}

namespace pdv {

class LogPersistenceService;

// A row of the log list: the level in its colour, the time ("Hoje, 14:07")
// and the message's first two lines in monospace, as Pango markup.
std::string logRowMarkup(const LogEntry& entry, UtcTime now, const date::time_zone* zone);

// One entry in full: level, time, "Copiar tudo", message, error, trace.
class LogDetailView : public Gtk::ScrolledWindow {
 public:
  LogDetailView(ProviderContainer& container, LogEntry entry, const date::time_zone* zone);
  const LogEntry& entry() const { return entry_; }
  void copyAll();

 private:
  ProviderContainer& container_;
  LogEntry entry_;
  const date::time_zone* zone_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 8};
};

class RealtimeLogsScreen : public Gtk::Box {
 public:
  explicit RealtimeLogsScreen(ProviderContainer& container);
  ~RealtimeLogsScreen() override;

  DeveloperTabStrip& tabs() { return *tabs_; }
  void selectTab(int index);
  const std::vector<LogEntry>& logs() const { return logs_; }
  bool hasMore() const { return hasMore_; }
  std::size_t offset() const { return offset_; }
  std::size_t totalCount() const { return totalCount_; }
  std::size_t countOf(LogLevel level) const;
  // The rows of the list model (entries and the progress row).
  int modelRows() const;
  // Model updates from live entries so far (one per frame at most).
  std::size_t liveFlushes() const { return liveFlushes_; }
  std::string emptyText() const;
  bool showsEmpty() const;

  void toggleSearch();
  Gtk::Entry& searchEntry() { return search_; }
  bool searchShown() const { return showSearch_; }
  void refresh();
  void clearLogs();
  void chooseMinLevel(LogLevel level);
  void chooseTtl(int days);
  std::string minLevelChipText() const;
  std::string ttlChipText() const;
  void tapRow(std::size_t index);
  void loadMore();
  LogDetailView* detail() const { return static_cast<LogDetailView*>(flow_.detail()); }
  bool detailPageOpen() const { return flow_.pageOpen(); }
  Gtk::TreeView& list() { return list_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Columns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> bar;
    Gtk::TreeModelColumn<Glib::ustring> text;
    Gtk::TreeModelColumn<bool> progress;
    Gtk::TreeModelColumn<Glib::ustring> background;
    Columns() {
      add(bar);
      add(text);
      add(progress);
      add(background);
    }
  };

  void loadLogs();
  void loadCounts();
  void onScroll();
  void onSearchChanged();
  void onLiveEntry(const LogEntry& entry);
  void flushLive();
  void fillRow(const Gtk::TreeModel::Row& row, const LogEntry& entry);
  void rebuildModel();
  void syncProgressRow();
  void updateBadges();
  void updateBody();
  void rebuildChips();
  static Task<void> runClear(RealtimeLogsScreen* self, AliveToken::Guard guard);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  std::shared_ptr<LogEntryRepository> repository_;
  std::shared_ptr<LogPersistenceService> service_;
  const date::time_zone* zone_ = nullptr;

  std::optional<LogLevel> levelFilter_;
  std::string searchQuery_;
  std::vector<LogEntry> logs_;
  std::size_t offset_ = 0;
  bool hasMore_ = true;
  bool isLoading_ = true;
  bool isLoadingMore_ = false;
  std::map<LogLevel::Value, std::size_t> countsByLevel_;
  std::size_t totalCount_ = 0;
  std::optional<LogEntry> selected_;
  std::optional<std::size_t> selectedIndex_;
  bool showSearch_ = false;
  std::optional<bool> measuredWide_;
  std::vector<LogEntry> pendingLive_;
  unsigned liveSource_ = 0;
  std::size_t liveFlushes_ = 0;
  std::string minLevelText_;
  Timer searchDebounce_;
  Subscription stream_;

  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> model_;
  DeveloperTabStrip* tabs_ = nullptr;
  Gtk::Box chips_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box searchRow_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Entry search_;
  Gtk::Button* searchToggle_ = nullptr;
  Gtk::Stack stack_;
  Gtk::Grid content_;
  Gtk::ScrolledWindow listScroll_;
  Gtk::TreeView list_;
  Gtk::Box right_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label emptyLabel_;
  DeveloperListDetail flow_;
  AliveToken alive_;
};

}  // namespace pdv
