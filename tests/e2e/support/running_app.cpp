/*
 * Hosts the real application in a window of the test process and drives it through its widgets.
 * The constructor installs the channel handlers, starts the application and shows the window at
 * its first frame. From then on actions send input to the window and settle it, while waitUntil
 * pumps the main loop until a condition holds. Searches, label lists and the check for movement
 * all walk the widget tree with visit, and screenshots wait for that check first. The functions at
 * the end read orders and sync results from the application's own container, and place the fake
 * print client in a home folder.
 */
#include "tests/e2e/support/running_app.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/providers/repository_providers.h"
#include "core/repositories/order_repository.h"
#include "core/sync/resource_type.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/app/pdv_app.h"
#include "pdv/app/pdv_router.h"
#include "pdv/app/run_pdv_app.h"
#include "pdv/pages/auth/forgot_password_screen.h"
#include "pdv/pages/auth/login_screen.h"
#include "pdv/pages/board/order_card.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/workspace/workspace_selection_screen.h"
#include "pdv/shell/drawer_slide.h"
#include "pdv/widgets/images/cached_product_image.h"
#include "tests/gui/support/keyboard.h"
#include "tests/support/build_paths.h"
#include "tests/support/gtk_children.h"
#include "tests/support/gtk_settle.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

namespace {

// The file follows HOME, so runs sharing a HOME share their entries and a fresh HOME starts with
// none. Without HOME the current folder is used.
std::filesystem::path secretFile() {
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / "e2e-secret-service.json";
}

// A missing file, text that does not parse and JSON that is not an object all read as no entries,
// so a first run needs no setup.
boost::json::object readSecrets() {
  std::ifstream in(secretFile());
  if (!in) {
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  boost::system::error_code error;
  boost::json::value parsed = boost::json::parse(text.str(), error);
  return !error && parsed.is_object() ? parsed.as_object() : boost::json::object{};
}

// Replaces the whole file: a caller changing one entry must read all of them first and write them
// back together.
void writeSecrets(const boost::json::object& secrets) {
  std::ofstream out(secretFile(), std::ios::trunc);
  out << boost::json::serialize(secrets);
}

// Empty when the arguments are not an object, the key is missing or the value is not a string; the
// caller cannot tell these from an empty text.
std::string textArg(const boost::json::value& args, const char* key) {
  if (!args.is_object()) {
    return {};
  }
  const auto* value = args.as_object().if_contains(key);
  return value != nullptr && value->is_string() ? std::string(value->as_string()) : std::string();
}

// Includes the root itself if it is a label. Unmapped labels are skipped, so text on a hidden page
// does not count as shown.
void collectLabels(Gtk::Widget& root, std::vector<std::string>& texts) {
  RunningApp::visit(root, [&texts](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped()) {
      texts.push_back(label->get_text());
    }
  });
}

// What one frame left moving on screen: what is on its way (named, for a
// guard that fires), and the positions that move by frames.
struct Motion {
  std::vector<std::string> moving;
  // Kept in the order of the tree walk, so two frames are equal only if the same number of values
  // match one by one. A scroller that appears or goes also counts as a change.
  std::vector<double> positions;
};

template <class Screen>
bool entering(Gtk::Widget& widget) {
  auto* screen = dynamic_cast<Screen*>(&widget);
  return screen != nullptr && !screen->entered();
}

// Names the first movement that applies to the widget, or nullopt when it is at rest.
std::optional<std::string> movingWidget(Gtk::Widget& widget) {
  GtkWidget* raw = widget.gobj();
  if (GTK_IS_STACK(raw) && gtk_stack_get_transition_running(GTK_STACK(raw))) {
    return "a stack between two children";
  }
  // The requested state changes at once, but the reached state follows when the animation ends, so
  // they differ while it runs.
  if (GTK_IS_REVEALER(raw) && gtk_revealer_get_child_revealed(GTK_REVEALER(raw)) !=
                                  gtk_revealer_get_reveal_child(GTK_REVEALER(raw))) {
    return "a revealer opening or closing";
  }
  if (auto* drawer = dynamic_cast<DrawerSlide*>(&widget); drawer != nullptr && drawer->moving()) {
    return "a side drawer sliding";
  }
  if (auto* card = dynamic_cast<OrderCard*>(&widget);
      card != nullptr && (card->pulseValue() > 0 || card->shakeValue() > 0)) {
    return "a board card pulsing or shaking";
  }
  if (entering<LoginScreen>(widget) || entering<WorkspaceSelectionScreen>(widget) ||
      entering<ForgotPasswordScreen>(widget)) {
    return "a gate screen still entering";
  }
  return std::nullopt;
}

Motion motionIn(Gtk::Widget& root) {
  Motion motion;
  RunningApp::visit(root, [&motion](Gtk::Widget& widget) {
    // A hidden widget is ignored, or an animation nobody sees could keep the screen from counting
    // as still.
    if (!widget.get_mapped()) {
      return;
    }
    if (std::optional<std::string> moving = movingWidget(widget)) {
      motion.moving.push_back(*moving + " (" + G_OBJECT_TYPE_NAME(widget.gobj()) + ")");
    }
    // The scale is sampled as a value here, as are the scroll offsets below; their movement shows
    // only by comparison with the frame before.
    if (auto* card = dynamic_cast<HoverScale*>(&widget)) {
      motion.positions.push_back(card->scale());
    }
    if (auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(&widget)) {
      motion.positions.push_back(scroller->get_hadjustment()->get_value());
      motion.positions.push_back(scroller->get_vadjustment()->get_value());
    }
  });
  return motion;
}

}  // namespace

