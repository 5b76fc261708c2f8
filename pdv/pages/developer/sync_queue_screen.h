#pragma once
// "Fila de Sincronização": the outgoing queue of the signed-in tenant, five
// tabs by status with their counts, each tab a list (a list model, however
// many items) beside the chosen item's detail, and the manual operations:
// retry, discard, resolve with a note, clean up old synced items. Counts
// follow the queue's health value; the shown tab reloads after every change
// of the queue.

#include <gtkmm.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/sync/sync_queue_item.h"
#include "pdv/pages/developer/developer_parts.h"

namespace pdv {

// One item in full: status, actions, the stored fields, error and payload.
// `onChanged` runs after an action changed the queue (the tab reloads); it
// answers whether the screen is still there for the toast.
class SyncItemDetailView : public Gtk::ScrolledWindow {
 public:
  SyncItemDetailView(ProviderContainer& container, SyncQueueItem item,
                     std::function<bool()> onChanged);

  const SyncQueueItem& item() const { return item_; }
  // The action buttons shown ("Tentar novamente", "Marcar resolvido", …).
  std::vector<Gtk::Button*> actionButtons() const { return buttons_; }

  void retry();
  void discard();
  void resolve();

 private:
  static Task<void> runRetry(SyncItemDetailView* self, AliveToken::Guard guard);
  static Task<void> runDiscard(SyncItemDetailView* self, AliveToken::Guard guard);
  static Task<void> runResolve(SyncItemDetailView* self, AliveToken::Guard guard);

  ProviderContainer& container_;
  SyncQueueItem item_;
  std::function<bool()> onChanged_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 12};
  std::vector<Gtk::Button*> buttons_;
  AliveToken alive_;
};

// The list of one status and the chosen item's detail.
class SyncItemsTab : public Gtk::Box {
 public:
  SyncItemsTab(ProviderContainer& container, SyncItemStatus status);
  ~SyncItemsTab() override;

  SyncItemStatus status() const { return status_; }
  // Reads the tab's list again; the shown list stays until it is in.
  void reload();
  void setWide(bool wide);
  bool wide() const { return flow_.wide(); }

  bool loaded() const { return loaded_; }
  std::uint64_t loadCount() const { return loadCount_; }
  const std::vector<SyncQueueItem>& items() const { return items_; }
  const std::optional<SyncQueueItem>& selectedItem() const { return selected_; }
  // A tap on the row: wide, the item becomes the selected one; narrow, its
  // detail opens as a page of its own.
  void tapRow(std::size_t index);
  // The detail beside the list (wide) or on its page (narrow), if any.
  SyncItemDetailView* detail() const { return static_cast<SyncItemDetailView*>(flow_.detail()); }
  bool detailPageOpen() const { return flow_.pageOpen(); }
  void closeDetailPage();
  Gtk::TreeView& list() { return list_; }
  Gtk::Label& summaryTitle() { return summaryTitle_; }
  // "Limpar antigos" (synced tab with items only).
  Gtk::Button* cleanupButton() { return cleanup_; }
  void cleanup();

 private:
  struct Columns : Gtk::TreeModelColumnRecord {
    Gtk::TreeModelColumn<Glib::ustring> icon;
    Gtk::TreeModelColumn<Glib::ustring> text;
    Gtk::TreeModelColumn<Glib::ustring> chip;
    Columns() {
      add(icon);
      add(text);
      add(chip);
    }
  };

  static Task<void> load(SyncItemsTab* self, AliveToken::Guard guard, std::uint64_t generation);
  static Task<void> runCleanup(SyncItemsTab* self, AliveToken::Guard guard);
  void showItems(std::vector<SyncQueueItem> items);
  void fillSummary();
  // The chosen item's detail for the pane beside the list (its row marked),
  // or nullptr when none is chosen.
  Gtk::Widget* selectedDetail();
  std::function<bool()> reloadAction();

  ProviderContainer& container_;
  SyncItemStatus status_;
  bool loaded_ = false;
  std::uint64_t generation_ = 0;
  std::uint64_t loadCount_ = 0;
  std::vector<SyncQueueItem> items_;
  std::optional<SyncQueueItem> selected_;

  Columns columns_;
  Glib::RefPtr<Gtk::ListStore> model_;
  Gtk::Stack stack_;
  Gtk::Grid content_;
  Gtk::Box left_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box summary_{Gtk::ORIENTATION_VERTICAL, 6};
  Gtk::Box summaryRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label summaryTitle_;
  Gtk::FlowBox chips_;
  Gtk::ScrolledWindow listScroll_;
  Gtk::TreeView list_;
  Gtk::Box right_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button* cleanup_ = nullptr;
  Gtk::Widget* pill_ = nullptr;
  DeveloperListDetail flow_;
  AliveToken alive_;
};

class SyncQueueScreen : public Gtk::Box {
 public:
  static constexpr std::array<SyncItemStatus::Value, 5> kTabs{
      SyncItemStatus::pending, SyncItemStatus::synced, SyncItemStatus::failed,
      SyncItemStatus::resolved, SyncItemStatus::discarded};

  explicit SyncQueueScreen(ProviderContainer& container);
  ~SyncQueueScreen() override;

  DeveloperTabStrip& tabs() { return *tabs_; }
  SyncItemsTab& tab(SyncItemStatus status);
  SyncItemsTab& shownTab();
  void selectTab(SyncItemStatus status);
  // The banner's text, empty without one.
  std::string bannerText() const;
  std::string connectionText() const;
  std::string serviceText() const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void onWatchedChange();

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  DeveloperTabStrip* tabs_ = nullptr;
  Gtk::Box chipsHolder_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box banner_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Stack pages_;
  std::vector<std::unique_ptr<SyncItemsTab>> tabPages_;
  std::string bannerText_;
  std::string connectionText_;
  std::string serviceText_;
  Subscription queueChanges_;
  std::optional<bool> measuredWide_;
  AliveToken alive_;
};

}  // namespace pdv
