#include "pdv/pages/profile/profile_page.h"

#include "base/providers/async_value.h"
#include "core/logging/logger.h"
#include "core/sync/sync_providers.h"
#include "core/theme/app_palette.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/pages/board/board_style.h"
#include "pdv/ports/fiscal_service.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/profile_session_actions.h"
#include "pdv/session/profile_texts.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/app_top_bar.h"
#include "ui/dialog/app_dialog.h"
#include "ui/toast/toast_notifier.h"
#include "ui/widgets/chip_group.h"
#include "ui/widgets/widget_style.h"
#include "ui/widgets/widget_walk.h"

namespace pdv {

namespace {

constexpr Argb kProfileViolet = 0xFF8B5CF6;

Gtk::Box* profileCardFrame(const std::string& name, const std::string& icon,
                           const std::string& title, const std::string& subtitle) {
  auto* card = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  card->set_name(name);
  card->get_style_context()->add_class("pdv-surface");
  setWidgetStyle(*card, "box { border-radius: 16px; padding: 16px; }");
  if (title.empty()) {
    return card;
  }
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* square = Gtk::make_managed<Gtk::Box>();
  square->set_valign(Gtk::ALIGN_CENTER);
  setWidgetStyle(*square, "box { border-radius: 10px; padding: 8px; background-color: " +
                              argbToCss(kProfileViolet, 15) + "; }");
  square->pack_start(*boardIcon(icon, 20, argbToCss(kProfileViolet)), Gtk::PACK_SHRINK);
  header->pack_start(*square, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*boardLabel(title, {"title-small", "bold"}), Gtk::PACK_SHRINK);
  if (!subtitle.empty()) {
    texts->pack_start(*boardLabel(subtitle, {"body-small", "dim-label"}), Gtk::PACK_SHRINK);
  }
  header->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  card->pack_start(*header, Gtk::PACK_SHRINK);
  return card;
}

Gtk::Widget* profileHint(const std::string& text) {
  Gtk::Label* label = boardLabel(text, {"body-small", "dim-label"});
  label->set_line_wrap(true);
  return label;
}

Gtk::Widget* profileActiveBadge() {
  return boardLabel("Ativa", {"label-small", "bold"},
                    "color: " + argbToCss(AppPalette::accent) +
                        "; background-color: " + argbToCss(AppPalette::accent, 15) +
                        "; border-radius: 9999px; padding: 2px 10px;");
}

Gtk::Button* profileSwitchButton(const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  row->pack_start(*boardIcon("media-playlist-repeat-symbolic", 16), Gtk::PACK_SHRINK);
  row->pack_start(*boardLabel("Trocar", {"semibold"}), Gtk::PACK_SHRINK);
  button->add(*row);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

Gtk::Widget* profileChip(const std::string& icon, const std::string& text, bool primary) {
  const Argb colour = primary ? AppPalette::accent : AppPalette::mutedText;
  auto* chip = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  setWidgetStyle(*chip, "box { border-radius: 9999px; padding: 2px 10px; background-color: " +
                            argbToCss(colour, 12) + "; }");
  chip->pack_start(*boardIcon(icon, 14, argbToCss(colour)), Gtk::PACK_SHRINK);
  chip->pack_start(*boardLabel(text, {"label-small"}, "color: " + argbToCss(colour) + ";"),
                   Gtk::PACK_SHRINK);
  return chip;
}

// A list's loading bar, its failure or its empty hint under the card's
// header; false when the list has rows to show.
template <class T>
bool profileListState(Gtk::Box& card, const AsyncValue<std::vector<T>>& list,
                      const std::string& failurePrefix, const std::string& emptyHint) {
  if (list.isLoading() && !list.hasValue()) {
    auto* bar = Gtk::make_managed<Gtk::ProgressBar>();
    bar->pulse();
    card.pack_start(*bar, Gtk::PACK_SHRINK);
    return true;
  }
  if (!list.hasValue()) {
    card.pack_start(*profileHint(failurePrefix + list.errorMessage()), Gtk::PACK_SHRINK);
    return true;
  }
  if (list.value().empty()) {
    card.pack_start(*profileHint(emptyHint), Gtk::PACK_SHRINK);
    return true;
  }
  return false;
}

// A company or store: a tick, the name in bold and "Ativa" when it is the
// session's; otherwise `idleIcon`, the name and a "Trocar" button, which is
// returned.
Gtk::Button* profileChoiceRow(Gtk::Box& row, bool current, const std::string& idleIcon,
                              Gtk::Widget& texts, const std::string& switchName) {
  row.pack_start(*boardIcon(current ? "object-select-symbolic" : idleIcon, 20,
                            argbToCss(current ? AppPalette::accent : AppPalette::mutedText)),
                 Gtk::PACK_SHRINK);
  row.pack_start(texts, Gtk::PACK_EXPAND_WIDGET);
  if (current) {
    Gtk::Widget* badge = profileActiveBadge();
    badge->set_valign(Gtk::ALIGN_CENTER);
    row.pack_start(*badge, Gtk::PACK_SHRINK);
    return nullptr;
  }
  Gtk::Button* button = profileSwitchButton(switchName);
  row.pack_start(*button, Gtk::PACK_SHRINK);
  return button;
}

void profileDivided(Gtk::Box& card, std::vector<Gtk::Widget*> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      card.pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    }
    card.pack_start(*rows[i], Gtk::PACK_SHRINK);
  }
}

void profileCollectTexts(Gtk::Widget& root, std::vector<std::string>& out) {
  walkWidgets(root, [&out](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label != nullptr && label->get_mapped()) {
      out.push_back(label->get_text());
    }
    return WidgetWalk::descend;
  });
}

}  // namespace

