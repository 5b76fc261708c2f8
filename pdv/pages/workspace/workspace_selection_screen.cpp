/*
 * Lets a signed-in user pick a tenant and then one of its stores, with both lists side by side in
 * a wide window and one step at a time in a narrow one. rebuild() is the centre: provider changes,
 * a layout switch and both ends of a selection lead to it, and it recreates the view from the
 * status, the stores, the selection, the step and the busy flag. The search entry and the two
 * scrollers are members that move from view to view, so they must be detached before an old view
 * is deleted. Clicks and searches start detached session tasks.
 */
#include "pdv/pages/workspace/workspace_selection_screen.h"

#include "pdv/session/auth_notifier.h"
#include "pdv/session/gate_session_actions.h"
#include "pdv/session/session_providers.h"
#include "ui/widgets/accessible_state.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/state_panels.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

// Returns a managed label, which the container it is packed into will own. For left-aligned text
// both settings matter: halign places the widget, while xalign places the lines inside it once
// they wrap.
Gtk::Label* label(const std::string& text, const char* cssClass, bool centred = false) {
  auto* label = Gtk::manage(new Gtk::Label(text));
  label->get_style_context()->add_class(cssClass);
  label->set_line_wrap(true);
  if (centred) {
    label->set_justify(Gtk::JUSTIFY_CENTER);
  } else {
    label->set_halign(Gtk::ALIGN_START);
    label->set_xalign(0);
  }
  return label;
}

// Appends texts in walk order, with an entry given as its placeholder in brackets, such as
// "[Buscar empresa...]". get_visible() reads a widget's own flag only, so a hidden container must
// stop the descent or its children would still be listed.
void collectTexts(Gtk::Widget& root, std::vector<std::string>& texts) {
  walkWidgets(root, [&texts](Gtk::Widget& widget) {
    if (!widget.get_visible()) {
      return WidgetWalk::skipBelow;
    }
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      texts.push_back(label->get_text());
    }
    if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) {
      texts.push_back("[" + entry->get_placeholder_text() + "]");
    }
    return WidgetWalk::descend;
  });
}

}  // namespace

