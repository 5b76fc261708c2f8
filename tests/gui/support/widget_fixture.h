#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "base/time/virtual_time.h"
#include "core/store/preferences_store.h"
#include "pdv/app/pdv_router.h"
#include "pdv/update/store_update_controller.h"
#include "pdv/update/update_controller.h"
#include "tests/support/build_paths.h"
#include "tests/support/gtk_children.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/main_loop_pump.h"
#include "ui/app/ui_providers.h"
#include "ui/channels/channel_registry.h"
#include "ui/toast/toast_notifier.h"

namespace pdv::test {

// A container with what the screens need, virtual time for their timers and
// a real window to show them in.
// The corner radius the style sheets give `widget` in its current state.
inline int borderRadiusOf(Gtk::Widget& widget) {
  int value = 0;
  auto context = widget.get_style_context();
  gtk_style_context_get(context->gobj(), static_cast<GtkStateFlags>(context->get_state()),
                        GTK_STYLE_PROPERTY_BORDER_RADIUS, &value, nullptr);
  return value;
}

class WidgetFixture : public ::testing::Test {
 protected:
  WidgetFixture() : WidgetFixture(std::vector<Override>{}) {}
  // `extra` comes after the fixture's own bindings, so it wins.
  explicit WidgetFixture(std::vector<Override> extra)
      : preferences_(PreferencesStore::inMemory()), container_(bindings(std::move(extra))) {}

  // Shows `child` in a window of the given size and lets GTK draw it.
  void showInWindow(Gtk::Widget& child, int width = 1280, int height = 800) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    window_->set_decorated(false);
    window_->add(child);
    window_->show_all();
    settle();
  }

  // Runs the main loop until nothing is in flight, the X server has caught
  // up and a frame of the window was drawn (see settleGtk).
  void settle() { settleGtk(window_ ? GTK_WIDGET(window_->gobj()) : nullptr); }

  static std::filesystem::path artifactsDir() {
    auto dir = pdv::test::binaryDir() / "artifacts";
    std::filesystem::create_directories(dir);
    return dir;
  }

  // Saves what the window shows under build/artifacts.
  std::filesystem::path screenshot(const std::string& name) {
    settle();
    auto image = Gdk::Pixbuf::create(window_->get_window(), 0, 0, window_->get_width(),
                                     window_->get_height());
    const auto file = artifactsDir() / (name + ".png");
    if (!image) {
      ADD_FAILURE() << "no image of the window for " << name;
      return file;
    }
    image->save(file.string(), "png");
    return file;
  }

  // Moves the display's real pointer (XTest, through xdotool) to (x, y) of
  // `widget`, and with `click` presses and releases the first button there
  // in the same breath: the X server and GDK decide which window and widget
  // get the events, as for an operator's mouse. With `fromCorner` the
  // pointer comes from the window's corner, so it enters the widget from
  // outside.
  void pointAt(Gtk::Widget& widget, int x, int y, bool click, bool fromCorner = true) {
    Gtk::Widget* top = widget.get_toplevel();
    int inTopX = 0;
    int inTopY = 0;
    ASSERT_TRUE(widget.translate_coordinates(*top, x, y, inTopX, inTopY));
    int originX = 0;
    int originY = 0;
    top->get_window()->get_origin(originX, originY);
    auto run = [](std::vector<std::string> argv) {
      int status = -1;
      Glib::spawn_sync("", argv, Glib::SPAWN_SEARCH_PATH, {}, nullptr, nullptr, &status);
      EXPECT_EQ(status, 0) << "xdotool " << argv.at(1);
    };
    if (fromCorner) {
      run({"xdotool", "mousemove", "--sync", std::to_string(originX), std::to_string(originY)});
      settle();
    }
    std::vector<std::string> argv{"xdotool", "mousemove", "--sync",
                                  std::to_string(originX + inTopX),
                                  std::to_string(originY + inTopY)};
    if (click) {
      argv.insert(argv.end(), {"click", "1"});
    }
    run(std::move(argv));
    settle();
  }