ProfilePage::ProfilePage(ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      watches_(container, [this] { refresh(); }) {
  set_name("profile-page");
  get_style_context()->add_class("pdv-page");
  AppTopBarOptions bar;
  bar.titleText = "Perfil";
  pack_start(*Gtk::manage(new AppTopBar(container_, std::move(bar))), Gtk::PACK_SHRINK);
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  columns_.set_border_width(16);
  columns_.pack_start(left_, Gtk::PACK_EXPAND_WIDGET);
  columns_.pack_start(right_, Gtk::PACK_SHRINK);
  scroller_.add(columns_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  refresh();
  show_all();
}

ProfilePage::~ProfilePage() {
  layoutIdle_.disconnect();
}

void ProfilePage::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool two = allocation.get_width() >= kTwoColumnsFrom;
  // The right column a third of the width, so the left one is twice as wide.
  const int right = two ? std::max(0, allocation.get_width() - 48) / 3 : -1;
  int current = 0;
  int ignored = 0;
  right_.get_size_request(current, ignored);
  if (two == twoColumns_ && current == right) {
    return;
  }
  layoutIdle_.disconnect();
  layoutIdle_ = Glib::signal_idle().connect([this, two, right] {
    right_.set_size_request(right, -1);
    if (two != twoColumns_) {
      twoColumns_ = two;
      layoutCards();
    }
    return false;
  });
}

void ProfilePage::refresh() {
  const std::optional<AuthUser>& user = watches_.watch(currentUserProvider);
  const auto& tenants = watches_.watch(userAvailableTenantsProvider);
  const auto& groups = watches_.watch(currentUserGroupsProvider);
  const std::optional<AuthStore>& active = watches_.watch(activeStoreNotifierProvider);
  const bool offline = watches_.watch(isOfflineModeProvider);
  // Followed so "Sair" can tell at once how many changes are waiting.
  watches_.watch(pendingSyncCountStreamProvider);
  std::string key = user ? boost::json::serialize(user->toJson()) : "-";
  key += "|" + std::string(tenants.isLoading() ? "L" : "") + tenants.errorMessage();
  if (tenants.hasValue()) {
    for (const OfflineTenant& t : tenants.value()) {
      key += t.tenantId + ":" + t.tenantName + ":" + std::to_string(t.storeIds.size()) + ",";
    }
  }
  key += "|" + std::string(groups.isLoading() ? "L" : "") + groups.errorMessage();
  if (groups.hasValue()) {
    for (const GroupModel& g : groups.value()) {
      key += g.id + ":" + g.name + ":" + std::to_string(g.roles.size()) + ":" +
             std::to_string(g.apps.size()) + ",";
    }
  }
  key += "|" + (active ? active->id : std::string()) + "|" + (offline ? "off" : "on");
  if (key == key_) {
    return;
  }
  key_ = key;
  for (auto& [name, card] : cards_) {
    if (Gtk::Container* parent = card->get_parent()) {
      parent->remove(*card);
    }
    delete card;
  }
  cards_.clear();
  tenantSwitches_.clear();
  storeSwitches_.clear();
  logout_ = nullptr;
  cards_["identity"] = identityCard();
  cards_["tenants"] = tenantsCard();
  cards_["stores"] = storesCard();
  cards_["groups"] = groupsCard();
  cards_["session"] = sessionCard();
  layoutCards();
}

void ProfilePage::layoutCards() {
  // The cards move between the columns; they are deleted only when built
  // again.
  for (Gtk::Box* column : {&left_, &right_}) {
    for (Gtk::Widget* child : column->get_children()) {
      column->remove(*child);
    }
  }
  const std::vector<std::string> leftNames =
      twoColumns_ ? std::vector<std::string>{"identity", "tenants", "stores"}
                  : std::vector<std::string>{"identity", "tenants", "stores", "groups", "session"};
  for (const std::string& name : leftNames) {
    left_.pack_start(*cards_.at(name), Gtk::PACK_SHRINK);
  }
  if (twoColumns_) {
    for (const char* name : {"groups", "session"}) {
      right_.pack_start(*cards_.at(name), Gtk::PACK_SHRINK);
    }
  }
  right_.set_visible(twoColumns_);
  left_.show_all();
  if (twoColumns_) {
    right_.show_all();
  }
}

Gtk::Widget* ProfilePage::identityCard() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  Gtk::Box* card = profileCardFrame("profile-identity", "", "", "");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  Gtk::Label* avatar =
      boardLabel(operatorInitials(user ? std::optional<std::string>(user->name) : std::nullopt),
                 {"title-large", "bold"},
                 "color: #FFFFFF; background-color: " + argbToCss(kProfileViolet) +
                     "; border-radius: 9999px; min-width: 64px; min-height: 64px;");
  avatar->set_halign(Gtk::ALIGN_CENTER);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  avatar->set_xalign(0.5);
  avatar->set_justify(Gtk::JUSTIFY_CENTER);
  avatar->set_size_request(64, 64);
  row->pack_start(*avatar, Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->pack_start(*boardLabel(user && !user->name.empty() ? user->name : "-",
                                {"title-medium", "bold"}),
                    Gtk::PACK_SHRINK);
  std::string second = "-";
  if (user && user->email && !user->email->empty()) {
    second = *user->email;
  } else if (user && user->username && !user->username->empty()) {
    second = *user->username;
  }
  texts->pack_start(*boardLabel(second, {"body-medium", "dim-label"}), Gtk::PACK_SHRINK);
  if (user && !user->tenant.name.empty()) {
    texts->pack_start(*boardLabel(user->tenant.name, {"body-small", "dim-label"}),
                      Gtk::PACK_SHRINK);
  }
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  card->pack_start(*row, Gtk::PACK_SHRINK);
  return card;
}

Gtk::Widget* ProfilePage::tenantsCard() {
  Gtk::Box* card = profileCardFrame("profile-tenants", "go-home-symbolic", "Empresas",
                                    "Empresas em que você tem acesso.");
  const auto& tenants = container_.read(userAvailableTenantsProvider);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (profileListState(*card, tenants, "Erro ao carregar empresas: ",
                       "Nenhuma empresa disponível offline.")) {
    return card;
  }
  std::vector<Gtk::Widget*> rows;
  for (const OfflineTenant& tenant : tenants.value()) {
    const bool current = user && user->tenant.id == tenant.tenantId;
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*boardLabel(tenant.tenantName, {current ? "bold" : "body-medium"}),
                      Gtk::PACK_SHRINK);
    texts->pack_start(*boardLabel(profileStoreCount(tenant.storeIds.size()),
                                  {"body-small", "dim-label"}),
                      Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    if (Gtk::Button* button = profileChoiceRow(*row, current, "go-home-symbolic", *texts,
                                               "tenant-switch-" + tenant.tenantId)) {
      button->signal_clicked().connect([this, tenant] { switchTo(tenant); });
      tenantSwitches_[tenant.tenantId] = button;
    }
    rows.push_back(row);
  }
  profileDivided(*card, rows);
  return card;
}

Gtk::Widget* ProfilePage::storesCard() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const std::optional<AuthStore> active = container_.read(activeStoreNotifierProvider);
  const std::size_t count = user ? user->stores.size() : 0;
  Gtk::Box* card = profileCardFrame(
      "profile-stores", "emblem-shared-symbolic", "Lojas",
      count == 1 ? "Loja vinculada a este usuário." : "Lojas que este usuário pode acessar.");
  if (count == 0) {
    card->pack_start(*profileHint("Nenhuma loja disponível."), Gtk::PACK_SHRINK);
    return card;
  }
  std::vector<Gtk::Widget*> rows;
  for (const AuthStore& store : user->stores) {
    const bool current = active && active->id == store.id;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    if (Gtk::Button* button =
            profileChoiceRow(*row, current, "radio-symbolic",
                             *boardLabel(store.name, {current ? "bold" : "body-medium"}),
                             "store-switch-" + store.id)) {
      button->signal_clicked().connect([this, store] {
        container_.read(profileSessionActionsProvider)->setStore(store).detach();
      });
      storeSwitches_[store.id] = button;
    }
    rows.push_back(row);
  }
  profileDivided(*card, rows);
  return card;
}

