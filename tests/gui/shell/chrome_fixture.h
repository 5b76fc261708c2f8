/*
 * Lets a test steer everything the chrome reads by editing one ChromeState value. ChromeFixture
 * overrides the real providers with ones that watch chromeStateProvider and pass on a single
 * field, so a call to chrome().update() flows through them to the widgets under test. Sources that
 * a test has to command directly are replaced by fake notifiers, and the rest by fixed values.
 * Store choices made in the panel are collected in choices_ instead of being carried out. The free
 * functions at the end search a widget tree by name or by label text.
 */
#pragma once
// The chrome's sources as one state the test sets, over the gate fixture's
// fake session, assets and virtual time.

#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/value.h"
#include "core/models/printer/printer_config.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_providers.h"
#include "pdv/chrome/chrome_sources.h"
#include "pdv/inbox/inbox_settings_notifier.h"
#include "pdv/ports/fiscal_transmission_health.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/printing/printer_config_notifier.h"
#include "pdv/session/session_providers.h"
#include "pdv/shell/store_status_dialog.h"
#include "pdv/store_status/ifood_status_service.h"
#include "pdv/store_status/store_status_command.h"
#include "pdv/store_status/store_status_view.h"
#include "tests/gui/support/gate_fixture.h"
#include "ui/overlay/overlay_host.h"

namespace pdv::test {

struct ChromeState {
  ConnectionStatus connection;
  bool syncing = false;
  bool offline = false;
  std::optional<StoreStatusView> store;
  FiscalTransmissionHealth fiscal;
  std::int64_t waiting = 0;
  SyncHealth health;
  std::vector<SyncQueueItem> pending;
  std::string authError;
  std::optional<UtcTime> lastActivity;
  std::optional<bool> cashierEnabled = false;
  std::optional<StatusSheetCashier> cashier;
  std::optional<IfoodStatus> ifood;

  // No state equals another, not even itself, so a comparison of old and new state reports every
  // update as a change, including one that writes the same values again.
  friend bool operator==(const ChromeState&, const ChromeState&) { return false; }
};

class ChromeStateNotifier : public Notifier<ChromeState> {
 public:
  ChromeState build(Ref&) override { return {}; }
  template <class F>
  void update(F change) {
    // The change is applied to a copy and published once, so a test can set several fields in one
    // call without watchers seeing a half-changed state.
    ChromeState next = state();
    change(next);
    setState(std::move(next));
  }
};
// Being inline, this is one object shared by all test sources, so the overrides and chrome() refer
// to the same provider.
inline const NotifierProvider<ChromeStateNotifier> chromeStateProvider{"chromeStateProvider"};

class FakeInboxSettings : public InboxSettingsNotifier {
 public:
  InboxSettings build(Ref&) override { return {}; }
  // Copies the current settings first, so only the enabled flag changes and the other settings
  // keep their values.
  void setEnabled(bool enabled) {
    InboxSettings next = state();
    next.enabled = enabled;
    setState(next);
  }
};

class FakePrinterConfig : public PrinterConfigNotifier {
 public:
  std::optional<PrinterConfig> build(Ref&) override {
    // Both printers carry "s-1", the id of the store that signIn() makes active.
    PrinterConfig config(UtcTime{});
    config.printers.emplace_back("p1", "s-1", "Cozinha");
    config.printers.emplace_back("p2", "s-1", "Caixa");
    return config;
  }
};

class TestStoreStatusCommand : public StoreStatusCommand {
 public:
  // Opens setState() to tests, so the command can be put into any state without running a real
  // open or close.
  void put(StoreStatusCommandState state) { setState(std::move(state)); }
};

// A stream whose value follows one field of the test state.
template <class T, class F>
Override followState(const StreamProvider<T>& provider, F field) {
  // The watch sits inside the builder, so each change of the test state builds a new source
  // holding the current field value. The accessor is captured by copy because the override
  // outlives this call.
  return overrideWith(provider, [field](Ref& ref) {
    return StreamSource<T>(std::make_shared<Value<T>>(field(ref.watch(chromeStateProvider))));
  });
}

class ChromeFixture : public GateFixture {
 protected:
  ChromeFixture() : ChromeFixture(std::vector<Override>{}) {}
  explicit ChromeFixture(std::vector<Override> extra)
      : GateFixture(appended(chromeOverrides(&time_, &choices_), std::move(extra))) {}