WorkspaceSelectionScreen::WorkspaceSelectionScreen(ProviderContainer& container,
                                                   Scheduler& scheduler,
                                                   std::vector<AuthPermission> workspaces,
                                                   bool startAtStoreStep)
    : AuthBackdrop(container, false),
      container_(container),
      scheduler_(scheduler),
      watches_(container, [this] { rebuild(); }),
      given_(std::move(workspaces)),
      step_(startAtStoreStep ? Step::store : Step::tenant) {
  set_name("workspace-selection-screen");
  if (startAtStoreStep) {
    // Starting at the store step skips selectTenant(), so the tenant is taken from the signed-in
    // user. The entry made from the tenant's id and name serves until a given workspace of that
    // tenant replaces it; with several matches the last one wins. Without a user the selection
    // stays empty.
    if (auto user = container.read(currentUserProvider)) {
      selected_ = AuthPermission{user->tenant.id, user->tenant.id, user->tenant.name};
      for (const auto& workspace : given_) {
        if (workspace.tenantId == user->tenant.id) {
          selected_ = workspace;
        }
      }
    }
  }
  title_.get_style_context()->add_class("title-large");
  titleStart().pack_start(title_, false, false);

  search_.set_placeholder_text("Buscar empresa...");
  nameFieldByHint(search_);
  search_.set_icon_from_icon_name("system-search-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  search_.signal_changed().connect([this] { searchChanged(); });
  // Enter searches at once. The waiting timer is cancelled first, or the same text would be
  // searched a second time when it fires.
  search_.signal_activate().connect([this] {
    searchTimer_.cancel();
    runSearch(search_.get_text());
  });
  search_.signal_icon_press().connect(
      [this](Gtk::EntryIconPosition position, const GdkEventButton*) {
        // Only the clear icon at the end of the entry acts; a press on the magnifier at the start
        // does nothing.
        if (position != Gtk::ENTRY_ICON_SECONDARY) {
          return;
        }
        // set_text() emits the changed signal before it returns. The flag makes searchChanged()
        // ignore that signal, so clearing gives one immediate search for the empty text and no
        // delayed one.
        clearingSearch_ = true;
        search_.set_text("");
        clearingSearch_ = false;
        searchTimer_.cancel();
        runSearch("");
      });
  tenantScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  tenantScroll_.set_vexpand(true);
  tenantScroll_.add(tenantList_);
  tenantScroll_.get_vadjustment()->signal_value_changed().connect([this] { maybeLoadMore(); });
  storeScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  storeScroll_.set_vexpand(true);
  storeScroll_.add(storeList_);

  holder_.set_hexpand(true);
  holder_.set_vexpand(true);
  setContent(holder_);
  // width_ is still 0 here, so the first build is always narrow. The first allocation of 800
  // pixels or more then queues the switch to the wide layout.
  rebuild();
  show_all();
}

// The search timer and the idle handler both capture this, so they are stopped before the members
// go. The shared widgets leave their parents as well, so that no view still holds a member while
// it is destroyed.
WorkspaceSelectionScreen::~WorkspaceSelectionScreen() {
  searchTimer_.cancel();
  pendingLayout_.disconnect();
  detachShared();
}

void WorkspaceSelectionScreen::on_size_allocate(Gtk::Allocation& allocation) {
  AuthBackdrop::on_size_allocate(allocation);
  width_ = allocation.get_width();
  const auto& workspaces = status_.permissions ? *status_.permissions : given_;
  const bool wide = width_ >= kWideFrom && !workspaces.empty();
  // Replacing children in the middle of an allocation would upset GTK's layout pass, so the
  // rebuild waits for the idle loop. One queued rebuild is enough however often the size changes,
  // because it reads the latest width_. Growing from 790 to 800 queues one; growing from 800 to
  // 900 does not.
  if (wide != wide_ && !pendingLayout_.connected()) {
    pendingLayout_ = Glib::signal_idle().connect([this] {
      rebuild();
      return false;
    });
  }
}

// Takes the member widgets out of whichever managed containers hold them now. Destroying a GTK
// container also destroys its children, which would leave these members unusable for the next
// view. A widget without a parent is skipped, so repeated calls do no harm.
void WorkspaceSelectionScreen::detachShared() {
  for (Gtk::Widget* shared :
       std::initializer_list<Gtk::Widget*>{&search_, &tenantScroll_, &storeScroll_}) {
    if (auto* parent = shared->get_parent()) {
      parent->remove(*shared);
    }
  }
}

Gtk::Button* WorkspaceSelectionScreen::card(const std::string& icon, const std::string& title,
                                            const std::string& subtitle, bool selected) {
  auto* button = Gtk::manage(new Gtk::Button());
  button->get_style_context()->add_class("pdv-card");
  button->get_style_context()->add_class("pdv-workspace-card");
  if (selected) {
    button->get_style_context()->add_class("pdv-selected-card");
  }
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12));
  auto* tile = Gtk::manage(new Gtk::Box());
  tile->set_size_request(48, 48);
  tile->get_style_context()->add_class("pdv-icon-tile");
  auto* image = Gtk::manage(new Gtk::Image());
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  image->set_pixel_size(24);
  tile->pack_start(*image, true, true);
  // A fixed tile: an expanding icon would widen it and push the texts away
  // from the card's left edge by a different amount on each card.
  tile->set_halign(Gtk::ALIGN_START);
  tile->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*tile, false, false);
  auto* texts = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2));
  texts->set_valign(Gtk::ALIGN_CENTER);
  auto* name = label(title, "title-small");
  name->get_style_context()->add_class("bold");
  texts->pack_start(*name, false, false);
  texts->pack_start(*label(subtitle, "body-small"), false, false);
  row->pack_start(*texts, true, true);
  button->add(*row);
  button->set_tooltip_text(title);
  return button;
}

