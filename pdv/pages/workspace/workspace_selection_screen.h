#pragma once

#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/time/scheduler.h"
#include "core/models/auth/auth_permission.h"
#include "core/models/auth/auth_user.h"
#include "pdv/session/auth_status.h"
#include "pdv/widgets/auth/auth_backdrop.h"
#include "ui/motion/entry_motion.h"

namespace pdv {

// Where the operator works: first the workspace (a tenant, "Empresa") when
// the session offers several, then the store ("Loja"). Each choice changes
// the session or the active store; the gate moves on by itself.
class WorkspaceSelectionScreen : public AuthBackdrop {
 public:
  enum class Step { tenant, store };
  static constexpr std::chrono::milliseconds kSearchDelay{350};
  static constexpr int kWideFrom = 800;

  WorkspaceSelectionScreen(ProviderContainer& container, Scheduler& scheduler,
                           std::vector<AuthPermission> workspaces, bool startAtStoreStep);
  ~WorkspaceSelectionScreen() override;

  Step step() const { return step_; }
  bool busy() const { return busy_; }
  // The choices are shown and their entry animation has ended.
  bool entered() const { return entry_ != nullptr && entry_->done(); }
  bool wideLayout() const { return wide_; }
  const std::optional<AuthPermission>& selectedWorkspace() const { return selected_; }

  // The title in the narrow layout (empty in the wide one).
  Gtk::Label& titleLabel() { return title_; }
  Gtk::Entry& searchEntry() { return search_; }
  bool searchShown() const { return search_.get_parent() != nullptr; }
  const std::vector<Gtk::Button*>& tenantCards() const { return tenantCards_; }
  const std::vector<Gtk::Button*>& storeCards() const { return storeCards_; }
  Gtk::Button* loadMoreButton() { return loadMore_; }
  Gtk::Widget* offlineChip() { return offlineChip_; }
  Gtk::Button* closeButton() { return close_; }
  Gtk::ScrolledWindow& tenantScroller() { return tenantScroll_; }
  // The texts of the store panel (wide) or the shown step (narrow).
  std::vector<std::string> shownTexts();

  void selectTenant(const AuthPermission& workspace);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  static Task<void> runSelectTenant(WorkspaceSelectionScreen* self, AliveToken::Guard alive,
                                    AuthPermission workspace);
  void rebuild();
  Gtk::Widget* tenantPanel(bool wide);
  Gtk::Widget* storePanel();
  Gtk::Widget* loadingView();
  Gtk::Button* card(const std::string& icon, const std::string& title, const std::string& subtitle,
                    bool selected);
  void fillTenantList(bool highlight);
  void fillStoreList();
  void searchChanged();
  void runSearch(const std::string& text);
  void maybeLoadMore();
  void detachShared();

  ProviderContainer& container_;
  Scheduler& scheduler_;
  ProviderSubscriptionSet watches_;
  std::vector<AuthPermission> given_;
  AuthStatus status_;
  std::vector<AuthStore> stores_;
  Step step_;
  std::optional<AuthPermission> selected_;
  bool busy_ = false;
  bool wide_ = false;
  int width_ = 0;
  sigc::connection pendingLayout_;

  Gtk::Box holder_;
  Gtk::Label title_;
  Gtk::Widget* offlineChip_ = nullptr;
  Gtk::Entry search_;
  bool clearingSearch_ = false;
  Timer searchTimer_;
  Gtk::ScrolledWindow tenantScroll_;
  Gtk::Box tenantList_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::ScrolledWindow storeScroll_;
  Gtk::Box storeList_{Gtk::ORIENTATION_VERTICAL, 8};
  std::vector<Gtk::Button*> tenantCards_;
  std::vector<Gtk::Button*> storeCards_;
  Gtk::Button* loadMore_ = nullptr;
  Gtk::Button* close_ = nullptr;
  Gtk::Widget* animated_ = nullptr;
  std::unique_ptr<EntryMotion> entry_;
  bool entered_ = false;
  AliveToken alive_;
};

}  // namespace pdv