Gtk::Widget* ProfilePage::groupsCard() {
  Gtk::Box* card = profileCardFrame("profile-groups", "security-high-symbolic",
                                    "Grupos e permissões",
                                    "Grupos e funções atribuídas a este usuário.");
  const auto& groups = container_.read(currentUserGroupsProvider);
  if (profileListState(*card, groups, "Erro ao carregar grupos: ", "Nenhum grupo vinculado.")) {
    return card;
  }
  std::vector<Gtk::Widget*> rows;
  for (const GroupModel& group : groups.value()) {
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    title->pack_start(*boardIcon("system-users-symbolic", 18, argbToCss(AppPalette::accent)),
                      Gtk::PACK_SHRINK);
    title->pack_start(*boardLabel(group.name, {"bold"}), Gtk::PACK_SHRINK);
    column->pack_start(*title, Gtk::PACK_SHRINK);
    if (!group.roles.empty()) {
      std::vector<Gtk::Widget*> chips;
      for (const std::string& role : group.roles) {
        chips.push_back(profileChip("object-select-symbolic", role, true));
      }
      column->pack_start(*Gtk::make_managed<ChipGroup>("PERMISSÕES", chips), Gtk::PACK_SHRINK);
    }
    if (!group.apps.empty()) {
      std::vector<Gtk::Widget*> chips;
      for (const std::string& app : group.apps) {
        chips.push_back(profileChip("view-app-grid-symbolic", app, false));
      }
      column->pack_start(*Gtk::make_managed<ChipGroup>("APLICATIVOS", chips), Gtk::PACK_SHRINK);
    }
    rows.push_back(column);
  }
  profileDivided(*card, rows);
  return card;
}