// Recreates the cards and the row below them from the current status. Highlighting compares
// permissionId, not the tenant, and rebuild() asks for it only in the wide layout, where the
// tenants stay visible beside the stores.
void WorkspaceSelectionScreen::fillTenantList(bool highlight) {
  // Deleting a managed child takes it out of its parent too.
  for (auto* child : tenantList_.get_children()) {
    delete child;
  }
  tenantCards_.clear();
  // The old button was deleted with the other children, so the pointer is cleared before anything
  // can read it. It stays null while a page is loading, when offline, or when there are no more
  // pages.
  loadMore_ = nullptr;
  const auto& workspaces = status_.permissions ? *status_.permissions : given_;
  for (const auto& workspace : workspaces) {
    const bool selected =
        highlight && selected_ && selected_->permissionId == workspace.permissionId;
    auto* button = card("go-home-symbolic", workspace.tenantName, "Empresa", selected);
    // The workspace is captured by value because the loop reference points into a list that a
    // later rebuild can replace.
    button->signal_clicked().connect([this, workspace] { selectTenant(workspace); });
    tenantList_.pack_start(*button, false, false);
    tenantCards_.push_back(button);
  }
  const bool canLoadMore = status_.hasMorePermissions && !status_.isOfflineMode;
  if (status_.permissionsLoading) {
    auto* spinner = Gtk::manage(new InlineLoadingIcon(20));
    spinner->set_halign(Gtk::ALIGN_CENTER);
    tenantList_.pack_start(*spinner, false, false);
  } else if (canLoadMore) {
    loadMore_ = Gtk::manage(new Gtk::Button("Carregar mais"));
    loadMore_->set_image_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
    loadMore_->set_always_show_image(true);
    loadMore_->set_relief(Gtk::RELIEF_NONE);
    loadMore_->get_style_context()->add_class("pdv-text");
    loadMore_->set_halign(Gtk::ALIGN_CENTER);
    loadMore_->signal_clicked().connect(
        [this] { container_.read(gateSessionActionsProvider)->loadMorePermissions().detach(); });
    tenantList_.pack_start(*loadMore_, false, false);
  }
  tenantList_.show_all();
}

// Recreates the store cards from stores_. Each handler keeps its own copy of the store, since
// stores_ is assigned anew on every rebuild. No card is marked as selected here.
void WorkspaceSelectionScreen::fillStoreList() {
  // Deleting a managed child takes it out of its parent too.
  for (auto* child : storeList_.get_children()) {
    delete child;
  }
  storeCards_.clear();
  for (const auto& store : stores_) {
    auto* button = card("go-home-symbolic", store.name, "Loja", false);
    button->signal_clicked().connect(
        [this, store] { container_.read(gateSessionActionsProvider)->setStore(store).detach(); });
    storeList_.pack_start(*button, false, false);
    storeCards_.push_back(button);
  }
  storeList_.show_all();
}

Gtk::Widget* WorkspaceSelectionScreen::loadingView() {
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  box->set_valign(Gtk::ALIGN_CENTER);
  box->set_vexpand(true);
  auto* ring = Gtk::manage(new CorvelLoading());
  ring->set_halign(Gtk::ALIGN_CENTER);
  box->pack_start(*ring, false, false);
  box->pack_start(*label("Carregando...", "body-medium", true), false, false);
  return box;
}

