// The developer screens in a real window. The queue screen runs over the
// application's file-backed queue and a real sync client talking to the
// stand-in server on loopback, which refuses every push: the item shows as
// failed, is retried from its detail, and is then discarded through the
// confirmation and the manager PIN the stand-in checks. The log screen takes
// a burst of live entries in one model update; the database viewer lists a
// store's records and shows one as JSON. Screenshots of each.
#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>

#include <boost/json.hpp>

#include "core/data/store_registry.h"
#include "core/logging/log_persistence_service.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/group_repository.h"
#include "core/repositories/permission_repository.h"
#include "core/sync/server_clock.h"
#include "core/sync/sync_providers.h"
#include "pdv/pages/developer/database_viewer_screen.h"
#include "pdv/pages/developer/realtime_logs_screen.h"
#include "pdv/pages/developer/sync_queue_screen.h"
#include "pdv/widgets/dialogs/overlay_dialog_port.h"
#include "pdv/widgets/dialogs/pin_confirmation_dialog.h"
#include "tests/core/app_data_home.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/support/standin_client_backend.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/pdv/workflow/support/recording_ports.h"
#include "tools/standin-server/order_workflow_calls.h"
#include "tools/standin-server/standin_server.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv {
namespace developer_screens_test {
namespace {

using namespace std::chrono_literals;

// Depth-first search that tests a widget before its children and returns the first match in child
// order. The cast accepts classes derived from W too. A match that is not mapped is passed over,
// but its children are still searched; with no match the result is null.
template <class W>
W* firstOf(Gtk::Widget& root) {
  if (auto* found = dynamic_cast<W*>(&root); found != nullptr && root.get_mapped()) {
    return found;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (W* found = firstOf<W>(*child)) {
        return found;
      }
    }
  }
  return nullptr;
}

// The widget of that name when it is on screen.
Gtk::Widget* mappedNamed(Gtk::Widget& root, const std::string& name) {
  // Both conditions must hold on the same widget: a page that is built but hidden yields null
  // here, which is how a test tells that a text exists from its being displayed.
  if (root.get_name() == name && root.get_mapped()) {
    return &root;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = mappedNamed(*child, name)) {
        return found;
      }
    }
  }
  return nullptr;
}

// Like mappedNamed, but a mapped widget that has the name without being a Gtk::Button does not end
// the search: its children are tried next. The first mapped button of that name wins, and null
// means there is none.
Gtk::Button* buttonNamed(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name && root.get_mapped()) {
    if (auto* button = dynamic_cast<Gtk::Button*>(&root)) {
      return button;
    }
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Button* found = buttonNamed(*child, name)) {
        return found;
      }
    }
  }
  return nullptr;
}

// Built before the widget fixture, so its container can bind the client;
// the data folder comes first, as the queue and the client write there.
struct DeveloperScreensBackend : test::AppDataHome, test::StandinClientBackend {
  DeveloperScreensBackend() : calls_(standin::OrderWorkflowCalls::install(*server_)) {
    serverTime_.setNowUtc(std::chrono::system_clock::now());
    calls_->requirePin("cancel_orders", "4321");
    server_->setPushHandler([](const standin::ReceivedPush&) {
      return standin::PushReply::error("pedido recusado pelo servidor");
    });
    connectClient();
  }

  std::shared_ptr<standin::OrderWorkflowCalls> calls_;
  testing::RecordingPorts ports_;
  // One repository shared by the log service, which is given it in init(), and the container,
  // which gets it as an override, so entries the service stores are the ones the screens read.
  std::shared_ptr<LogEntryRepository> logs_ = std::make_shared<LogEntryRepository>();
  std::shared_ptr<LogPersistenceService> logService_ = LogPersistenceService::create();
};

// The order of the bases matters: backendOverrides() runs to build WidgetFixture's argument, when
// that base, theme_ and host_ do not exist yet. It must therefore read nothing but what
// DeveloperScreensBackend holds.
class DeveloperScreensTest : protected DeveloperScreensBackend, public test::WidgetFixture {
 protected:
  DeveloperScreensTest() : WidgetFixture(backendOverrides()) {
    // The log service runs on the fixture's time_, while the sync client and queue follow
    // serverTime_. Advancing one clock does not move the other.
    logService_->init(logs_, nullptr, time_, time_);
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
  }

  // Teardown goes from the widgets inwards: the overlay host and window go first, while the
  // container they were built on still works, then the container, the log service and the client.
  // The client's dispose() is detached, so the loop is pumped afterwards to let it finish before
  // the backend's members are destroyed.
  ~DeveloperScreensTest() override {
    host_.reset();
    window_.reset();
    container_.dispose();
    logService_->dispose();
    client_->dispose().detach();
    test::pumpUntilIdle();
  }

