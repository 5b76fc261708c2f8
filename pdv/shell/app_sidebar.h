#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/async/subscription.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "base/router/router.h"
#include "pdv/chrome/sidebar_destination.h"

namespace pdv {

class StatusDot;
class WhatsAppGlyph;

struct AppSidebarOptions {
  // The wide drawer form (280) instead of the 70-wide rail.
  bool asDrawer = false;
  // Run when the avatar is tapped.
  std::function<void()> onMenu;
  // Sections are branches of the signed-in shell: choosing one switches
  // branch. Without it a section is a plain location.
  bool withNavigationShell = false;
};

// The navigation of the signed-in area: the logo, one tile per section, the
// store's opening status, the theme switch and the operator's avatar.
class AppSidebar : public Gtk::Box {
 public:
  AppSidebar(ProviderContainer& container, AppSidebarOptions options);
  ~AppSidebar() override;

  SidebarDestination current() const { return current_; }
  // The tile (rail) or entry (drawer) of a visible section, or null.
  Gtk::Button* tileFor(SidebarDestination destination) const;
  std::vector<SidebarDestination> visibleDestinations() const;
  // The inbox tile's badge text, empty without a badge.
  std::string inboxBadge() const;
  // The inbox tile's messenger glyph, or null without an inbox tile.
  WhatsAppGlyph* inboxGlyph() const;
  Gtk::Button* storeStatusItem() const { return storeItem_; }
  Gtk::Button& themeToggle() { return theme_; }
  Gtk::Button& avatar() { return avatar_; }
  Gtk::Label& initials() { return initials_; }

 private:
  struct Tile {
    SidebarDestination destination;
    Gtk::Button* button = nullptr;
    Gtk::Widget* bar = nullptr;
    Gtk::Label* badge = nullptr;
    WhatsAppGlyph* glyph = nullptr;
  };

  void refresh();
  void rebuildTiles(const std::vector<SidebarDestination>& visible);
  void markCurrent();
  void paintGlyph(const Tile& tile) const;
  void updateCurrentFromRouter();
  Tile makeTile(SidebarDestination destination);
  void buildStoreItem();
  void closeDrawer();
  void onTileTap(SidebarDestination destination);
  void select(SidebarDestination destination);
  void openMenu();

  ProviderContainer& container_;
  AppSidebarOptions options_;
  std::shared_ptr<Router> router_;
  Gtk::Box tilesBox_{Gtk::ORIENTATION_VERTICAL, 4};
  Gtk::ScrolledWindow tilesScroller_;
  std::vector<Tile> tiles_;
  std::vector<SidebarDestination> shown_;
  SidebarDestination current_ = SidebarDestination::dashboard;
  Gtk::Box storeSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button* storeItem_ = nullptr;
  StatusDot* storeDot_ = nullptr;
  Gtk::Label* storeSubtitle_ = nullptr;
  Gtk::Button theme_;
  Gtk::Image themeIcon_;
  Gtk::Label themeText_;
  Gtk::Button avatar_;
  Gtk::Label initials_;
  Gtk::Label avatarName_;
  std::string badgeText_;
  Subscription routerChanges_;
  ProviderSubscriptionSet watches_;
};

// The sidebar in its drawer form over `context`, for narrow pages that have
// no rail beside them; the avatar entry leads to the profile.
Task<void> showSidebarDrawer(Gtk::Widget& context, ProviderContainer& container);

}  // namespace pdv