// Only the wide layout has a heading inside the panel; the narrow one shows it in title_. The
// panel takes over search_ and tenantScroll_, which must have no parent at this point. Without
// tenantBrowsing the entry stays unparented, which is what searchShown() reports.
Gtk::Widget* WorkspaceSelectionScreen::tenantPanel(bool wide) {
  auto* panel = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  if (wide) {
    panel->pack_start(*label("Selecione a empresa", "title-large"), false, false);
    auto* hint = label("Escolha qual empresa deseja acessar", "body-medium");
    hint->get_style_context()->add_class("pdv-outline-text");
    panel->pack_start(*hint, false, false);
  }
  if (status_.tenantBrowsing) {
    panel->pack_start(search_, false, false);
  }
  panel->pack_start(tenantScroll_, true, true);
  return panel;
}

Gtk::Widget* WorkspaceSelectionScreen::storePanel() {
  auto* panel = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
  panel->pack_start(*label("Selecione a loja", "title-large"), false, false);
  auto* tenant =
      label(selected_ ? selected_->tenantName : "Selecione uma empresa ao lado", "body-medium");
  if (selected_) {
    tenant->get_style_context()->add_class("pdv-accent-text");
  } else {
    tenant->get_style_context()->add_class("pdv-outline-text");
  }
  panel->pack_start(*tenant, false, false);
  auto placeholder = [panel](const char* icon, const char* text, const char* iconClass) {
    auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
    box->set_valign(Gtk::ALIGN_CENTER);
    box->set_vexpand(true);
    auto* image = Gtk::manage(new Gtk::Image());
    image->set_from_icon_name(icon, Gtk::ICON_SIZE_DIALOG);
    image->set_pixel_size(64);
    image->get_style_context()->add_class(iconClass);
    box->pack_start(*image, false, false);
    box->pack_start(*label(text, "body-medium", true), false, false);
    panel->pack_start(*box, true, true);
  };
  // The order of these cases matters. selectTenant() sets selected_ before the session has
  // switched, so stores_ may not belong to it yet; testing busy_ first keeps the list and the "no
  // stores" message off the screen until the answer is in.
  if (busy_) {
    panel->pack_start(*loadingView(), true, true);
  } else if (!selected_) {
    placeholder("go-home-symbolic", "Selecione uma empresa para ver as lojas", "pdv-outline-text");
  } else if (stores_.empty()) {
    placeholder("dialog-warning-symbolic", "Esta empresa não tem lojas disponíveis",
                "pdv-auth-warning");
  } else {
    panel->pack_start(storeScroll_, true, true);
  }
  return panel;
}