  std::vector<Override> backendOverrides() {
    std::vector<Override> list = ports_.overrides();
    list.push_back(overlayDialogPortOverride());
    list.push_back(overrideWithValue(syncClientProvider, client_));
    // The same tenant id is used for the grant and group in requirePin() and for the customers of
    // the viewer test; a change here must be made there too.
    list.push_back(
        overrideWithValue(sessionTenantIdProvider, std::optional<std::string>("tenant-1")));
    // An aliasing shared_ptr with an empty owner: it points at serverTime_ without owning it, so
    // releasing the last copy deletes nothing. serverTime_ must outlive the container, which it
    // does as part of the base that is built first and destroyed last.
    std::shared_ptr<VirtualTime> time(std::shared_ptr<void>(), &serverTime_);
    // Both halves of the time source are the same object, so the time that waitFor() advances is
    // also the time the sync code reads.
    list.push_back(overrideWithValue(syncTimeSourceProvider,
                                     SyncTimeSource{time, std::shared_ptr<const Clock>(time)}));
    list.push_back(overrideWithValue(logEntryRepositoryProvider, logs_));
    list.push_back(overrideWithValue(logPersistenceServiceProvider, logService_));
    return list;
  }

  void show(Gtk::Widget& screen, int width = 1280) {
    host_->setPages(screen);
    showInWindow(*host_, width, 800);
    settle();
  }

  // Real sockets first; the queue's back-off runs on the server's clock.
  bool waitFor(const std::function<bool()>& done,
               std::chrono::milliseconds limit = test::kHangGuard) {
    // Virtual time moves only while nothing real is in flight: no time
    // limit passes while an answer is on its way.
    const bool reached = test::pumpUntil(
        [&] {
          // Pending GTK events are handled before the condition is checked, so done() sees widgets
          // that have already taken in whatever the last answer changed.
          while (Gtk::Main::events_pending()) {
            Gtk::Main::iteration(false);
          }
          return done();
        },
        limit, &serverTime_);
    // Settles even when the limit was reached, so that the caller's next check or screenshot sees
    // a finished layout. The result is false if the condition was not met in time.
    settle();
    return reached;
  }

  void requirePin() {
    auto permission = std::make_shared<PermissionModel>();
    permission->id = "grant-1";
    permission->userId = "user-1";
    permission->tenantId = "tenant-1";
    permission->groupIds = {"managers"};
    permission->isActive = true;
    container_.read(permissionRepositoryProvider)->saveAllFromSyncWithUpsert({permission});
    auto group = std::make_shared<GroupModel>();
    group->id = "managers";
    group->tenantId = "tenant-1";
    group->pinSet = true;
    group->confirmable = {"cancel_orders"};
    group->updatedAt = ServerClock::now();
    container_.read(groupRepositoryProvider)->saveAllFromSyncWithUpsert({group});
  }

  std::shared_ptr<SyncQueueService> queue() { return container_.read(syncQueueServiceProvider); }

