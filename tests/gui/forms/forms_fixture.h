/*
 * Builds the provider container, overlay and window that the form tests run on, and takes them
 * down in a fixed order. FormsBackend prepares the server, the client and the recording ports;
 * backendOverrides() turns them, with a fixed session, into the overrides that WidgetFixture
 * receives. A test calls seedStore(), works on the widgets, and lets GTK and I/O run through
 * settle() or waitFor(). It then reads results with finish(), the searches of the widget tree, or
 * the counts of calls that reached the server.
 */
#pragma once
// The customer, address and cancellation forms on a real window, with the
// stand-in server as their peer over loopback: its remote calls for
// geocoding and reasons, and its REST side as the postal-code service. The
// order workflow's other ports record what they are asked.

#include <gtkmm.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/data/store_registry.h"
#include "core/models/catalog/freight_model.h"
#include "core/models/order/order_model.h"
#include "core/models/store/store_model.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/location/via_cep_service.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/session/session_providers.h"
#include "tests/core/fake_sync_queue_service.h"
#include "tests/gui/support/standin_client_backend.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tests/support/log_capture.h"
#include "tools/standin-server/form_calls.h"
#include "tools/standin-server/standin_server.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"
#include "ui/toast/toast_notifier.h"

namespace pdv::test {

// The fiscal port, able to hold an NFC-e cancellation until the test lets
// it finish.
struct HoldingFiscal : testing::RecordingFiscal {
  // Empty until the first held call. The test completes it to let that cancellation finish; a
  // further held call replaces the completer.
  std::optional<Completer<FiscalCancellationResult>> held;
  // Looked at when the cancellation is called, so set it beforehand. Clearing it later does not
  // release a call already held.
  bool hold = false;

  Task<FiscalCancellationResult> cancelNfce(OrderModel order, std::string justification) override {
    if (!hold) {
      return RecordingFiscal::cancelNfce(std::move(order), std::move(justification));
    }
    // The base method is not run on this path, so the call has to be recorded here for tests that
    // read cancelCalls.
    cancelCalls.emplace_back(order.id, std::move(justification));
    held.emplace();
    return held->task();
  }
};

// Built before the widget fixture, so its container can bind the client.
struct FormsBackend : StandinClientBackend {
  // The form calls are installed on the server before the client connects, so they are in place
  // for its first request.
  FormsBackend() : calls_(standin::FormCalls::install(*server_)) {
    connectClient();
    // ports_ and fiscal_ share one object: a test sets hold through fiscal_ and the workflow meets
    // it through the port. This must happen before ports_.overrides() is called.
    ports_.fiscal = fiscal_;
  }

  std::shared_ptr<standin::FormCalls> calls_;
  std::shared_ptr<FakeSyncQueueService> queue_ = std::make_shared<FakeSyncQueueService>();
  testing::RecordingPorts ports_;
  std::shared_ptr<HoldingFiscal> fiscal_ = std::make_shared<HoldingFiscal>();
  std::shared_ptr<std::vector<std::string>> acknowledged_ =
      std::make_shared<std::vector<std::string>>();
};

class FormsFixture : protected FormsBackend, public WidgetFixture {
 protected:
  // Bases are built in the order declared, so FormsBackend is complete when backendOverrides()
  // reads its client, ports and queue. Swapping the two bases would break that.
  FormsFixture() : WidgetFixture(backendOverrides()) {
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_.set_text("");
    host_->setPages(page_);
    showInWindow(*host_);
  }

  ~FormsFixture() override {
    // The overlay goes first because it was built on the container, then its window, and only then
    // is the container disposed. Left to the members' own destruction, the overlay would outlive
    // the container's disposal.
    host_.reset();
    window_.reset();
    container_.dispose();
    // Nothing awaits the client's shutdown, so it is detached and the pump below gives it the
    // chance to run.
    client_->dispose().detach();
    pumpUntilIdle();
  }

