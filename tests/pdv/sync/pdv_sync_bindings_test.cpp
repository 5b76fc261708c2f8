/*
 * Provider containers are built with the till's sync overrides and then read, to check the values
 * that the sync client takes from settings, printer file and print client. Each test first puts
 * its input into preferences or the printer file, then creates the container and pumps until the
 * asynchronous loads are done. One virtual clock serves scheduler, clock and sync time, which lets
 * the settling tests compare waiting times exactly. Fakes for the print client and the inbox load
 * answer at once, late, with an error or not at all.
 */
#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/providers/providers.h"
#include "base/time/virtual_time.h"
#include "core/config/app_config.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/store/preference_keys.h"
#include "core/sync/sync_providers.h"
#include "pdv/bindings/handshake_settling.h"
#include "pdv/bindings/pdv_sync_overrides.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/printing/remote_print_settings_notifier.h"
#include "tests/support/log_capture.h"
#include "tests/support/main_loop_pump.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace pdv_sync_bindings_test {
namespace {

using namespace std::chrono_literals;
using namespace pdv::test;

// Both ids have the hyphenated UUID form, so a case that uses the other store fails on the
// mismatch and not on the form.
constexpr const char* kStore = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kOtherStore = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

// Its answer is ready when the call returns, so the detection uses up no virtual time.
class FakePrintClient : public PrintClientCliService {
 public:
  explicit FakePrintClient(bool installed) : installed_(installed) {}
  Task<bool> isInstalled() override { return ready(installed_); }

 private:
  bool installed_;
};

// The error travels inside the returned task instead of being thrown by the call, so it surfaces
// where the result is awaited.
class BrokenPrintClient : public PrintClientCliService {
 public:
  Task<bool> isInstalled() override {
    return failed<bool>(std::make_exception_ptr(std::runtime_error("probe crashed")));
  }
};

// Answers "installed" one second after it is asked, on the test's clock.
class SlowPrintClient : public PrintClientCliService {
 public:
  explicit SlowPrintClient(Scheduler& scheduler) : scheduler_(scheduler) {}
  Task<bool> isInstalled() override {
    // The lambda takes its own copy of the completer, since the local one is gone when the timer
    // fires; both stand for the same task. It is mutable because completing changes the captured
    // copy.
    Completer<bool> answer;
    Task<bool> task = answer.task();
    timers_.push_back(
        scheduler_.after(std::chrono::seconds(1), [answer]() mutable { answer.complete(true); }));
    return task;
  }

 private:
  Scheduler& scheduler_;
  std::vector<Timer> timers_;
};

// An inbox whose stored settings arrive only when the test says so.
struct HeldInboxLoad {
  std::optional<Completer<InboxSettings>> pending;
};

class HeldInboxSettingsNotifier : public InboxSettingsNotifier {
 public:
  explicit HeldInboxSettingsNotifier(std::shared_ptr<HeldInboxLoad> held)
      : held_(std::move(held)) {}

 protected:
  // The task stays open unless the test completes it. The settling tests never do, which makes
  // this a load that hangs.
  Task<InboxSettings> readStored(std::shared_ptr<PreferencesService>) override {
    held_->pending.emplace();
    return held_->pending->task();
  }

 private:
  std::shared_ptr<HeldInboxLoad> held_;
};

class PdvSyncBindingsTest : public ::testing::Test {
 protected:
  // The defaults fulfil every condition for a print store, so a case names just the field it
  // breaks and {} alone yields kStore. An empty remotePrint or printerStores means that nothing is
  // written, which differs from writing false or an empty list.
  struct Setup {
    std::optional<bool> remotePrint = true;
    bool printClientInstalled = true;
    // One printer per entry, with that store ("" serves every store);
    // none: no configuration file at all.
    std::optional<std::vector<std::string>> printerStores = std::vector<std::string>{""};
    std::optional<std::string> activeStore = kStore;
  };

  // Has to be the path the printer provider reads under the temporary home, or the files written
  // here would go unnoticed.
  std::filesystem::path configFile() const {
    return home_.configDir() / "Corvel" / "print-config.json";
  }

  // Names the printers by position, so two stores give "p0" and "p1". An empty store string is
  // written as it is.
  void writePrinters(const std::vector<std::string>& stores) {
    PrinterConfig config = PrinterConfig::defaults();
    for (std::size_t i = 0; i < stores.size(); ++i) {
      config.printers.emplace_back("p" + std::to_string(i), stores[i], "Cozinha");
    }
    std::filesystem::create_directories(configFile().parent_path());
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before a container reads it. Opening it also drops any earlier content.
    std::ofstream(configFile()) << boost::json::serialize(config.toJson());
  }