void step(const std::string& text) {
  std::printf("[e2e] %s\n", text.c_str());
  // Flushed at once, so the last step reached is still in the output if the process dies or hangs.
  std::fflush(stdout);
}

RunningApp::RunningApp(std::vector<Override> overrides) {
  // The handlers must be in place before the application starts, as it may call the channels while
  // starting up.
  installChannels();
  window_.set_default_size(1280, 800);
  window_.set_decorated(false);
  window_.add(view_);
  view_.show();

  PdvAppHost host;
  host.view = &view_;
  host.channels = channels_;
  host.firstFrame = [this] {
    firstFrame_ = true;
    window_.show();
  };
  host.overrides = std::move(overrides);
  // Detached, so the constructor does not wait for the task itself; the wait below pumps the main
  // loop until the first-frame callback has run.
  runPdvApp(std::move(host)).detach();
  // Records a failure instead of throwing, so the object exists even then, with no keyboard focus
  // given.
  if (!waitUntil([this] { return firstFrame_; })) {
    ADD_FAILURE() << "the application drew no first frame";
    return;
  }
  // The window manager of a real desktop gives the shown window the
  // keyboard; here the window is told so itself.
  giveKeyboardFocus(window_);
  settle();
}

void RunningApp::installChannels() {
  channels_->setHandler("window_manager",
                        [this](const std::string& method, boost::json::value args) {
                          if (method == "hide") {
                            hiddenByApp_ = true;
                            window_.hide();
                          } else if (method == "setSize") {
                            // The sizes may arrive as whole or fractional JSON numbers; to_number
                            // accepts both, and the cast drops any fraction.
                            window_.resize(static_cast<int>(args.at("width").to_number<double>()),
                                           static_cast<int>(args.at("height").to_number<double>()));
                          } else if (method == "setTitle") {
                            window_.set_title(textArg(args, "title"));
                          } else if (method == "minimize") {
                            window_.iconify();
                          } else if (method == "isMaximized") {
                            return ready(boost::json::value(false));
                          }
                          // Methods without a branch of their own are answered with null, unlike
                          // those of the secret storage below, which throw.
                          return ready(boost::json::value());
                        });
  // The desktop's secret service keeps its entries across runs.
  channels_->setHandler("secure_storage", [](const std::string& method, boost::json::value args) {
    // Read from the file on every call, so nothing is held in memory between calls.
    boost::json::object secrets = readSecrets();
    boost::json::value answer;
    if (method == "write") {
      secrets[textArg(args, "key")] = textArg(args, "value");
      writeSecrets(secrets);
    } else if (method == "read") {
      // An unknown key leaves the answer null, which is not an error.
      if (const auto* found = secrets.if_contains(textArg(args, "key"))) {
        answer = *found;
      }
    } else if (method == "delete") {
      secrets.erase(textArg(args, "key"));
      writeSecrets(secrets);
    } else if (method == "deleteAll") {
      writeSecrets({});
    } else {
      throw ChannelError("not_implemented", "Unknown method " + method);
    }
    return ready(std::move(answer));
  });
}