  std::vector<Override> backendOverrides() {
    std::vector<Override> list = ports_.overrides();
    list.push_back(overrideWithValue(syncClientProvider, client_));
    list.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    // The callback captures this local copy of the shared pointer and not the fixture, so the list
    // lives as long as the callback does.
    auto acknowledged = acknowledged_;
    list.push_back(overrideWithValue(orderAlertAcknowledgerProvider,
                                     OrderAlertAcknowledger([acknowledged](const std::string& id) {
                                       acknowledged->push_back(id);
                                     })));
    list.push_back(
        overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("tenant-1")));
    list.push_back(overrideWithValue(activeStoreIdProvider, std::optional<std::string>("store-1")));
    list.push_back(overrideWithValue(authenticatedUserIdProvider, std::string("user-1")));
    list.push_back(overrideWithValue(authenticatedUserNameProvider, std::string("Ana")));
    list.push_back(
        overrideWithValue(viaCepBaseUrlProvider, standin::FormCalls::postalCodeBaseUrl(*server_)));
    // A shared_ptr with an empty owner: it points at the fixture's time_ and never deletes it.
    // Screens therefore schedule on the same clock that advance() moves.
    list.push_back(overrideWithValue(
        schedulerProvider, std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_)));
    return list;
  }

  // The active store (Campinas/SP, at kStoreLat/kStoreLng) and its named
  // delivery places; read once so the store's stream has its value.
  void seedStore(const std::vector<std::pair<std::string, std::string>>& places = {}) {
    // The ids below match the overridden tenant and active store ids; with others, the active
    // store would not resolve to this record.
    auto registry = container_.read(storeRegistryProvider);
    StoreModel store;
    store.id = "store-1";
    store.tenantId = "tenant-1";
    store.name = "Loja Centro";
    StoreAddress address;
    address.city = "Campinas";
    address.state = "SP";
    address.location = StoreLocation{kStoreLat, kStoreLng};
    store.address = address;
    registry->stores.upsert(store);
    // Without places no freight is stored at all, which is the default for a test that calls
    // seedStore() with no arguments.
    if (!places.empty()) {
      FreightModel freight;
      freight.id = "fee-1";
      freight.tenantId = "tenant-1";
      freight.name = "Bairros";
      freight.isActive = true;
      FreightAvailability availability;
      availability.id = "av-1";
      // Ties the freight to the seeded store; both the freight and this availability are marked
      // active.
      availability.storeId = "store-1";
      availability.isActive = true;
      freight.availabilities.push_back(availability);
      for (const auto& [id, name] : places) {
        FreightPlace place;
        place.id = id;
        place.name = name;
        freight.places.push_back(place);
      }
      registry->freights.upsert(freight);
    }
    // The subscription is kept in a member so that the store's stream stays listened to after this
    // function returns.
    storeWatch_ = container_.listen(activeStoreConfigProvider, [](const auto&) {});
    pumpUntil([&] { return container_.read(activeStoreConfigProvider).hasValue(); }, kHangGuard,
              nullptr);
    settle();
  }

  // Lets real I/O (the loopback server) and GTK run until `done`.
  bool waitFor(const std::function<bool()>& done) {
    // On a timeout it returns false without settling; callers wrap it in an assertion to make that
    // a failure.
    if (!pumpUntil(done)) {
      return false;
    }
    settle();
    return true;
  }

  // Waits for the task and then moves its result out, so call it once per task.
  template <class T>
  T finish(Task<T>& task) {
    EXPECT_TRUE(waitFor([&] { return task.isReady(); }));
    return std::move(task).get();
  }

  // Moves the screens' virtual time (preview delays).
  void advance(std::chrono::milliseconds span) {
    // Only the virtual clock moves. Work that waits on the loopback server needs waitFor()
    // instead.
    time_.advance(span);
    settle();
  }

  std::size_t rpcCount(const std::string& action) const {
    std::size_t n = 0;
    for (const auto& call : server_->rpcCalls()) {
      n += call.action == action ? 1 : 0;
    }
    return n;
  }
  const boost::json::object& lastRpc(const std::string& action) const {
    // Searched from the back, so the latest call with this action is the one returned.
    for (auto it = server_->rpcCalls().rbegin(); it != server_->rpcCalls().rend(); ++it) {
      if (it->action == action) {
        return it->frame;
      }
    }
    // Static because the function returns a reference, which must stay valid after the failure has
    // been noted.
    static const boost::json::object none;
    ADD_FAILURE() << "no call " << action;
    return none;
  }
  std::size_t restCount(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& request : server_->restRequests()) {
      // The path is what follows the postal-code prefix, and it has to match in full.
      n += request.path == standin::FormCalls::kPostalCodePrefix + path ? 1 : 0;
    }
    return n;
  }

  template <class W>
  static W* find(Gtk::Widget& root, const std::string& name) {
    // Only the widget's own visible flag is tested, not its ancestors'. A widget that does not
    // qualify is still searched below, so a hidden parent does not hide its children from this
    // lookup.
    if (root.get_name() == name && root.get_visible()) {
      if (auto* typed = dynamic_cast<W*>(&root)) {
        return typed;
      }
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        if (W* found = find<W>(*child, name)) {
          return found;
        }
      }
    }
    return nullptr;
  }
  template <class W>
  static std::vector<W*> findAll(Gtk::Widget& root, const std::string& name) {
    // Unlike find(), this also returns hidden widgets and goes on searching inside a match.
    // Parents come before their children, and siblings in container order.
    std::vector<W*> out;
    if (root.get_name() == name) {
      if (auto* typed = dynamic_cast<W*>(&root)) {
        out.push_back(typed);
      }
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        auto more = findAll<W>(*child, name);
        out.insert(out.end(), more.begin(), more.end());
      }
    }
    return out;
  }
  // Every label text under `root` that is shown (a page of a stack other
  // than the one on screen is not).
  static std::vector<std::string> shownTexts(Gtk::Widget& root) {
    std::vector<std::string> texts;
    // Leaves the whole subtree out, so a label under a hidden parent is not reported even if its
    // own flag says visible.
    if (!root.get_visible() || !root.get_child_visible()) {
      return texts;
    }
    if (auto* label = dynamic_cast<Gtk::Label*>(&root)) {
      texts.push_back(label->get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        auto more = shownTexts(*child);
        texts.insert(texts.end(), more.begin(), more.end());
      }
    }
    return texts;
  }
  static bool shows(Gtk::Widget& root, const std::string& text) {
    const auto texts = shownTexts(root);
    // Compares whole label texts: "casa" would not match a label that reads "casa 2".
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  void pressEscape() {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free() releases the event's window, so the event is given a reference of its own.
    event->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->key.keyval = GDK_KEY_Escape;
    event->key.send_event = TRUE;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
    settle();
  }

  static constexpr double kStoreLat = -22.9056;
  static constexpr double kStoreLng = -47.0608;

  std::unique_ptr<ThemeController> theme_;
  Gtk::Label page_;
  // Held by pointer so that the destructor can end it ahead of the window and the container.
  std::unique_ptr<OverlayHost> host_;
  ProviderSubscription storeWatch_;
  LogCapture logs_;
};

}  // namespace pdv::test