  // Writes the preference and the printer file as well as building the list, so it must run before
  // the container is used. Fields left empty keep whatever is already there, which lets a test
  // plant an unreadable value first and pass std::nullopt. Tests append overrides to the result,
  // and a later one for the same provider replaces the one given here.
  std::vector<Override> baseOverrides(const Setup& setup) {
    if (setup.remotePrint) {
      preferences_->setBool(PreferenceKeys::kRemotePrintReceiveEnabled.name, *setup.remotePrint);
    }
    if (setup.printerStores) {
      writePrinters(*setup.printerStores);
    }
    std::vector<Override> overrides;
    // The three time providers must share one object. With separate clocks, pumping would advance
    // one while timers or time stamps followed another.
    overrides.push_back(overrideWithValue(schedulerProvider, std::shared_ptr<Scheduler>(time_)));
    overrides.push_back(overrideWithValue(clockProvider, std::shared_ptr<Clock>(time_)));
    overrides.push_back(overrideWithValue(
        syncTimeSourceProvider, SyncTimeSource{time_, std::shared_ptr<const Clock>(time_)}));
    overrides.push_back(overrideWithValue(preferencesServiceProvider,
                                          std::make_shared<PreferencesService>(preferences_)));
    overrides.push_back(
        overrideWithValue(printClientCliServiceProvider,
                          std::shared_ptr<PrintClientCliService>(
                              std::make_shared<FakePrintClient>(setup.printClientInstalled))));
    overrides.push_back(overrideWithValue(activeStoreIdProvider, setup.activeStore));
    overrides.push_back(pdvSyncConfigOverride());
    overrides.push_back(pdvInboxOptInOverride());
    overrides.push_back(pdvPrintStoreOverride());
    return overrides;
  }

  // Listens to the print store and waits until every input has settled.
  std::optional<std::string> settledPrintStore(ProviderContainer& container) {
    // The subscription keeps the provider in use while the loop is pumped, so its inputs are
    // loaded; it ends with this method.
    auto subscription =
        container.listen(syncPrintStoreProvider, [](const std::optional<std::string>&) {});
    // Two inputs arrive asynchronously, the printer file and the print-client probe. Reading the
    // store before both are there could give an empty result that merely means "not known yet".
    // The hang guard bounds the wait.
    const bool settled = pumpUntil(
        [&] {
          return container.read(printerConfigNotifierProvider).has_value() &&
                 !container.read(printClientInstalledProvider).isLoading();
        },
        test::kHangGuard, time_.get());
    EXPECT_TRUE(settled);
    return container.read(syncPrintStoreProvider);
  }