// Reads the watched state, clears the old view and builds the new one. It is also the callback of
// watches_, so it has to work at any moment, even halfway through a selection, when busy_ keeps
// the loading view up.
void WorkspaceSelectionScreen::rebuild() {
  // This rebuild already uses the latest width, so a queued layout switch would only repeat the
  // work.
  pendingLayout_.disconnect();
  status_ = watches_.watch(authNotifierProvider);
  stores_ = watches_.watch(userStoresProvider);
  // The session's own list takes over from the one given to the constructor as soon as it exists.
  // The reference points into status_ or given_, so status_ must be assigned before it is bound.
  const auto& workspaces = status_.permissions ? *status_.permissions : given_;
  wide_ = width_ >= kWideFrom && !workspaces.empty();

  // This must come before the deletion below, which would otherwise destroy the member widgets
  // along with their old panels.
  detachShared();
  // Deleting a managed child takes it out of its parent too.
  for (auto* child : holder_.get_children()) {
    delete child;
  }
  // The chip sits in the title bar, outside holder_, so the loop above does not reach it. It is
  // not managed either, hence the explicit removal and delete.
  if (offlineChip_) {
    titleEnd().remove(*offlineChip_);
    delete offlineChip_;
    offlineChip_ = nullptr;
  }
  // Only the wide layout creates this button again, so it is null in the narrow one.
  close_ = nullptr;
  if (status_.isOfflineMode) {
    auto* chip = new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4);
    chip->get_style_context()->add_class("pdv-chip");
    auto* icon = Gtk::manage(new Gtk::Image());
    icon->set_from_icon_name("network-offline-symbolic", Gtk::ICON_SIZE_MENU);
    chip->pack_start(*icon, false, false);
    chip->pack_start(*Gtk::manage(new Gtk::Label("Offline")), false, false);
    titleEnd().pack_start(*chip, false, false);
    chip->show_all();
    offlineChip_ = chip;
  }
  title_.set_text(wide_ ? ""
                        : (step_ == Step::tenant ? "Selecione a empresa" : "Selecione a loja"));
  search_.set_icon_from_icon_name(search_.get_text().empty() ? "" : "edit-clear-symbolic",
                                  Gtk::ENTRY_ICON_SECONDARY);
  search_.set_icon_tooltip_text("Limpar", Gtk::ENTRY_ICON_SECONDARY);

  // Both lists are filled in either layout, even though the narrow one shows a single step.
  // tenantCards_ and storeCards_ therefore also hold cards that are not on screen.
  fillTenantList(wide_);
  fillStoreList();

  Gtk::Widget* content = nullptr;
  if (wide_) {
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 24));
    row->set_homogeneous(false);
    auto* tenants = tenantPanel(true);
    tenants->set_size_request(360, -1);
    row->pack_start(*tenants, false, true);
    auto* divider = Gtk::manage(new Gtk::Separator(Gtk::ORIENTATION_VERTICAL));
    divider->get_style_context()->add_class("pdv-divider");
    row->pack_start(*divider, false, false);
    row->pack_start(*storePanel(), true, true);
    auto* glass = Gtk::manage(new GlassCard(*row, 32, 16));
    // The card leaves 96 pixels free in total at the sides and stops growing at 1080: a width of
    // 1000 gives 904, and 1176 or more gives 1080.
    glass->set_size_request(std::min(1080, std::max(600, width_ - 96)), 560);
    auto* overlay = Gtk::manage(new Gtk::Overlay());
    overlay->add(*glass);
    close_ = Gtk::manage(new Gtk::Button());
    close_->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
    close_->set_relief(Gtk::RELIEF_NONE);
    setIconTooltip(*close_, "Fechar");
    close_->set_halign(Gtk::ALIGN_END);
    close_->set_valign(Gtk::ALIGN_START);
    close_->set_margin_top(8);
    close_->set_margin_end(8);
    // Closing does not just hide the selection: it logs the user out.
    close_->signal_clicked().connect(
        [this] { container_.read(gateSessionActionsProvider)->logout().detach(); });
    overlay->add_overlay(*close_);
    overlay->set_halign(Gtk::ALIGN_CENTER);
    overlay->set_valign(Gtk::ALIGN_CENTER);
    content = overlay;
  } else {
    auto* column = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12));
    // The column keeps between 320 and 480 pixels: a width of 400 gives 368, and the first build
    // with width 0 gives 320 instead of a negative size.
    column->set_size_request(std::min(480, std::max(320, width_ - 32)), -1);
    column->set_halign(Gtk::ALIGN_CENTER);
    column->set_margin_top(16);
    column->set_margin_bottom(16);
    if (busy_) {
      column->pack_start(*loadingView(), true, true);
    } else if (step_ == Step::tenant) {
      column->pack_start(*tenantPanel(false), true, true);
    } else {
      column->pack_start(storeScroll_, true, true);
    }
    content = column;
  }
  holder_.pack_start(*content, true, true);
  holder_.show_all();
  // The entry animation belongs to the first build only; later rebuilds change the content of the
  // same holder_ without playing it again.
  if (!entered_) {
    entered_ = true;
    entry_ = std::make_unique<EntryMotion>(scheduler_, holder_);
    entry_->play();
  }
}

// Walks all of holder_, so the wide layout yields the tenant side as well as the store side. The
// title and the offline chip live in the title bar and are not included.
std::vector<std::string> WorkspaceSelectionScreen::shownTexts() {
  std::vector<std::string> texts;
  collectTexts(holder_, texts);
  return texts;
}