Gtk::Widget* ProfilePage::sessionCard() {
  Gtk::Box* card = profileCardFrame("profile-session", "dialog-password-symbolic", "Sessão",
                                    "Encerre esta sessão neste dispositivo.");
  const bool offline = container_.read(isOfflineModeProvider);
  auto* state = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  state->pack_start(*boardIcon(offline ? "network-offline-symbolic" : "weather-overcast-symbolic",
                               18, argbToCss(AppPalette::mutedText)),
                    Gtk::PACK_SHRINK);
  state->pack_start(*boardLabel(offline ? "Offline" : "Online", {"body-medium"}),
                    Gtk::PACK_SHRINK);
  card->pack_start(*state, Gtk::PACK_SHRINK);
  logout_ = Gtk::make_managed<Gtk::Button>();
  logout_->set_name("profile-logout");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_halign(Gtk::ALIGN_CENTER);
  const std::string red = argbToCss(AppPalette::error);
  row->pack_start(*boardIcon("system-log-out-symbolic", 16, red), Gtk::PACK_SHRINK);
  row->pack_start(*boardLabel("Sair", {"semibold"}, "color: " + red + ";"),
                  Gtk::PACK_SHRINK);
  logout_->add(*row);
  setWidgetStyle(*logout_, "button { border: 1px solid " + red + "; border-radius: 8px; }");
  logout_->signal_clicked().connect([this] { logout(); });
  card->pack_start(*logout_, Gtk::PACK_SHRINK);
  return card;
}

std::vector<std::string> ProfilePage::cardTexts(const std::string& name) const {
  std::vector<std::string> out;
  if (Gtk::Widget* widget = card(name)) {
    profileCollectTexts(*widget, out);
  }
  return out;
}