  // Static because it runs before the base class is constructed: it may take the two addresses but
  // must not read through them. The clock is wrapped by the aliasing constructor of shared_ptr
  // over an empty pointer, so it owns nothing and never deletes the fixture's time.
  static std::vector<Override> chromeOverrides(VirtualTime* time,
                                               std::vector<std::string>* choices) {
    return {
        overrideWithValue(clockProvider, std::shared_ptr<Clock>(std::shared_ptr<Clock>{}, time)),
        followState(connectionStateStreamProvider,
                    [](const ChromeState& s) { return s.connection; }),
        followState(pendingSyncItemsStreamProvider, [](const ChromeState& s) { return s.pending; }),
        followState(syncAuthErrorProvider, [](const ChromeState& s) { return s.authError; }),
        followState(lastConnectionActivityProvider,
                    [](const ChromeState& s) { return s.lastActivity; }),
        overrideWith(isSyncingProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).syncing; }),
        overrideWith(isOfflineModeProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).offline; }),
        overrideWith(storeStatusViewProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).store; }),
        overrideWith(fiscalTransmissionHealthProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).fiscal; }),
        overrideWith(inboxWaitingCountProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).waiting; }),
        overrideWith(syncHealthProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).health; }),
        overrideWith(activeStoreCashierEnabledStreamProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).cashierEnabled; }),
        overrideWith(statusSheetCashierProvider,
                     [](Ref& ref) { return ref.watch(chromeStateProvider).cashier; }),
        overrideWith(ifoodStatusProvider,
                     [](Ref ref, std::string) -> Task<std::optional<IfoodStatus>> {
                       // Every requested key gets the same status, wrapped in a task that is
                       // already finished.
                       return ready(ref.watch(chromeStateProvider).ifood);
                     }),
        overrideWith(inboxSettingsProvider, [] { return std::make_shared<FakeInboxSettings>(); }),
        // The fake session has no stored permissions to list.
        overrideWith(userAvailableTenantsProvider,
                     [](Ref&) {
                       // An empty list is still a value, so code that waits for the tenants goes
                       // on instead of staying in its loading state.
                       return StreamSource<std::vector<OfflineTenant>>(
                           std::make_shared<Value<std::vector<OfflineTenant>>>(
                               std::vector<OfflineTenant>{}));
                     }),
        overrideWith(currentUserGroupsProvider,
                     [](Ref&) {
                       return StreamSource<std::vector<GroupModel>>(
                           std::make_shared<Value<std::vector<GroupModel>>>(
                               std::vector<GroupModel>{}));
                     }),
        overrideWith(printerConfigNotifierProvider,
                     [] { return std::make_shared<FakePrinterConfig>(); }),
        overrideWith(storeStatusCommandProvider,
                     [] { return std::make_shared<TestStoreStatusCommand>(); }),
        overrideWithValue(printClientInstalledProvider, AsyncValue<bool>::data(true)),
        overrideWithValue(printClientVersionProvider,
                          AsyncValue<std::optional<std::string>>::data(
                              std::string("Corvel Print 1.4.2 (linux-x64)"))),
        overrideWithValue(storeStatusPanelActionsProvider,
                          StoreStatusPanelActions{
                              [choices](StoreLeg leg, StoreStatusChoice choice) {
                                // Adds one entry per choice, the leg's name and the choice's name
                                // with a space between. A choice for both legs at once adds a
                                // single entry that starts with "both ".
                                choices->push_back(std::string(storeLegName(leg)) + " " +
                                                   std::string(storeStatusChoiceName(choice)));
                              },
                              [choices](StoreStatusChoice choice) {
                                choices->push_back("both " +
                                                   std::string(storeStatusChoiceName(choice)));
                              }}),
    };
  }

  ChromeStateNotifier& chrome() { return container_.read(chromeStateProvider.notifier()); }
  // The cast is unchecked and holds only while the provider is overridden with this fake; an extra
  // override that puts another notifier there would break it. The same goes for command() below.
  FakeInboxSettings& inbox() {
    return static_cast<FakeInboxSettings&>(container_.read(inboxSettingsProvider.notifier()));
  }
  TestStoreStatusCommand& command() {
    return static_cast<TestStoreStatusCommand&>(
        container_.read(storeStatusCommandProvider.notifier()));
  }

  // The user's only store is also made the active one, so the two sources agree. The status is put
  // before the store, so the store never becomes active without a signed-in user.
  void signIn(const std::string& name) {
    AuthStatus status;
    status.state = AuthState::authenticated;
    AuthUser user;
    user.id = "u-1";
    user.name = name;
    user.stores = {AuthStore{"s-1", "Loja Centro"}};
    status.user = user;
    auth().put(status);
    activeStore().put(AuthStore{"s-1", "Loja Centro"});
  }

  // Shows `page` inside an overlay host, as the root view does.
  OverlayHost& showHosted(Gtk::Widget& page) {
    // The fixture keeps the host, so the returned reference stays valid after the call, until the
    // next showHosted() replaces the host and destroys the old one.
    host_ = std::make_unique<OverlayHost>(container_, time_);
    host_->setPages(page);
    showInWindow(*host_);
    return *host_;
  }

  // The overrides capture its address before it is constructed; they only
  // use it later.
  std::vector<std::string> choices_;
  // Declared in the derived class, so it is destroyed before the base fixture's container and
  // time, which it was built with.
  std::unique_ptr<OverlayHost> host_;
};