void WorkspaceSelectionScreen::searchChanged() {
  if (clearingSearch_) {
    return;
  }
  search_.set_icon_from_icon_name(search_.get_text().empty() ? "" : "edit-clear-symbolic",
                                  Gtk::ENTRY_ICON_SECONDARY);
  // Waits 350 ms before searching, and reads the text when the timer fires, not when it is set.
  // The timer is kept in a member so that Enter, the clear icon and the destructor can cancel it.
  searchTimer_ = scheduler_.after(kSearchDelay, [this] { runSearch(search_.get_text()); });
}

void WorkspaceSelectionScreen::runSearch(const std::string& text) {
  container_.read(gateSessionActionsProvider)->searchTenants(text).detach();
}

void WorkspaceSelectionScreen::maybeLoadMore() {
  auto adjustment = tenantScroll_.get_vadjustment();
  // Counts as near the end within 100 pixels of the bottom. With a content height of 1000 and a
  // page of 400, loading starts from scroll position 500. The loading flag keeps further scroll
  // events from asking for another page once a rebuild has picked it up.
  const bool nearEnd =
      adjustment->get_value() + adjustment->get_page_size() >= adjustment->get_upper() - 100;
  if (nearEnd && !status_.isOfflineMode && status_.hasMorePermissions &&
      !status_.permissionsLoading) {
    container_.read(gateSessionActionsProvider)->loadMorePermissions().detach();
  }
}

void WorkspaceSelectionScreen::selectTenant(const AuthPermission& workspace) {
  // One selection runs at a time: further clicks are dropped until runSelectTenant() clears the
  // flag.
  if (busy_) {
    return;
  }
  busy_ = true;
  selected_ = workspace;
  rebuild();
  runSelectTenant(this, alive_.guard(), workspace).detach();
}

// The task is detached and can outlive the screen, so it is static and takes a guard to check
// before it touches self after a wait. The workspace is passed by value to live in the coroutine's
// own frame.
Task<void> WorkspaceSelectionScreen::runSelectTenant(WorkspaceSelectionScreen* self,
                                                     AliveToken::Guard alive,
                                                     AuthPermission workspace) {
  const bool offline = self->status_.isOfflineMode;
  auto actions = self->container_.read(gateSessionActionsProvider);
  auto& container = self->container_;
  bool failed = false;
  std::string message;
  if (offline) {
    failed = !(co_await actions->selectOfflineTenant(workspace.tenantId));
    message = "Dados offline não encontrados para esta empresa";
  } else {
    // The online call returns no result, so success is read from the session state afterwards. The
    // offline call answers directly, and false means that no tenant data was found.
    co_await actions->selectPermission(workspace.permissionId);
    if (alive) {
      const auto& status = container.read(authNotifierProvider);
      failed = status.state == AuthState::error;
      message = status.error.value_or("Erro ao selecionar empresa");
    }
  }
  if (!alive) {
    co_return;
  }
  if (failed) {
    // Everything selectTenant() set is undone, so the tenants can be clicked again and none stays
    // highlighted.
    self->busy_ = false;
    self->selected_.reset();
    container.read(toastProvider.notifier()).error(message);
    self->rebuild();
    co_return;
  }
  const auto stores = container.read(userStoresProvider);
  const bool hasUser = container.read(currentUserProvider).has_value();
  // A single store leaves nothing to choose and is set right away, with busy_ left on. With three
  // stores the step moves on to the store list. With none, the narrow layout returns to the
  // tenants and the wide one shows the "no stores" message.
  if (hasUser && stores.size() == 1) {
    // The loading view stays until the gate moves on.
    co_await actions->setStore(stores.front());
    co_return;
  }
  self->busy_ = false;
  if (hasUser && stores.size() > 1) {
    self->step_ = Step::store;
  }
  self->rebuild();
}

}  // namespace pdv