  // Matches the whole text of a toast, so a changed word or full stop makes a wait on it run out.
  bool toastShown(const std::string& text) {
    const auto texts = toastTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  std::unique_ptr<ThemeController> theme_;
  std::unique_ptr<OverlayHost> host_;
};

TEST_F(DeveloperScreensTest, ARefusedItemShowsFailedIsRetriedThenDiscardedWithThePin) {
  requirePin();
  // The item is queued before the screen exists, so the screen first opens on a queue that already
  // holds a failure.
  test::runToCompletion(queue()->enqueue(
      boost::json::object{{"id", "o-1"}, {"control", "101"}, {"total_price_cents", 2590}},
      ResourceType::orders));
  ASSERT_TRUE(waitFor([&] { return !test::runToCompletion(queue()->getFailedItems()).empty(); }))
      << "five refusals and the queue gives up";

  auto* screen = Gtk::make_managed<SyncQueueScreen>(container_);
  show(*screen);
  // Badges are read by position: 2 belongs to the failed items and 4, used further down, to the
  // discarded ones.
  ASSERT_TRUE(waitFor([&] { return screen->tabs().badgeText(2) == "1"; }));
  EXPECT_EQ(screen->bannerText(), "Pedidos ou movimentações falharam ao sincronizar!");
  EXPECT_NE(mappedNamed(*screen, "queue-banner-text"), nullptr) << "the warning is not on screen";
  EXPECT_EQ(screen->connectionText(), "Conectado");
  screen->selectTab(SyncItemStatus::failed);
  SyncItemsTab& failed = screen->tab(SyncItemStatus::failed);
  // Checks loaded() as well as the size, because the tab fills asynchronously after it is
  // selected.
  ASSERT_TRUE(waitFor([&] { return failed.loaded() && failed.items().size() == 1; }));
  EXPECT_EQ(failed.summaryTitle().get_text(), "1 item com falha");
  failed.tapRow(0);
  settle();
  ASSERT_NE(failed.detail(), nullptr);
  EXPECT_EQ(failed.items()[0].lastError, "pedido recusado pelo servidor");
  screenshot("sync_queue_failed");

  // Retry: the toast comes after the pass that pushed it again.
  const std::size_t pushes = server_->pushes().size();
  buttonNamed(*failed.detail(), "queue-retry")->clicked();
  ASSERT_TRUE(waitFor([&] { return toastShown("Item marcado para nova tentativa"); }));
  // Exactly one more push: the retry is sent once and refused again, and the item then waits for
  // its back-off instead of being sent in a burst.
  EXPECT_EQ(server_->pushes().size(), pushes + 1);
  ASSERT_TRUE(waitFor([&] { return failed.items().empty(); })) << "the failed list reloads";
  EXPECT_EQ(failed.detail(), nullptr);
  screen->selectTab(SyncItemStatus::pending);
  SyncItemsTab& pending = screen->tab(SyncItemStatus::pending);
  ASSERT_TRUE(waitFor([&] { return pending.items().size() == 1; }));
  // The count started over with the retry. The item had failed after five refusals; marked for
  // another try and refused once, it stands at 1, not 6, and so is listed as pending rather than
  // failed.
  EXPECT_EQ(pending.items()[0].retryCount, 1);
  pending.tapRow(0);
  settle();
  screenshot("sync_queue_retried");

  // Discard: the question, then the manager's PIN checked by the server.
  ASSERT_NE(pending.detail(), nullptr);
  buttonNamed(*pending.detail(), "queue-discard")->clicked();
  settle();
  // Looked up from the host, not the screen, because dialogs are laid over the pages and are not
  // children of the screen.
  Gtk::Button* confirm = buttonNamed(*host_, "confirm-ok");
  ASSERT_NE(confirm, nullptr) << "the question comes first";
  confirm->clicked();
  PinConfirmationDialog* pin = nullptr;
  // The condition also assigns pin, so once the wait succeeds the pointer is the mapped dialog
  // that was found.
  ASSERT_TRUE(waitFor([&] { return (pin = firstOf<PinConfirmationDialog>(*host_)) != nullptr; }));
  pin->pinEntry().set_text("4321");
  screenshot("sync_queue_discard_pin");
  pin->submit();
  ASSERT_TRUE(waitFor([&] { return toastShown("Item descartado"); }));
  screen->selectTab(SyncItemStatus::discarded);
  SyncItemsTab& discarded = screen->tab(SyncItemStatus::discarded);
  ASSERT_TRUE(waitFor([&] { return discarded.items().size() == 1; }));
  EXPECT_EQ(discarded.items()[0].status, SyncItemStatus::discarded);
  EXPECT_TRUE(waitFor([&] { return screen->tabs().badgeText(4) == "1"; }));
  discarded.tapRow(0);
  settle();
  screenshot("sync_queue_discarded");
}

TEST_F(DeveloperScreensTest, AThousandLiveEntriesComeInOneModelUpdate) {
  // Sixty is chosen to exceed one page of 50: the list then holds 50 with more to load, while the
  // tab's badge counts all 60.
  for (int i = 0; i < 60; ++i) {
    logService_->addStructuredEvent("boom " + std::to_string(i),
                                    "falha antiga " + std::to_string(i));
  }
  // Flushed before the screen is made, so the first page it reads already contains these entries.
  logService_->flush();
  auto* screen = Gtk::make_managed<RealtimeLogsScreen>(container_);
  show(*screen);
  EXPECT_EQ(screen->logs().size(), 50u) << "the first page";
  EXPECT_TRUE(screen->hasMore());
  EXPECT_EQ(screen->tabs().badgeText(4), "60");

  // The loop does not settle between entries, so all 1000 are waiting when the main loop next
  // runs. Settling inside it would split the burst into several model updates.
  for (int i = 0; i < 1000; ++i) {
    const std::string text = "entrada ao vivo " + std::to_string(i);
    // log_msg keeps a view of the text rather than a copy, so the string must stay alive until
    // addLogEvent() has returned.
    spdlog::details::log_msg event("live", spdlog::level::info, text);
    logService_->addLogEvent(event);
  }
  settle();
  // The 50 rows of the first page plus the 1000 live ones; the ten older entries are still not
  // loaded. The badge stands for all 1060 and is capped at "999+".
  EXPECT_EQ(screen->logs().size(), 1050u);
  EXPECT_EQ(screen->liveFlushes(), 1u) << "one model update for the burst";
  EXPECT_EQ(screen->tabs().badgeText(0), "999+");
  EXPECT_EQ(screen->logs().front().message, "entrada ao vivo 999");

  screen->selectTab(4);
  settle();
  // Changing tab starts again from a first page: 50 of the 60 errors, newest first, which is why
  // row 0 is "boom 59".
  EXPECT_EQ(screen->logs().size(), 50u);
  screen->tapRow(0);
  settle();
  ASSERT_NE(screen->detail(), nullptr);
  EXPECT_EQ(screen->detail()->entry().error, "boom 59");
  screenshot("realtime_logs_error_tab");

  spdlog::details::log_msg info("live", spdlog::level::info, "não entra na aba de erros");
  logService_->addLogEvent(info);
  settle();
  EXPECT_EQ(screen->logs().size(), 50u) << "an info entry stays out of the error tab";

  window_->resize(800, 800);
  settle();
  settle();
  screen->tapRow(1);
  settle();
  EXPECT_TRUE(screen->detailPageOpen()) << "at 800 px the detail is a page of its own";
  screenshot("realtime_logs_narrow_detail");
}

// Narrow, a tap opens the entry on a page of its own; its back button
// returns to the list, and widening the window while a page is open puts the
// entry beside the list instead.
TEST_F(DeveloperScreensTest, TheNarrowDetailPageGoesBackAndGivesWayToTheWideSplit) {
  for (const char* message : {"primeira", "segunda"}) {
    spdlog::details::log_msg event("live", spdlog::level::info, message);
    logService_->addLogEvent(event);
  }
  logService_->flush();
  auto* screen = Gtk::make_managed<RealtimeLogsScreen>(container_);
  show(*screen);
  ASSERT_EQ(screen->logs().size(), 2u);
  window_->resize(800, 800);
  settle();
  settle();

  screen->tapRow(0);
  settle();
  ASSERT_TRUE(screen->detailPageOpen());
  ASSERT_NE(screen->detail(), nullptr);
  // Compared with the list's own row instead of a literal, so the check holds whichever of the two
  // entries is listed first.
  EXPECT_EQ(screen->detail()->entry().message, screen->logs()[0].message);
  Gtk::Button* back = buttonNamed(*screen, "log-page-back");
  ASSERT_NE(back, nullptr);
  // Clicked through pointer events at a point inside the button, so the button must really be on
  // screen and reachable, which calling clicked() would not show.
  pointAt(*back, 4, 4, true);
  settle();
  EXPECT_FALSE(screen->detailPageOpen());
  EXPECT_EQ(screen->detail(), nullptr) << "narrow, no pane beside the list";
  EXPECT_TRUE(screen->list().get_mapped()) << "back on the list";

  screen->tapRow(1);
  settle();
  ASSERT_TRUE(screen->detailPageOpen());
  window_->resize(1200, 800);
  settle();
  settle();
  EXPECT_FALSE(screen->detailPageOpen());
  EXPECT_TRUE(screen->list().get_mapped());
  ASSERT_NE(screen->detail(), nullptr) << "the entry moved beside the list";
  EXPECT_TRUE(screen->detail()->get_mapped());
  EXPECT_EQ(screen->detail()->entry().message, screen->logs()[1].message);
  screenshot("realtime_logs_wide_after_page");
}

TEST_F(DeveloperScreensTest, TheSearchFieldOpensTakesTypedTextAndFilters) {
  // "disconn" occurs in just one of these once case is ignored: "Sync connected" shares "conn" but
  // not the whole text, so a looser match would leave two rows.
  for (const char* message : {"Sync connected", "Disconnecting...", "Queue pass failed"}) {
    spdlog::details::log_msg event("live", spdlog::level::info, message);
    logService_->addLogEvent(event);
  }
  logService_->flush();
  auto* screen = Gtk::make_managed<RealtimeLogsScreen>(container_);
  show(*screen);
  ASSERT_EQ(screen->logs().size(), 3u);
  EXPECT_FALSE(screen->searchEntry().get_mapped());

  Gtk::Button* toggle = buttonNamed(*screen, "log-search-toggle");
  ASSERT_NE(toggle, nullptr);
  pointAt(*toggle, 4, 4, true);
  ASSERT_TRUE(screen->searchShown());
  ASSERT_TRUE(screen->searchEntry().get_mapped()) << "the field shows under the title";
  EXPECT_TRUE(screen->searchEntry().has_focus());

  // Key events go to the window and from there to its focused widget, so the window needs the
  // keyboard focus before anything is typed.
  test::giveKeyboardFocus(*window_);
  test::typeText(*window_, "disconn");
  EXPECT_EQ(screen->searchEntry().get_text(), "disconn");
  // The filter waits for a pause in typing, measured on time_; without this step the list would
  // still hold all three entries.
  time_.advance(std::chrono::milliseconds(300));
  settle();
  ASSERT_EQ(screen->logs().size(), 1u);
  EXPECT_EQ(screen->logs().front().message, "Disconnecting...");
  screenshot("realtime_logs_search");

  pointAt(*toggle, 4, 4, true);
  EXPECT_FALSE(screen->searchEntry().get_mapped());
  // Closing the field drops the filter as well, and the full list is back without advancing the
  // clock.
  EXPECT_EQ(screen->logs().size(), 3u);
}

TEST_F(DeveloperScreensTest, TheViewerListsAStoreAndShowsARecordAsJson) {
  auto registry = container_.read(storeRegistryProvider);
  for (int i = 0; i < 3; ++i) {
    CustomerModel customer;
    customer.id = "cust-" + std::to_string(i);
    customer.tenantId = "tenant-1";
    customer.name = "Cliente " + std::to_string(i);
    registry->customers.upsert(customer);
  }
  auto* screen = Gtk::make_managed<DatabaseViewerScreen>(container_);
  show(*screen);
  EXPECT_EQ(screen->recordsHeader(), "Unknown (0)");
  EXPECT_EQ(screen->storeRow(ResourceType::customers).count, 3u);
  // A store that has a cursor but no value yet shows a dash, while the notifications row has no
  // cursor text at all.
  EXPECT_EQ(screen->storeRow(ResourceType::kitchenTickets).cursor, "cursor: —");
  EXPECT_EQ(screen->storeRow(ResourceType::notifications).cursor, "");
  screen->tapStore(ResourceType::customers);
  settle();
  EXPECT_EQ(screen->recordsHeader(), "Clientes (3)");
  screen->tapRecord(1);
  settle();
  ASSERT_TRUE(screen->detailShown());
  // The line break and two-space indent are part of the expected text, so this also checks that
  // the record is printed as indented JSON and not on one line.
  EXPECT_NE(screen->detailText().find("\n  \"name\": \"Cliente 1\""), std::string::npos);
  screenshot("database_viewer_record");
  screen->copySelected();
  EXPECT_TRUE(toastShown("Copiado para a área de transferência"));

  screen->reload();
  settle();
  EXPECT_FALSE(screen->detailShown()) << "a reload closes the detail";
  window_->resize(800, 800);
  settle();
  settle();
  EXPECT_FALSE(screen->wide());
  screenshot("database_viewer_narrow");
}

// The three developer screens beside the navigation rail fit the default,
// the narrowest wide and the smallest window.
TEST_F(DeveloperScreensTest, EachScreenFitsEveryWindowBesideTheRail) {
  // Holds functions rather than widgets, so each screen is created just before it is shown and not
  // while another one is being measured.
  const std::vector<std::pair<std::string, std::function<Gtk::Widget*()>>> screens{
      {"database", [this] { return Gtk::make_managed<DatabaseViewerScreen>(container_); }},
      {"logs", [this] { return Gtk::make_managed<RealtimeLogsScreen>(container_); }},
      {"queue", [this] { return Gtk::make_managed<SyncQueueScreen>(container_); }},
  };
  for (const auto& [name, make] : screens) {
    // From the second screen on, the host still sits in the previous round's parent, and a GTK
    // widget can have just one, so it is taken out before show() places it again. host_ owns the
    // widget, so it survives the removal. In the first round there is no parent and nothing to do.
    if (Gtk::Container* frame = host_->get_parent()) {
      frame->remove(*host_);
    }
    show(*make());
    SCOPED_TRACE(name);
    test::expectFitsEverySize(
        *window_, [&] { settle(); },
        [&](const test::FitSize& size) { screenshot("fit_developer_" + name + "_" + size.name); });
  }
}

}  // namespace
}  // namespace developer_screens_test
}  // namespace pdv