// Throws when the tree holds no PdvApp, and so do container() and location(), which go through
// here.
PdvApp& RunningApp::root() {
  PdvApp* app = nullptr;
  visit(view_, [&app](Gtk::Widget& widget) {
    if (app == nullptr) {
      app = dynamic_cast<PdvApp*>(&widget);
    }
  });
  if (app == nullptr) {
    throw std::runtime_error("the root screen is not in the view");
  }
  return *app;
}

ProviderContainer& RunningApp::container() {
  return root().container();
}

std::string RunningApp::location() {
  return container().read(appRouterProvider)->location();
}

bool RunningApp::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  return pumpUntil(done, limit);
}

// The path must match in full. The window is settled only once the location is reached; a timeout
// returns false and records no failure itself.
bool RunningApp::waitForLocation(const std::string& path, std::chrono::milliseconds limit) {
  const bool reached = waitUntil([&] { return location() == path; }, limit);
  if (reached) {
    settle();
  }
  return reached;
}

void RunningApp::settle() {
  settleGtk(GTK_WIDGET(window_.gobj()));
}

// Stillness takes two samples in a row with nothing moving and equal positions. A scroller seen at
// 0, 40, 80 and 80 is still at the fourth sample, when 80 is compared with 80.
bool RunningApp::awaitStill(std::chrono::milliseconds limit) {
  // Only a guard: each turn waits for a frame, not for time.
  const auto guard = std::chrono::steady_clock::now() + limit;
  settle();
  Motion last = motionIn(window_);
  while (true) {
    settle();
    Motion now = motionIn(window_);
    if (now.moving.empty() && last.moving.empty() && now.positions == last.positions) {
      return true;
    }
    // Tested after the comparison, so even a limit of zero allows one full check. The message
    // names what the latest sample found moving.
    if (std::chrono::steady_clock::now() >= guard) {
      std::string moving;
      for (const std::string& what : now.moving) {
        moving += "\n  " + what;
      }
      ADD_FAILURE() << "the screen never came to rest:"
                    << (moving.empty() ? std::string("\n  positions still changing") : moving);
      return false;
    }
    last = std::move(now);
  }
}

// Pictures that are not mapped do not hold up the wait, and a window without pictures passes at
// once.
bool RunningApp::awaitPictures(std::chrono::milliseconds limit) {
  return waitUntil(
      [this] {
        bool arrived = true;
        visit(window_, [&arrived](Gtk::Widget& widget) {
          auto* picture = dynamic_cast<CachedProductImage*>(&widget);
          arrived =
              arrived && (picture == nullptr || !picture->get_mapped() || picture->showsPicture());
        });
        return arrived;
      },
      limit);
}

// Calls `fn` on a parent before its children, and asks for the children only afterwards. So `fn`
// may not destroy the widget it is given.
void RunningApp::visit(Gtk::Widget& root, const std::function<void(Gtk::Widget&)>& fn) {
  fn(root);
  for (GtkWidget* child : allChildrenOf(root.gobj())) {
    visit(*Glib::wrap(child), fn);
  }
}

// The first match in tree order wins, by the button's own label or by a mapped label inside it.
// The text must be equal, not just contained. Insensitive buttons are found too, so a caller about
// to press has to check that.
Gtk::Button* RunningApp::buttonWithText(const std::string& text) {
  Gtk::Button* found = nullptr;
  visit(window_, [&](Gtk::Widget& widget) {
    auto* button = dynamic_cast<Gtk::Button*>(&widget);
    if (found != nullptr || button == nullptr || !button->get_mapped()) {
      return;
    }
    std::vector<std::string> texts{button->get_label()};
    collectLabels(*button, texts);
    for (const auto& shownText : texts) {
      if (shownText == text) {
        found = button;
        return;
      }
    }
  });
  return found;
}