Gtk::Widget* ProfilePage::card(const std::string& name) const {
  const auto found = cards_.find(name);
  return found == cards_.end() ? nullptr : found->second;
}

Gtk::Button* ProfilePage::tenantSwitch(const std::string& tenantId) const {
  const auto found = tenantSwitches_.find(tenantId);
  return found == tenantSwitches_.end() ? nullptr : found->second;
}

Gtk::Button* ProfilePage::storeSwitch(const std::string& storeId) const {
  const auto found = storeSwitches_.find(storeId);
  return found == storeSwitches_.end() ? nullptr : found->second;
}

void ProfilePage::switchTo(const OfflineTenant& tenant) {
  if (!busy_) {
    runSwitch(this, alive_.guard(), tenant).detach();
  }
}

void ProfilePage::logout() {
  if (!busy_) {
    runLogout(this, alive_.guard()).detach();
  }
}

Task<void> ProfilePage::runSwitch(ProfilePage* self, AliveToken::Guard alive,
                                  OfflineTenant tenant) {
  ProviderContainer& container = self->container_;
  self->busy_ = true;
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("media-playlist-repeat-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(48);
  Task<std::optional<bool>> asking = AppDialog::confirm(
      *self, "Trocar de empresa?",
      "A sessão atual será reconectada em " + tenant.tenantName +
          ". Você precisará escolher a loja novamente.",
      "Trocar", "Cancelar", icon);
  const std::optional<bool> confirmed = co_await std::move(asking);
  if (!alive) {
    co_return;
  }
  self->busy_ = false;
  if (confirmed != true) {
    co_return;
  }
  std::shared_ptr<ProfileSessionActions> session = container.read(profileSessionActionsProvider);
  ToastNotifier& toasts = container.read(toastProvider.notifier());
  const std::string failure = "Não foi possível trocar para " + tenant.tenantName + ".";
  // Nothing is closed for a company this device cannot open.
  if (!session->canSwitchTenant(tenant.tenantId)) {
    toasts.error(failure);
    co_return;
  }
  const std::optional<AuthStore> previousStore = container.read(activeStoreNotifierProvider);
  Task<void> disconnecting = session->disconnect();
  co_await std::move(disconnecting);
  Task<void> clearing = session->clearStore();
  co_await std::move(clearing);
  bool switched = false;
  try {
    Task<bool> switching = session->switchTenant(tenant.tenantId);
    switched = co_await std::move(switching);
  } catch (const std::exception& e) {
    createLogger("ProfilePage")->warn("Switching company failed: {}", e.what());
  }
  if (switched) {
    co_return;
  }
  // The session stays where it was: its store back and its connection open.
  if (previousStore) {
    Task<void> restoring = session->setStore(*previousStore);
    co_await std::move(restoring);
  }
  Task<void> reconnecting = session->reconnect();
  co_await std::move(reconnecting);
  toasts.error(failure);
}

Task<void> ProfilePage::runLogout(ProfilePage* self, AliveToken::Guard alive) {
  ProviderContainer& container = self->container_;
  self->busy_ = true;
  const auto& pending = container.read(pendingSyncCountStreamProvider);
  const std::int64_t waiting = pending.hasValue() ? pending.value() : 0;
  // A note nobody could write yet is lost if the application closes after
  // the sign-out: the operator reads that before leaving.
  const std::size_t onlyInMemory = container.read(fiscalNotesOnlyInMemoryProvider)();
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(onlyInMemory > 0 ? "dialog-warning-symbolic" : "system-log-out-symbolic",
                           Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(48);
  Task<std::optional<bool>> asking =
      AppDialog::confirm(*self, "Sair?", profileLogoutMessage(waiting, onlyInMemory),
                         onlyInMemory > 0 ? "Sair mesmo assim" : "Sair", "Cancelar", icon, true);
  const std::optional<bool> confirmed = co_await std::move(asking);
  if (!alive) {
    co_return;
  }
  self->busy_ = false;
  if (confirmed != true) {
    co_return;
  }
  std::shared_ptr<ProfileSessionActions> session = container.read(profileSessionActionsProvider);
  Task<void> disconnecting = session->disconnect();
  co_await std::move(disconnecting);
  Task<void> ending = session->logout();
  co_await std::move(ending);
}

}  // namespace pdv