  // The tooltip window on screen, or none.
  static Gtk::Window* shownTooltip() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP && window->get_mapped()) {
        return window;
      }
    }
    return nullptr;
  }

  // The window of GTK's tooltip object for the display, mapped or not.
  // GTK makes the object, and its window with it, on the first motion over
  // a widget that has a tooltip, keeps it while it shows one tooltip after
  // another, and destroys it, window and all, when its browse mode ends; a
  // widget of ours has no tooltip window of its own.
  static Gtk::Window* tooltipWindow() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
      if (window->get_type_hint() == Gdk::WINDOW_TYPE_HINT_TOOLTIP) {
        return window;
      }
    }
    return nullptr;
  }

  // The pointer goes to the window's corner, where nothing shows a tooltip,
  // and the tooltip shown before goes.
  void pointerToCorner() {
    pointAt(*window_, 0, 0, false, false);
    EXPECT_TRUE(pumpUntil([] { return shownTooltip() == nullptr; }))
        << "a tooltip stays at the window's corner";
  }

  // The tooltip shown once the pointer rests on the middle of `widget`.
  std::string hoverTooltip(Gtk::Widget& widget) {
    return hoverTooltipAt(widget, widget.get_allocated_width() / 2,
                          widget.get_allocated_height() / 2);
  }

  // The tooltip shown once the pointer rests on (x, y) of `widget`, or ""
  // as soon as GTK found none there. The pointer comes from the window's
  // corner, so the one shown before is not taken for it, and takes a last
  // small step there as a hand on a mouse does: GTK then sees the pointer
  // move over the widget, not only enter it.
  //
  // A tooltip that has just gone leaves GTK in browse mode for half a
  // second, in which the next one shows 60 ms after the pointer stops;
  // when browse mode ends GTK destroys its tooltip object with the tooltip
  // still waiting to show, and starts no other until the pointer moves
  // again. A rest that began just before that end is then a small step
  // more: the new object is not in browse mode, and shows its tooltip in
  // its own time.
  std::string hoverTooltipAt(Gtk::Widget& widget, int x, int y) {
    pointerToCorner();
    // GTK asks the top-level window last, when nothing under the pointer
    // had a tooltip: its query marks a look-up that found none (as the
    // window's own tooltip it declines).
    Gtk::Widget* top = widget.get_toplevel();
    const bool hadTooltip = top->get_has_tooltip();
    bool asked = false;
    sigc::connection asking = top->signal_query_tooltip().connect(
        [&asked](int, int, bool, const Glib::RefPtr<Gtk::Tooltip>&) {
          asked = true;
          return false;
        });
    top->set_has_tooltip(true);
    std::string text;
    // Until the tooltip shows or GTK finds none; true when GTK has no
    // tooltip waiting to show: its tooltip object, made at the latest by the
    // motion just handled, is gone (or went while it was awaited).
    auto dropped = [&] {
      gpointer object = nullptr;
      bool watching = false;
      bool gone = false;
      pumpUntil([&] {
        if (Gtk::Window* tooltip = shownTooltip()) {
          collectText(*tooltip, text);
        }
        if (!text.empty() || asked) {
          return true;
        }
        if (!watching) {
          Gtk::Window* window = tooltipWindow();
          if (window == nullptr) {
            gone = true;
            return true;
          }
          object = window->gobj();
          g_object_add_weak_pointer(G_OBJECT(object), &object);
          watching = true;
          return false;
        }
        gone = object == nullptr;
        return gone;
      });
      if (object != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(object), &object);
      }
      return gone;
    };
    pointAt(widget, x, y, false, false);
    // The windows the pointer left on its way here are asked too: only the
    // look-ups at the resting place count.
    asked = false;
    pointAt(widget, x + 1, y, false, false);
    if (dropped()) {
      pointAt(widget, x, y, false, false);
      EXPECT_FALSE(dropped()) << "GTK dropped a tooltip that was not in browse mode";
    }
    asking.disconnect();
    top->set_has_tooltip(hadTooltip);
    return text;
  }

  static void collectText(Gtk::Widget& root, std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_mapped()) {
      text += label->get_text();
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        collectText(*child, text);
      }
    }
  }

  // The messages of the toasts on screen, oldest first.
  std::vector<std::string> toastTexts() {
    std::vector<std::string> texts;
    for (const auto& toast : container_.read(toastProvider)) {
      texts.push_back(toast.message);
    }
    return texts;
  }

  static bool hasClass(Gtk::Widget& widget, const std::string& cssClass) {
    return widget.get_style_context()->has_class(cssClass);
  }

  // Icon names used under `root` (images and entry icons, internal children
  // included) that the icon theme cannot resolve: GTK draws its broken-image
  // glyph for them instead of failing.
  static std::vector<std::string> unresolvedIcons(Gtk::Widget& root) {
    std::vector<std::string> missing;
    collectUnresolvedIcons(root.gobj(), missing);
    return missing;
  }

  std::vector<Override> bindings(std::vector<Override> extra) {
    std::vector<Override> all{
        overrideWithValue(preferencesStoreProvider, preferences_),
        overrideWithValue(uiSchedulerProvider, static_cast<Scheduler*>(&time_)),
        overrideWith(appRouterProvider, [this](Ref&) { return buildPdvRouter(container_); }),
        overrideWith(storeUpdateProvider, [] { return std::make_shared<StoreUpdateController>(); }),
        overrideWithValue(channelRegistryProvider, std::shared_ptr<ChannelRegistry>(channels_)),
        // The root screen starts the self-update; screens under test must
        // not reach for the real release server.
        overrideWith(updateControllerOptionsProvider, [](Ref&) {
          UpdateControllerOptions options;
          options.lastInstallFailed = [] { return true; };
          return options;
        })};
    for (auto& entry : extra) {
      all.push_back(std::move(entry));
    }
    return all;
  }

  // The window manager's channel answers every call with nothing (a window
  // that is not maximised).
  static std::shared_ptr<LocalChannelRegistry> quietChannels() {
    auto channels = std::make_shared<LocalChannelRegistry>();
    channels->setHandler("window_manager", [](const std::string& method, boost::json::value) {
      return ready(method == "isMaximized" ? boost::json::value(false) : boost::json::value());
    });
    return channels;
  }

  static void collectUnresolvedIcons(GtkWidget* widget, std::vector<std::string>& missing) {
    auto check = [&missing](const char* name) {
      if (name != nullptr && *name != '\0' &&
          !gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), name)) {
        missing.emplace_back(name);
      }
    };
    if (GTK_IS_IMAGE(widget) &&
        gtk_image_get_storage_type(GTK_IMAGE(widget)) == GTK_IMAGE_ICON_NAME) {
      const char* name = nullptr;
      gtk_image_get_icon_name(GTK_IMAGE(widget), &name, nullptr);
      check(name);
    }
    if (GTK_IS_ENTRY(widget)) {
      for (auto position : {GTK_ENTRY_ICON_PRIMARY, GTK_ENTRY_ICON_SECONDARY}) {
        check(gtk_entry_get_icon_name(GTK_ENTRY(widget), position));
      }
    }
    for (GtkWidget* child : allChildrenOf(widget)) {
      collectUnresolvedIcons(child, missing);
    }
  }

  VirtualTime time_;
  std::shared_ptr<LocalChannelRegistry> channels_ = quietChannels();
  std::shared_ptr<PreferencesStore> preferences_;
  ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
};

}  // namespace pdv::test
