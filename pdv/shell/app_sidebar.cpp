/*
 * Builds the app's side navigation as a GTK box in one of two shapes, a narrow rail or a wide
 * drawer with texts. The constructor lays out the fixed parts; refresh() then fills them from
 * watched providers and runs again when one changes, rebuilding the tiles if the set of sections
 * differs. Router changes take a second path, through updateCurrentFromRouter() to markCurrent(),
 * which highlights the open section. Clicks close the drawer before they navigate, and that can
 * destroy the sidebar, so the handlers copy what they need from the members first.
 * showSidebarDrawer() creates the drawer shape and waits until it closes.
 */
#include "pdv/shell/app_sidebar.h"

#include <algorithm>
#include <cmath>

#include "core/logging/logger.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/chrome/chrome_status_texts.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/order/open_orders_notifier.h"
#include "pdv/router/pdv_routes.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/chrome_style.h"
#include "pdv/shell/chrome_watch.h"
#include "pdv/shell/platform_drawer.h"
#include "pdv/shell/status_dot.h"
#include "pdv/shell/store_status_dialog.h"
#include "pdv/store_status/store_status_view.h"
#include "ui/assets/asset_directory.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"
#include "ui/theme/theme_mode.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_state.h"
#include "ui/widgets/announcement.h"
#include "ui/widgets/drawn_area.h"
#include "ui/widgets/whatsapp_glyph.h"

namespace pdv {

namespace {

constexpr int kRailWidth = 70;
constexpr int kDrawerWidth = 280;

// The size request is made before loading, so a logo that cannot be read leaves an empty square of
// the same size and the layout does not shift.
Gtk::Image* logoImage(ProviderContainer& container, int size) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_name("sidebar-logo");
  image->set_size_request(size, size);
  try {
    const auto file = container.read(assetDirectoryProvider) / "logo.png";
    // The last argument keeps the aspect ratio: the picture is fitted inside the square, not
    // stretched to it.
    image->set(Gdk::Pixbuf::create_from_file(file.string(), size, size, true));
  } catch (const Glib::Error& e) {
    // Glib::Error does not derive from std::exception in this gtkmm generation, so the pixbuf's
    // errors need a handler of their own beside the one for the provider read.
    createLogger("AppSidebar")->warn("Logo not loaded: {}", e.what().raw());
  } catch (const std::exception& e) {
    createLogger("AppSidebar")->warn("Logo not loaded: {}", e.what());
  }
  return image;
}

void flatButton(Gtk::Button& button, const char* cssClass) {
  button.set_relief(Gtk::RELIEF_NONE);
  // Reached with Tab and the arrows, pressed with Enter or Space; a click
  // leaves the focus where it was.
  button.set_focus_on_click(false);
  button.get_style_context()->add_class(cssClass);
}

}  // namespace

