#pragma once
// The inbox page in a real window over an overlay host, against the
// stand-in server's inbox (InboxStateHarness), with the routes the page
// leads to: its ignored numbers page and the order tabs. Finds widgets by
// name, reads their labels, and saves screenshots under build/artifacts.

#include <gtkmm.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/router/router.h"
#include "core/store/preferences_store.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/pages/inbox/inbox_page.h"
#include "pdv/widgets/inbox/inbox_avatar.h"
#include "tests/pdv/inbox/inbox_state_harness.h"
#include "tests/support/build_paths.h"
#include "ui/app/ui_providers.h"
#include "ui/channels/channel_registry.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv::test {

// The first widget under `root` named `name` (with `onScreen`, mapped).
inline Gtk::Widget* inboxFindNamed(Gtk::Widget& root, const std::string& name,
                                   bool onScreen = false) {
  if (root.get_name() == name && (!onScreen || root.get_mapped())) {
    return &root;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = inboxFindNamed(*child, name, onScreen)) {
        return found;
      }
    }
  }
  return nullptr;
}

// The texts of the labels on screen under `root`, a line each.
inline void inboxLabelTexts(Gtk::Widget& root, std::string& out) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_mapped()) {
    out += label->get_text() + "\n";
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      inboxLabelTexts(*child, out);
    }
  }
}

class InboxPageFixture : public InboxStateHarness {
 protected:
  // What named() finds: any widget of the window by that name, or only one
  // on screen (mapped).
  enum class Lookup { anyInWindow, onScreen };

  explicit InboxPageFixture(Lookup lookup) : lookup_(lookup) {}

  ~InboxPageFixture() override {
    window_.reset();
    host_.reset();
    theme_.reset();
    settle();
  }

  // What a page needs of the application: the screens' timers on virtual
  // time, preferences in memory, a window manager that answers.
  std::vector<Override> pageOverrides() {
    auto channels = std::make_shared<LocalChannelRegistry>();
    channels->setHandler("window_manager", [](const std::string& method, boost::json::value) {
      return ready(method == "isMaximized" ? boost::json::value(false) : boost::json::value());
    });
    std::vector<Override> list;
    list.push_back(overrideWithValue(uiSchedulerProvider, static_cast<Scheduler*>(&time_)));
    list.push_back(overrideWithValue(preferencesStoreProvider, PreferencesStore::inMemory()));
    list.push_back(
        overrideWithValue(channelRegistryProvider, std::shared_ptr<ChannelRegistry>(channels)));
    return list;
  }

  // The page (on `requested`'s conversation when given) in a window
  // `width` wide, the container started and connected.
  void startPage(int width, std::optional<std::string> requested = std::nullopt) {
    RouterConfig config;
    Route inboxRoute;
    inboxRoute.path = "/inbox";
    Route ignored;
    ignored.path = "ignored-numbers";
    inboxRoute.routes.push_back(ignored);
    config.routes.push_back(inboxRoute);
    for (const char* path : {"/orders/new/:tabId", "/orders/:id"}) {
      Route route;
      route.path = path;
      config.routes.push_back(route);
    }
    config.initialLocation = "/inbox";
    router_ = std::make_shared<Router>(std::move(config));

    std::vector<Override> extra = pageOverrides();
    extra.push_back(overrideWithValue(inboxEnabledProvider, true));
    extra.push_back(overrideWithValue(appRouterProvider, router_));
    extra.push_back(
        overrideWithValue(inboxAvatarImageProvider, InboxAvatarImageLoader([](std::string, int) {
                            return ready(std::shared_ptr<GdkPixbuf>());
                          })));
    start(std::move(extra), true);
    theme_ = std::make_unique<ThemeController>(*container_);
    page_ = Gtk::manage(new InboxPage(*container_, std::move(requested)));
    host_ = std::make_unique<OverlayHost>(*container_, time_);
    host_->setPages(*page_);
    showInWindow(*host_, width);
  }

  // `child` alone in an undecorated window `width` by 800, drawn.
  void showInWindow(Gtk::Widget& child, int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    window_->set_decorated(false);
    window_->add(child);
    window_->show_all();
    settle();
  }

  // Until nothing is in flight, GTK's events included, a few times over.
  void settle() {
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(pumpUntilIdle());
      while (Gtk::Main::events_pending()) {
        Gtk::Main::iteration(false);
      }
    }
  }

  bool waitFor(const std::function<bool()>& done) {
    return pumpUntil(
        [&] {
          while (Gtk::Main::events_pending()) {
            Gtk::Main::iteration(false);
          }
          return done();
        },
        kHangGuard, nullptr);
  }

  void shot(Gtk::Window& window, const std::string& name) {
    settle();
    auto dir = binaryDir() / "artifacts";
    std::filesystem::create_directories(dir);
    auto image =
        Gdk::Pixbuf::create(window.get_window(), 0, 0, window.get_width(), window.get_height());
    ASSERT_TRUE(image) << name;
    image->save((dir / (name + ".png")).string(), "png");
  }
  void shot(const std::string& name) { shot(*window_, name); }

  Gtk::Widget* named(const std::string& name) {
    return inboxFindNamed(*window_, name, lookup_ == Lookup::onScreen);
  }
  std::string textOf(const std::string& name) {
    std::string out;
    if (Gtk::Widget* widget = named(name)) {
      inboxLabelTexts(*widget, out);
    }
    return out;
  }

  std::shared_ptr<Router> router_;
  std::unique_ptr<ThemeController> theme_;
  InboxPage* page_ = nullptr;
  std::unique_ptr<OverlayHost> host_;
  std::unique_ptr<Gtk::Window> window_;

 private:
  Lookup lookup_;
};

}  // namespace pdv::test