// Finds the first widget named `name` under `root`.
inline Gtk::Widget* findNamed(Gtk::Widget& root, const std::string& name) {
  if (root.get_name() == name) {
    return &root;
  }
  // Depth first, in child order, with the root itself tested first. Buttons are containers in GTK
  // 3, so a widget inside a button is found too. Visibility is not checked, so a hidden widget can
  // be the result.
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = findNamed(*child, name)) {
        return found;
      }
    }
  }
  return nullptr;
}

inline std::vector<Gtk::Widget*> findAllNamed(Gtk::Widget& root, const std::string& name) {
  std::vector<Gtk::Widget*> found;
  if (root.get_name() == name) {
    found.push_back(&root);
  }
  // Goes on below a match, so a widget of the same name nested inside another is listed as well,
  // after its ancestor. The list is empty when nothing matches.
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      for (Gtk::Widget* w : findAllNamed(*child, name)) {
        found.push_back(w);
      }
    }
  }
  return found;
}

// Takes a pointer so that a findNamed() result can be passed straight in. Null and widgets that
// are not labels both give "<no label>", which makes a comparison fail with a readable message
// instead of a crash.
inline std::string labelText(Gtk::Widget* widget) {
  auto* label = dynamic_cast<Gtk::Label*>(widget);
  return label != nullptr ? label->get_text().raw() : std::string("<no label>");
}

// Every label text under `root`, in tree order.
inline std::vector<std::string> allTexts(Gtk::Widget& root) {
  std::vector<std::string> texts;
  if (auto* label = dynamic_cast<Gtk::Label*>(&root)) {
    texts.push_back(label->get_text());
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      for (auto& t : allTexts(*child)) {
        texts.push_back(std::move(t));
      }
    }
  }
  return texts;
}

// Matches the whole text of one label and not a part of it: "Delivery aberta" is not found in
// "Delivery aberta · Balcão fechada". Labels that are hidden count too.
inline bool showsText(Gtk::Widget& root, const std::string& text) {
  const auto texts = allTexts(root);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace pdv::test