AppSidebar::AppSidebar(ProviderContainer& container, AppSidebarOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      options_(std::move(options)),
      watches_(container, [this] { refresh(); }) {
  ensureChromeStyle(container_);
  set_name(options_.asDrawer ? "app-sidebar-drawer" : "app-sidebar");
  get_style_context()->add_class(options_.asDrawer ? "pdv-sidebar-drawer" : "pdv-sidebar");
  set_size_request(options_.asDrawer ? kDrawerWidth : kRailWidth, -1);
  // Without a router the sidebar is still built and shown; tile clicks then do no more than close
  // the drawer, and no section change is followed.
  try {
    router_ = container_.read(appRouterProvider);
  } catch (const std::exception& e) {
    createLogger("AppSidebar")->warn("No router for the sidebar: {}", e.what());
  }

  if (options_.asDrawer) {
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    header->set_size_request(-1, 70);
    header->set_margin_start(16);
    header->pack_start(*logoImage(container_, 40), Gtk::PACK_SHRINK);
    auto* brand = Gtk::make_managed<Gtk::Label>("Corvel");
    brand->get_style_context()->add_class("title-large");
    brand->get_style_context()->add_class("bold");
    header->pack_start(*brand, Gtk::PACK_SHRINK);
    pack_start(*header, Gtk::PACK_SHRINK);
    auto* line = Gtk::make_managed<Gtk::Separator>();
    line->get_style_context()->add_class("pdv-divider");
    pack_start(*line, Gtk::PACK_SHRINK);
  } else {
    auto* logoArea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    logoArea->set_size_request(-1, 70);
    auto* logo = logoImage(container_, 48);
    logo->set_valign(Gtk::ALIGN_CENTER);
    logo->set_halign(Gtk::ALIGN_CENTER);
    logoArea->pack_start(*logo, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*logoArea, Gtk::PACK_SHRINK);
    auto* gap = Gtk::make_managed<Gtk::Box>();
    gap->set_size_request(-1, 8);
    pack_start(*gap, Gtk::PACK_SHRINK);
  }

  tilesBox_.set_name("sidebar-tiles");
  // On the rail, 70 px less 11 on both sides leaves 48, which matches the tiles' height of 48 and
  // makes them square. The theme, avatar and store buttons repeat these margins to line up.
  tilesBox_.set_margin_start(options_.asDrawer ? 8 : 11);
  tilesBox_.set_margin_end(options_.asDrawer ? 8 : 11);
  // The tiles scroll vertically when the window is too low for them, while the entries below stay
  // in view because they are packed outside the scroller.
  tilesScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  tilesScroller_.add(tilesBox_);
  // Moving the keyboard focus to a tile outside the visible part scrolls it into view.
  tilesBox_.set_focus_vadjustment(tilesScroller_.get_vadjustment());
  pack_start(tilesScroller_, Gtk::PACK_EXPAND_WIDGET);

  if (options_.asDrawer) {
    auto* line = Gtk::make_managed<Gtk::Separator>();
    line->get_style_context()->add_class("pdv-divider");
    pack_start(*line, Gtk::PACK_SHRINK);
  }
  // Holds the place between the tiles and the theme button; the slot stays empty until refresh()
  // has a store status to show.
  pack_start(storeSlot_, Gtk::PACK_SHRINK);

  // Theme switch.
  flatButton(theme_, options_.asDrawer ? "pdv-sidebar-entry" : "pdv-sidebar-tile");
  theme_.set_name("sidebar-theme");
  themeIcon_.set_pixel_size(22);
  auto* themeRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  themeRow->pack_start(themeIcon_, options_.asDrawer ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
  // The label is packed in the drawer alone. refresh() sets its text in both shapes, which has no
  // visible effect on the rail.
  if (options_.asDrawer) {
    themeRow->set_margin_start(12);
    themeText_.set_xalign(0);
    themeRow->pack_start(themeText_, Gtk::PACK_EXPAND_WIDGET);
  }
  theme_.add(*themeRow);
  theme_.set_size_request(-1, 48);
  theme_.set_margin_start(options_.asDrawer ? 8 : 11);
  theme_.set_margin_end(options_.asDrawer ? 8 : 11);
  // Nothing is repainted here: the new mode comes back through the watched themeModeProvider, and
  // refresh() changes the icon and text.
  theme_.signal_clicked().connect(
      [this] { container_.read(themeModeProvider.notifier()).toggleTheme().detach(); });
  pack_start(theme_, Gtk::PACK_SHRINK);

  // Avatar.
  avatar_.set_name("sidebar-avatar");
  flatButton(avatar_, options_.asDrawer ? "pdv-sidebar-entry" : "pdv-sidebar-tile");
  auto* circle = Gtk::make_managed<Gtk::Box>();
  circle->get_style_context()->add_class("pdv-avatar");
  circle->set_size_request(36, 36);
  initials_.set_name("sidebar-initials");
  initials_.set_halign(Gtk::ALIGN_CENTER);
  initials_.set_valign(Gtk::ALIGN_CENTER);
  circle->pack_start(initials_, Gtk::PACK_EXPAND_WIDGET);
  circle->set_halign(options_.asDrawer ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  circle->set_valign(Gtk::ALIGN_CENTER);
  auto* avatarRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  avatarRow->pack_start(*circle, options_.asDrawer ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
  if (options_.asDrawer) {
    avatarRow->set_margin_start(6);
    avatarName_.set_xalign(0);
    avatarRow->pack_start(avatarName_, Gtk::PACK_EXPAND_WIDGET);
  }
  avatar_.add(*avatarRow);
  avatar_.set_size_request(-1, 48);
  avatar_.set_margin_start(options_.asDrawer ? 8 : 11);
  avatar_.set_margin_end(options_.asDrawer ? 8 : 11);
  avatar_.signal_clicked().connect([this] { openMenu(); });
  pack_start(avatar_, Gtk::PACK_SHRINK);
  auto* bottomGap = Gtk::make_managed<Gtk::Box>();
  bottomGap->set_size_request(-1, 8);
  pack_start(*bottomGap, Gtk::PACK_SHRINK);

  if (router_) {
    routerChanges_ = router_->changes().listen([this] { updateCurrentFromRouter(); });
  }
  // The tiles must exist before the current one can be marked, hence refresh() first. The direct
  // call after it marks the section that is already open, without waiting for a router change.
  refresh();
  updateCurrentFromRouter();
  show_all();
}

AppSidebar::~AppSidebar() {
  // The listener holds a bare `this`, so it has to be cancelled before the members it uses are
  // destroyed.
  routerChanges_.cancel();
}

void AppSidebar::refresh() {
  const bool inboxEnabled = watchOr(watches_, inboxEnabledProvider, false);
  const std::vector<SidebarDestination> visible = sidebarVisibleValues(inboxEnabled);
  // Tiles are kept while the list is unchanged, so a new badge count or theme does not destroy the
  // button that has the keyboard focus.
  if (visible != shown_) {
    rebuildTiles(visible);
  }
  const std::int64_t waiting = watchOr(watches_, inboxWaitingCountProvider, std::int64_t{0});
  // No badge text becomes an empty string, and that is what hides the badge. This runs after a
  // possible rebuild, so fresh tiles get the new text too.
  badgeText_ = inboxBadgeText(waiting).value_or("");
  for (Tile& tile : tiles_) {
    if (tile.badge != nullptr) {
      tile.badge->set_text(badgeText_);
      tile.badge->set_visible(!badgeText_.empty());
    }
  }
  // The tab list is followed so the order tile always knows where to go.
  (void)watchOr(watches_, openOrdersProvider, OpenOrdersState{});

  // Store status.
  const auto view = watchOr(watches_, storeStatusViewProvider, std::optional<StoreStatusView>{});
  if (!view) {
    // Removing a managed widget from its container destroys it together with its children, so the
    // pointers to the dot and the subtitle must be cleared along with the button's.
    if (storeItem_ != nullptr) {
      storeSlot_.remove(*storeItem_);
      storeItem_ = nullptr;
      storeDot_ = nullptr;
      storeSubtitle_ = nullptr;
    }
  } else {
    if (storeItem_ == nullptr) {
      buildStoreItem();
    }
    const Argb color = storeToneColor(view->summary.tone);
    storeDot_->setColor(color);
    // The subtitle exists in the drawer shape; on the rail the tooltip below is what carries the
    // status text.
    if (storeSubtitle_ != nullptr) {
      storeSubtitle_->set_text(view->summary.label);
      setForegroundClass(*storeSubtitle_, foregroundClass(color));
    }
    setIconTooltip(*storeItem_, sidebarStoreStatusTooltip(view->summary));
  }

  // Theme.
  const ThemeMode mode = watchOr(watches_, themeModeProvider, ThemeMode::light);
  const bool dark = brightnessOf(mode) == Brightness::dark;
  // The icon shows what a press leads to: the sun while the dark theme is on, the moon while the
  // light one is.
  themeIcon_.set_from_icon_name(dark ? "weather-clear-symbolic" : "weather-clear-night-symbolic",
                                Gtk::ICON_SIZE_BUTTON);
  themeIcon_.set_pixel_size(22);
  themeText_.set_text(themeToggleLabel(dark));
  setIconTooltip(theme_, themeToggleLabel(dark));

  // Avatar.
  const auto user = watchOr(watches_, currentUserProvider, std::optional<AuthUser>{});
  // With nobody signed in the name stays empty as an optional, and the text helpers choose what to
  // show for it.
  const std::optional<std::string> name =
      user ? std::optional<std::string>(user->name) : std::nullopt;
  initials_.set_text(operatorInitials(name));
  setIconTooltip(avatar_, avatarTooltip(name));
  avatarName_.set_text(avatarTooltip(name));
}

void AppSidebar::rebuildTiles(const std::vector<SidebarDestination>& visible) {
  // Removal destroys the managed buttons, so the entries of tiles_ hold dangling pointers until
  // the clear() that follows; nothing may use them in between.
  for (Tile& tile : tiles_) {
    tilesBox_.remove(*tile.button);
  }
  tiles_.clear();
  shown_ = visible;
  for (SidebarDestination destination : visible) {
    Tile tile = makeTile(destination);
    tilesBox_.pack_start(*tile.button, Gtk::PACK_SHRINK);
    tiles_.push_back(tile);
  }
  tilesBox_.show_all();
  // Badges opt out of show_all(), so their visibility is set by hand here. The text may still be
  // the previous one; refresh() writes the current one right after.
  for (Tile& tile : tiles_) {
    if (tile.badge != nullptr) {
      tile.badge->set_visible(!badgeText_.empty());
    }
  }
  // New buttons carry neither the "current" class nor the accessible state, even if the open
  // section did not change.
  markCurrent();
}

// Returns plain pointers to managed widgets; rebuildTiles() packs the button, which gives it an
// owner, and stores the tile.
AppSidebar::Tile AppSidebar::makeTile(SidebarDestination destination) {
  const SidebarDestinationInfo& info = sidebarDestinationInfo(destination);
  Tile tile{destination};
  auto* button = Gtk::make_managed<Gtk::Button>();
  flatButton(*button, options_.asDrawer ? "pdv-sidebar-entry" : "pdv-sidebar-tile");
  button->set_name(std::string("tile ") + std::string(info.name));
  button->set_size_request(-1, 48);
  setIconTooltip(*button, std::string(info.label));
  // One section at a time is open: read as the options of one choice, the
  // open one selected.
  setAccessibleRole(*button, ATK_ROLE_RADIO_BUTTON);
  tile.button = button;

  Gtk::Widget* iconWidget = nullptr;
  if (destination == SidebarDestination::inbox) {
    auto* glyph = Gtk::make_managed<WhatsAppGlyph>(22, WhatsAppGlyph::kMessengerGreen);
    glyph->set_name("inbox-glyph");
    // Off the current section the glyph follows the tile's dimmed icon
    // colour from the style sheet, which changes with the theme.
    glyph->signal_style_updated().connect([this, glyph] {
      // Looked up by pointer because the tile is still a local value when this is connected, and
      // is copied into tiles_ later. A style change before that copy finds no match and does
      // nothing; rebuildTiles() paints the glyph through markCurrent().
      for (const Tile& tile : tiles_) {
        if (tile.glyph == glyph) {
          paintGlyph(tile);
        }
      }
    });
    tile.glyph = glyph;
    iconWidget = glyph;
  } else {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(std::string(info.iconName), Gtk::ICON_SIZE_BUTTON);
    image->set_pixel_size(22);
    iconWidget = image;
  }
  iconWidget->set_halign(options_.asDrawer ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  iconWidget->set_valign(Gtk::ALIGN_CENTER);

  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  if (options_.asDrawer) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    row->set_margin_start(12);
    row->pack_start(*iconWidget, Gtk::PACK_SHRINK);
    auto* text = Gtk::make_managed<Gtk::Label>(std::string(info.label));
    text->set_xalign(0);
    row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    overlay->add(*row);
  } else {
    overlay->add(*iconWidget);
    auto* bar = Gtk::make_managed<Gtk::Box>();
    bar->get_style_context()->add_class("pdv-sidebar-bar");
    bar->set_size_request(3, -1);
    bar->set_halign(Gtk::ALIGN_START);
    bar->set_valign(Gtk::ALIGN_FILL);
    bar->set_margin_top(6);
    bar->set_margin_bottom(6);
    // Keeps show_all() from revealing the bar on each tile; markCurrent() shows the one that
    // belongs to the open section.
    bar->set_no_show_all(true);
    addDecoration(*overlay, *bar);
    tile.bar = bar;
  }
  if (destination == SidebarDestination::inbox) {
    auto* badge = Gtk::make_managed<Gtk::Label>();
    badge->set_name("inbox-badge");
    badge->get_style_context()->add_class("pdv-badge");
    badge->set_halign(Gtk::ALIGN_END);
    badge->set_valign(Gtk::ALIGN_START);
    badge->set_margin_top(4);
    badge->set_margin_end(options_.asDrawer ? 12 : 2);
    // As with the bar, show_all() must not reveal an empty badge; refresh() and rebuildTiles()
    // decide whether it shows.
    badge->set_no_show_all(true);
    addDecoration(*overlay, *badge);
    tile.badge = badge;
  }
  button->add(*overlay);
  button->signal_clicked().connect([this, destination] { onTileTap(destination); });
  return tile;
}

void AppSidebar::buildStoreItem() {
  storeItem_ = Gtk::make_managed<Gtk::Button>();
  flatButton(*storeItem_, options_.asDrawer ? "pdv-sidebar-entry" : "pdv-sidebar-tile");
  storeItem_->set_name("sidebar-store-status");
  storeItem_->set_size_request(-1, 48);
  storeItem_->set_margin_start(options_.asDrawer ? 8 : 11);
  storeItem_->set_margin_end(options_.asDrawer ? 8 : 11);
  auto* iconBox = Gtk::make_managed<Gtk::Overlay>();
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name("user-home-symbolic", Gtk::ICON_SIZE_BUTTON);
  image->set_pixel_size(22);
  image->set_size_request(30, 30);
  iconBox->add(*image);
  // The colour is a starting value: refresh(), which calls this method, sets the one for the
  // actual status straight afterwards.
  storeDot_ = Gtk::make_managed<StatusDot>(9, AppPalette::error, false);
  storeDot_->set_name("sidebar-store-dot");
  storeDot_->setBorder(1.5, AppPalette::white);
  storeDot_->set_halign(Gtk::ALIGN_END);
  storeDot_->set_valign(Gtk::ALIGN_START);
  addDecoration(*iconBox, *storeDot_);
  iconBox->set_halign(options_.asDrawer ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
  iconBox->set_valign(Gtk::ALIGN_CENTER);
  if (options_.asDrawer) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    row->set_margin_start(8);
    row->pack_start(*iconBox, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* title = Gtk::make_managed<Gtk::Label>("Status da loja");
    title->set_xalign(0);
    storeSubtitle_ = Gtk::make_managed<Gtk::Label>();
    storeSubtitle_->set_xalign(0);
    storeSubtitle_->get_style_context()->add_class("body-small");
    texts->pack_start(*title, Gtk::PACK_SHRINK);
    texts->pack_start(*storeSubtitle_, Gtk::PACK_SHRINK);
    texts->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    storeItem_->add(*row);
  } else {
    storeItem_->add(*iconBox);
  }
  storeItem_->signal_clicked().connect([this] {
    // Both locals are taken before the drawer closes. Closing destroys the sidebar and this lambda
    // with it, so `this` and options_ must not be touched after closeDrawer(). Without a host the
    // dialog opens from the sidebar itself.
    ProviderContainer& container = container_;
    OverlayHost* host = OverlayHost::of(*this);
    if (options_.asDrawer && host != nullptr) {
      // The dialog opens over the whole window once the drawer is gone.
      closeDrawer();  // destroys this sidebar
      StoreStatusDialog::show(*host, container).detach();
      return;
    }
    StoreStatusDialog::show(*this, container).detach();
  });
  storeSlot_.pack_start(*storeItem_, Gtk::PACK_SHRINK);
  // The status can arrive long after the constructor's show_all(), so the new button has to be
  // shown here.
  storeItem_->show_all();
}

std::vector<SidebarDestination> AppSidebar::visibleDestinations() const {
  return shown_;
}

// Null when the destination has no tile at the moment. The pointer is good until the next rebuild,
// which destroys the buttons.
Gtk::Button* AppSidebar::tileFor(SidebarDestination destination) const {
  for (const Tile& tile : tiles_) {
    if (tile.destination == destination) {
      return tile.button;
    }
  }
  return nullptr;
}

std::string AppSidebar::inboxBadge() const {
  return badgeText_;
}

void AppSidebar::updateCurrentFromRouter() {
  if (!router_) {
    return;
  }
  const RouterSnapshot& snapshot = router_->snapshot();
  const SidebarDestination before = current_;
  // Inside the navigation shell the router's branch tells the section; without the shell it is
  // derived from the path.
  current_ = options_.withNavigationShell ? sidebarDestinationForBranch(snapshot.currentBranch)
                                          : sidebarDestinationForLocation(snapshot.current.path);
  markCurrent();
  // The rail says which section opened, however it was opened (a tile, "Novo
  // Pedido", an order of the board); the drawer lives only while choosing.
  if (!options_.asDrawer && current_ != before && get_mapped()) {
    announce(*this, std::string(sidebarDestinationInfo(current_).label));
  }
}

void AppSidebar::markCurrent() {
  for (Tile& tile : tiles_) {
    const bool isCurrent = tile.destination == current_;
    setAccessibleChecked(*tile.button, isCurrent);
    setAccessibleSelected(*tile.button, isCurrent);
    auto context = tile.button->get_style_context();
    if (isCurrent) {
      context->add_class("current");
    } else {
      context->remove_class("current");
    }
    if (tile.bar != nullptr) {
      tile.bar->set_visible(isCurrent);
    }
    // The glyph's colour depends on whether its tile is current, so it is repainted with each
    // change of section.
    paintGlyph(tile);
  }
}

void AppSidebar::paintGlyph(const Tile& tile) const {
  if (tile.glyph == nullptr) {
    return;
  }
  if (tile.destination == current_) {
    tile.glyph->setColor(WhatsAppGlyph::kMessengerGreen);
    return;
  }
  // Reads the colour the style sheet gives the glyph in its present widget state, so that a
  // hand-drawn glyph matches the themed icons of the other tiles.
  const Gdk::RGBA rgba = tile.glyph->get_style_context()->get_color(tile.glyph->get_state_flags());
  const auto channel = [](double value) {
    // Maps 0.0 to 1.0 onto 0 to 255 with rounding: 0.5 gives 127.5 and becomes 128. Clamping first
    // keeps a value out of range from spilling into the neighbouring channel.
    return static_cast<Argb>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
  };
  // Packs the channels as alpha, red, green, blue from the highest byte down: opaque with red 1.0,
  // green 0.5 and blue 0.0 gives 0xFFFF8000.
  tile.glyph->setColor(channel(rgba.get_alpha()) << 24 | channel(rgba.get_red()) << 16 |
                       channel(rgba.get_green()) << 8 | channel(rgba.get_blue()));
}

WhatsAppGlyph* AppSidebar::inboxGlyph() const {
  for (const Tile& tile : tiles_) {
    if (tile.glyph != nullptr) {
      return tile.glyph;
    }
  }
  return nullptr;
}

void AppSidebar::closeDrawer() {
  // On the rail this does nothing, so the click handlers can call it without asking which shape
  // they are in.
  if (!options_.asDrawer) {
    return;
  }
  if (auto* host = OverlayHost::of(*this)) {
    host->close(*this);
  }
}

void AppSidebar::onTileTap(SidebarDestination destination) {
  // This destination leads to an order instead of a fixed place, so it is handled below; the other
  // ones go through select().
  if (destination != SidebarDestination::cardapio) {
    select(destination);
    return;
  }
  // The router's shared pointer is copied and the container bound to a local reference, since
  // router_ and container_ may be gone once the drawer has closed.
  std::shared_ptr<Router> router = router_;
  ProviderContainer& container = container_;
  closeDrawer();  // may destroy this sidebar
  if (!router) {
    return;
  }
  const OpenOrdersState& open = container.read(openOrdersProvider);
  // An active order tab is reopened where it stands. Without one a new tab is created first,
  // because the route needs its id.
  if (const OrderTab* tab = open.activeTab()) {
    router->go(tab->routeLocation()).detach();
    return;
  }
  const std::string tabId = container.read(openOrdersProvider.notifier()).openNewTab();
  router->go(PdvRoutes::orderNew(tabId)).detach();
}

void AppSidebar::select(SidebarDestination destination) {
  const SidebarDestinationInfo& info = sidebarDestinationInfo(destination);
  std::shared_ptr<Router> router = router_;
  const bool withShell = options_.withNavigationShell;
  // The host is searched for from this widget, so it has to be found while the sidebar is still in
  // the window.
  OverlayHost* host = OverlayHost::of(*this);
  closeDrawer();  // may destroy this sidebar
  if (!router) {
    return;
  }
  // Without the shell there are no branches to switch, so navigation goes by location; a
  // destination that has none is ignored.
  if (!withShell) {
    if (info.location) {
      router->go(std::string(*info.location)).detach();
    }
    return;
  }
  // Whatever lies open above the sections (dialogs, panels) closes first.
  while (host != nullptr && host->closeTop()) {
  }
  router->goBranch(info.branch, true).detach();
}

void AppSidebar::openMenu() {
  // The callback is copied because closing the drawer may destroy options_ along with the sidebar.
  // It runs after the close, so what it opens does not appear beneath the drawer.
  auto onMenu = options_.onMenu;
  closeDrawer();
  if (onMenu) {
    onMenu();
  }
}

Task<void> showSidebarDrawer(Gtk::Widget& context, ProviderContainer& container) {
  // The menu callback can run once the drawer has closed and this coroutine has moved on, so the
  // lambdas copy a pointer to the container and depend on nothing in the coroutine's frame.
  ProviderContainer* owner = &container;
  Task<OverlayHost::Result> closing =
      showPlatformDrawer(context, [owner](Gtk::Widget&) -> Gtk::Widget* {
        AppSidebarOptions options;
        options.asDrawer = true;
        options.withNavigationShell = true;
        options.onMenu = [owner] {
          // The router is read when the avatar is pressed, not when the drawer opens; a null one
          // makes the press do nothing more than close the drawer.
          if (std::shared_ptr<Router> router = owner->read(appRouterProvider)) {
            router->go("/profile").detach();
          }
        };
        // A managed widget belongs to the container it is placed in, which is why closing the
        // drawer also destroys the sidebar.
        return Gtk::make_managed<AppSidebar>(*owner, std::move(options));
      });
  co_await std::move(closing);
}

}  // namespace pdv