std::vector<std::string> RunningApp::shownTexts() {
  std::vector<std::string> texts;
  collectLabels(window_, texts);
  return texts;
}

void RunningApp::pressKey(Gtk::Widget& focus, guint keyval) {
  // The key is sent to the window, not to a widget, so the focus has to move first.
  focus.grab_focus();
  pressKey(keyval);
}

void RunningApp::pressKey(guint keyval) {
  // The qualifier is needed: inside the class the plain name finds the member functions, which
  // hide the free one.
  test::pressKey(window_, keyval);
  settle();
}

void RunningApp::type(Gtk::Entry& entry, const std::string& text) {
  entry.grab_focus();
  // Focusing an entry selects its text; typing starts at its end.
  entry.set_position(-1);
  type(text);
}

void RunningApp::type(const std::string& text) {
  typeText(window_, text);
  settle();
}

// One Backspace removes the whole selection, so the entry is emptied by a key press as an operator
// would do it, not by setting its text.
void RunningApp::clearEntry(Gtk::Entry& entry) {
  entry.grab_focus();
  entry.select_region(0, -1);
  test::pressKey(window_, GDK_KEY_BackSpace);
  settle();
}

// Nullptr when no widget in the window has the focus.
Gtk::Widget* RunningApp::focus() {
  return window_.get_focus();
}

std::filesystem::path RunningApp::screenshot(const std::string& name) {
  // If the screen does not come to rest, awaitStill records the failure and the picture is still
  // saved, for whoever reads that failure.
  awaitStill();
  const int width = window_.get_allocated_width();
  const int height = window_.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto cr = Cairo::Context::create(surface);
  // Drawn off screen, so windows of other tests on the same display cannot
  // cover what is saved.
  gtk_widget_draw(GTK_WIDGET(window_.gobj()), cr->cobj());
  auto dir = pdv::test::binaryDir() / "artifacts";
  std::filesystem::create_directories(dir);
  // A name used twice keeps only the later picture.
  const auto file = dir / (name + ".png");
  surface->write_to_png(file.string());
  return file;
}

// Sends the event and leaves the window alone; what the application does about it has to be waited
// for.
void RunningApp::requestClose() {
  channels_->emit("window_manager", "close");
}

// Empty when no order with that id is stored.
std::string storedOrderStatus(RunningApp& app, const std::string& orderId) {
  const auto order = app.container().read(orderRepositoryProvider)->getById(orderId);
  return order ? order->statusCurrent : std::string();
}

std::string syncedOrderStatus(RunningApp& app, const std::string& orderId) {
  Task<std::vector<SyncQueueItem>> synced =
      app.container().read(syncQueueServiceProvider)->getSyncedItems();
  // The loop is pumped until the task is ready, and its result is taken only then. Running out of
  // time gives the same empty text as an order never synced.
  if (!app.waitUntil([&] { return synced.isReady(); })) {
    return {};
  }
  // Latest synced first.
  for (const SyncQueueItem& item : synced.get()) {
    // Other resources are skipped before their data is parsed, since the fields read below are
    // those of an order.
    if (ResourceType::fromJsonKey(item.resource) != ResourceType::orders) {
      continue;
    }
    const boost::json::object record = boost::json::parse(item.data).as_object();
    // The first match is returned, and the latest comes first: an order synced twice gives the
    // status sent the second time.
    if (record.contains("id") && record.at("id") == orderId.c_str()) {
      return std::string(record.at("status_current").as_string());
    }
  }
  return {};
}

std::filesystem::path installFakePrintClient(const std::filesystem::path& home) {
  const std::filesystem::path folder = home / ".local" / "share" / "Corvel" / "PrintClientConsole";
  // Created first because copying a file does not make its parent folders. Calling this again for
  // the same home replaces the program.
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(pdv::test::fakePrintClientProgram(), folder / "PrintClientConsole",
                             std::filesystem::copy_options::overwrite_existing);
  return folder;
}

}  // namespace pdv::test