  TempHome home_;
  std::shared_ptr<VirtualTime> time_ = std::make_shared<VirtualTime>();
  // Outlives the containers, so values written for one case are still there for the next unless a
  // test removes them.
  std::shared_ptr<PreferencesStore> preferences_ = PreferencesStore::inMemory();
  LogCapture logs_;
};

// The first case meets all conditions and the failing ones each break a single one, so a failure
// points to the condition concerned.
TEST_F(PdvSyncBindingsTest, PrintStoreIsTheActiveStoreOnlyWhenEveryConditionHolds) {
  // The expected value is this same upper-case text: the form is accepted and passed on without a
  // change of case.
  const std::string upper = "0F8FAD5B-D9CB-469F-A165-70867728950E";
  struct Case {
    const char* name;
    Setup setup;
    std::optional<std::string> expected;
  };
  // One suitable printer is enough: with kOtherStore and kStore configured the result is kStore,
  // with kOtherStore twice it is empty. The id must also be a hyphenated UUID, so "LOJA01" and the
  // 32 digits without hyphens give no print store although a printer serves every store.
  const std::vector<Case> cases = {
      {"printer without a store", {}, kStore},
      {"printer of this store among others",
       {.printerStores = std::vector<std::string>{kOtherStore, kStore}},
       kStore},
      {"every printer assigned elsewhere",
       {.printerStores = std::vector<std::string>{kOtherStore, kOtherStore}},
       std::nullopt},
      {"no printer configuration file", {.printerStores = std::nullopt}, std::nullopt},
      {"upper-case UUID", {.activeStore = upper}, upper},
      {"short store code", {.activeStore = "LOJA01"}, std::nullopt},
      {"UUID without hyphens", {.activeStore = "0f8fad5bd9cb469fa16570867728950e"}, std::nullopt},
      {"no active store", {.activeStore = std::nullopt}, std::nullopt},
      {"remote printing off", {.remotePrint = false}, std::nullopt},
      {"remote printing never set", {.remotePrint = std::nullopt}, std::nullopt},
      {"print client not installed", {.printClientInstalled = false}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both leftovers have to go before each case, since an empty Setup field writes nothing. The
    // case without a printer file would otherwise find the file of the case before it, and "never
    // set" would read the earlier false. Removing a file that does not exist is no error, so the
    // first round passes too.
    preferences_->removeAll({std::string(PreferenceKeys::kRemotePrintReceiveEnabled.name)});
    std::filesystem::remove(configFile());
    ProviderContainer container(baseOverrides(c.setup));
    EXPECT_EQ(settledPrintStore(container), c.expected);
  }
}

TEST_F(PdvSyncBindingsTest, PrintStoreFollowsTheRemotePrintSwitch) {
  ProviderContainer container(baseOverrides({.remotePrint = false}));
  ASSERT_EQ(settledPrintStore(container), std::nullopt);
  // The helper's own subscription ended when it returned; this one keeps the provider listened to
  // while the switch changes.
  auto subscription =
      container.listen(syncPrintStoreProvider, [](const std::optional<std::string>&) {});

  // The preference is written first, so that the rebuild caused by the invalidation reads true.
  // Printers and print client have already settled, hence the new store can be read without
  // pumping.
  preferences_->setBool(PreferenceKeys::kRemotePrintReceiveEnabled.name, true);
  container.invalidate(remotePrintEnabledProvider);
  EXPECT_EQ(container.read(syncPrintStoreProvider), std::optional<std::string>(kStore));
}

TEST_F(PdvSyncBindingsTest, UnreadableRemotePrintSettingStaysOffAndCountsAsLoaded) {
  // A string where a boolean is expected makes the read fail. The empty remotePrint below matters,
  // since any other value would overwrite it.
  preferences_->setString(PreferenceKeys::kRemotePrintReceiveEnabled.name, "yes");
  ProviderContainer container(baseOverrides({.remotePrint = std::nullopt}));
  EXPECT_FALSE(container.read(remotePrintEnabledProvider));
  // The failed read still ends the loading, so whoever waits for this setting gets "off" as the
  // answer instead of waiting on.
  EXPECT_TRUE(container.read(remotePrintEnabledProvider.notifier()).isLoaded());
  EXPECT_TRUE(
      logs_.contains(spdlog::level::warn, "Remote print setting unreadable; keeping it off"));
}

// A broken file yields a configuration without printers, as the defaults have none. The load
// result must also report that the file is to be preserved, since saving those defaults would
// otherwise replace the content on disk.
TEST_F(PdvSyncBindingsTest, UnreadablePrinterFileGivesTheDefaultsAndKeepsTheFile) {
  std::filesystem::create_directories(configFile().parent_path());
  std::ofstream(configFile()) << "{not json";
  ProviderContainer container(baseOverrides({.printerStores = std::nullopt}));
  Task<PrinterConfig> current = container.read(printerConfigNotifierProvider.notifier()).current();
  // The load runs on a worker, so the loop is pumped under the hang guard until the task is done.
  const PrinterConfig config = runToCompletion(std::move(current), test::kHangGuard, time_.get());
  EXPECT_TRUE(config.printers.empty());
  const auto& load = container.read(printerConfigNotifierProvider.notifier()).lastLoad();
  ASSERT_TRUE(load.has_value());
  EXPECT_TRUE(load->preserveFileBeforeSave());
}

TEST_F(PdvSyncBindingsTest, InboxSettingsStartOffThenLoadTheStoredValues) {
  struct Case {
    const char* name;
    std::function<void(PreferencesStore&)> store;
    InboxSettings expected;
    bool warned;
  };
  // Nothing stored means enabled, while an unreadable value means off with a warning. A stored
  // retention of 45 falls back to 30 without a warning, because the value could be read and is
  // merely not on offer.
  const std::vector<Case> cases = {
      {"nothing stored", [](PreferencesStore&) {}, {true, "cristal.mp3", 30}, false},
      {"switched off here",
       [](PreferencesStore& s) {
         s.setBool("inbox_enabled", false);
         s.setString("inbox_sound_option_id", "sino.mp3");
         s.setInt("inbox_media_retention_days", 7);
       },
       {false, "sino.mp3", 7},
       false},
      {"a retention the card does not offer",
       [](PreferencesStore& s) { s.setInt("inbox_media_retention_days", 45); },
       {true, "cristal.mp3", 30},
       false},
      {"unreadable value",
       [](PreferencesStore& s) { s.setString("inbox_enabled", "sim"); },
       {false, "cristal.mp3", 30},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the warning or the stored values of one case would still be found in the next.
    // The case's values go in before the container exists, as its load reads them.
    logs_.clear();
    preferences_->removeAll(preferences_->keys());
    c.store(*preferences_);
    ProviderContainer container(baseOverrides({}));
    // Read before anything is pumped, so this is the provisional value. The opt-in must be off
    // here even when the stored value will turn out to be on.
    EXPECT_EQ(container.read(inboxSettingsProvider), InboxSettings{});
    EXPECT_FALSE(container.read(syncInboxOptInProvider));
    Task<void> loaded = container.read(inboxSettingsProvider.notifier()).loaded();
    runToCompletion(std::move(loaded), test::kHangGuard, time_.get());
    EXPECT_EQ(container.read(inboxSettingsProvider), c.expected);
    // The opt-in follows the loaded settings by itself; the test does not invalidate it.
    EXPECT_EQ(container.read(syncInboxOptInProvider), c.expected.enabled);
    EXPECT_EQ(
        logs_.contains(spdlog::level::warn, "Inbox settings unreadable; keeping the defaults"),
        c.warned);
  }
}

TEST_F(PdvSyncBindingsTest, PullListLeavesOutKitchenTicketsAndPushOnlyKinds) {
  ProviderContainer container(baseOverrides({}));
  const SyncAppConfig config = container.read(syncAppConfigProvider);
  // The count and both ends pin the list, so adding, removing or moving a resource there has to be
  // a deliberate change here too.
  ASSERT_EQ(config.resources.size(), 24u);
  EXPECT_EQ(config.resources.front().jsonKey(), "tenants");
  EXPECT_EQ(config.resources.back().jsonKey(), "fiscal-documents");
  for (const ResourceType resource : config.resources) {
    EXPECT_TRUE(resource.pullable()) << resource.jsonKey();
    EXPECT_NE(resource.jsonKey(), "kitchen-tickets");
  }
  // The seams do nothing until the shell binds them, and never crash.
  config.onReconnected();
  Task<void> synced = config.onOrdersSynced({});
  runToCompletion(std::move(synced), test::kHangGuard, time_.get());
}

TEST_F(PdvSyncBindingsTest, SeamsReachTheSyncWiring) {
  int reconnected = 0;
  // Starts at 99 because the empty list passed below sets it to 0; starting at 0 would hide a seam
  // that was never called.
  std::size_t synced = 99;
  std::vector<Override> overrides = baseOverrides({});
  // Comes after the base list, which already overrides this provider with unbound seams, and takes
  // its place.
  overrides.push_back(pdvSyncConfigOverride(SyncConfigSeams{
      .onOrdersSynced =
          [&](const std::vector<OrderModel>& orders) {
            synced = orders.size();
            return ready();
          },
      .onReconnected = [&] { ++reconnected; },
  }));
  ProviderContainer container(std::move(overrides));
  const SyncAppConfig config = container.read(syncAppConfigProvider);
  config.onReconnected();
  // The callback does its work during the call and returns a finished task, so the result can be
  // checked without pumping.
  config.onOrdersSynced({}).detach();
  EXPECT_EQ(reconnected, 1);
  EXPECT_EQ(synced, 0u);
}

// The settling waits run on the scheduler: a load that never ends costs
// exactly the 2 s limit, no more, and the connect goes on.
TEST_F(PdvSyncBindingsTest, SettlingGivesUpOnAStuckInboxLoadAfterTwoSeconds) {
  auto held = std::make_shared<HeldInboxLoad>();
  std::vector<Override> overrides = baseOverrides({});
  overrides.push_back(
      overrideWithValue(appConfigProvider, AppConfig::withServer("http://127.0.0.1:9", "")));
  overrides.push_back(overrideWith(
      inboxSettingsProvider, [held] { return std::make_shared<HeldInboxSettingsNotifier>(held); }));
  ProviderContainer container(std::move(overrides));
  // The printer file is read on a worker; have it read before the clock
  // matters.
  ASSERT_EQ(settledPrintStore(container), std::optional<std::string>(kStore));
  // Taken after the printer file and the probe have settled, so virtual time spent on them does
  // not count towards the 2 s.
  const auto start = time_->monotonic();
  Task<void> settled = settleHandshakeValues(container);
  pumpUntil([&] { return settled.isReady(); }, test::kHangGuard, time_.get());
  ASSERT_TRUE(settled.isReady());
  std::move(settled).get();
  // 2 s for the inbox; the print store's inputs were all at hand.
  EXPECT_EQ(time_->monotonic() - start, Clock::MonotonicTime::duration(2s));
  EXPECT_FALSE(container.read(syncInboxOptInProvider));
  // Running into the limit is an expected outcome and logs no warning; that is kept for inputs
  // that fail.
  EXPECT_FALSE(logs_.contains(spdlog::level::warn, "Settling"));
}

// The inbox is settled before the print store: with the inbox stuck and the
// print client answering after 1 s, the whole settling takes the inbox's
// 2 s, since the answer is already there when the print store's turn comes.
// The other order would take 3 s.
TEST_F(PdvSyncBindingsTest, SettlingTakesTheInboxFirstThenThePrintStore) {
  auto held = std::make_shared<HeldInboxLoad>();
  std::vector<Override> overrides = baseOverrides({});
  overrides.push_back(
      overrideWithValue(appConfigProvider, AppConfig::withServer("http://127.0.0.1:9", "")));
  overrides.push_back(overrideWith(
      inboxSettingsProvider, [held] { return std::make_shared<HeldInboxSettingsNotifier>(held); }));
  // Replaces the client from the base list, whose immediate answer would hide the order of the two
  // waits.
  overrides.push_back(overrideWithValue(
      printClientCliServiceProvider,
      std::shared_ptr<PrintClientCliService>(std::make_shared<SlowPrintClient>(*time_))));
  ProviderContainer container(std::move(overrides));
  // Read the printer file first (worker thread).
  Task<PrinterConfig> printers = container.read(printerConfigNotifierProvider.notifier()).current();
  // Waits for the printer file alone. settledPrintStore() would also wait for the print client and
  // so use up its 1 s before the measurement starts.
  runToCompletion(std::move(printers), test::kHangGuard, time_.get());
  // As in the application, the client (and through it the print store and
  // the print-client detection) exists before the first connect.
  auto client = container.read(syncClientProvider);
  const auto start = time_->monotonic();

  Task<void> settled = settleHandshakeValues(container);
  pumpUntil([&] { return settled.isReady(); }, test::kHangGuard, time_.get());
  ASSERT_TRUE(settled.isReady());
  std::move(settled).get();
  EXPECT_EQ(time_->monotonic() - start, Clock::MonotonicTime::duration(2s));
  // Shows that the late answer reached the client itself, beyond the time being right.
  EXPECT_EQ(client->printStore(), std::optional<std::string>(kStore));
}

// A failing input is logged and the connect goes on with what the client
// already had.
TEST_F(PdvSyncBindingsTest, ASettlingFailureIsLoggedAndDoesNotBlock) {
  std::vector<Override> overrides = baseOverrides({});
  overrides.push_back(
      overrideWithValue(appConfigProvider, AppConfig::withServer("http://127.0.0.1:9", "")));
  // With the other conditions met by the defaults, the crashing probe is the one thing that can
  // keep the print store empty.
  overrides.push_back(overrideWithValue(
      printClientCliServiceProvider,
      std::shared_ptr<PrintClientCliService>(std::make_shared<BrokenPrintClient>())));
  ProviderContainer container(std::move(overrides));
  Task<void> settled = settleHandshakeValues(container);
  EXPECT_NO_THROW(runToCompletion(std::move(settled), test::kHangGuard, time_.get()));
  EXPECT_TRUE(logs_.contains(spdlog::level::warn, "Settling the print store failed"));
  // The client had no print store before the failure, so it still has none.
  EXPECT_EQ(container.read(syncClientProvider)->printStore(), std::nullopt);
}

}  // namespace
}  // namespace pdv_sync_bindings_test
}  // namespace pdv
