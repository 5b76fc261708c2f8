/*
 * Sets up what the gate screens run against: fake session and store notifiers, an actions object
 * that records calls, the build's assets and one virtual clock. A screen's call lands in
 * RecordingGateActions, which answers from fields the test has set and, for selectPermission and
 * setStore, pushes the outcome into the notifiers so that screens watching them can update.
 * GateFixture binds these into the container and then connects the actions to the notifiers. Its
 * advance() moves the timers and GTK along together.
 */
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "core/providers/time_providers.h"
#include "pdv/session/active_store_notifier.h"
#include "pdv/session/auth_notifier.h"
#include "pdv/session/gate_session_actions.h"
#include "tests/gui/support/widget_fixture.h"
#include "tests/support/build_paths.h"
#include "ui/assets/asset_directory.h"
#include "ui/toast/toast_notifier.h"

namespace pdv::test {

// The session as the gate screens see it, set by the test.
class FakeAuthNotifier : public AuthNotifier {
 public:
  AuthStatus build(Ref&) override { return AuthStatus{}; }
  void put(AuthStatus status) { setState(std::move(status)); }
};

class FakeActiveStore : public ActiveStoreNotifier {
 public:
  std::optional<AuthStore> build(Ref&) override { return std::nullopt; }
  void put(std::optional<AuthStore> store) { setState(std::move(store)); }
};

// Records what the screens ask and answers as the test set it up.
class RecordingGateActions : public GateSessionActions {
 public:
  // Entries stand in call order: the method's name and, where one is noted, its argument after a
  // space, such as "setStore s-1".
  std::vector<std::string> calls;
  std::vector<std::string> kinds{"wifi"};
  bool storedCredentials = false;
  OfflineLoginResult offlineResult = OfflineLoginResult::success;
  bool offlineTenantFound = true;
  bool recoveryFails = false;
  bool resetFails = false;
  // Taken from the latest login attempt, online or offline; the login password does not go into
  // calls.
  std::optional<LoginIdentity> identity;
  std::string password;
  // What selectPermission leaves in the session.
  std::optional<AuthStatus> afterSelect;
  // Neither pointer is owned, and both are null until GateFixture's constructor sets them; while
  // one is null, its push is skipped.
  FakeAuthNotifier* auth = nullptr;
  FakeActiveStore* activeStore = nullptr;

  Task<std::vector<std::string>> connectivity() override {
    calls.push_back("connectivity");
    return ready(kinds);
  }
  // Leaves no entry in calls, so a test that compares the whole list does not see this question.
  Task<bool> hasOfflineCredentials() override { return ready(storedCredentials); }
  Task<void> preAuthenticate(LoginIdentity id, std::string pass) override {
    calls.push_back("preAuthenticate");
    identity = std::move(id);
    password = std::move(pass);
    return ready();
  }
  Task<OfflineLoginResult> tryOfflineLoginWithTenants(LoginIdentity id, std::string pass) override {
    calls.push_back("tryOfflineLoginWithTenants");
    identity = std::move(id);
    password = std::move(pass);
    return ready(offlineResult);
  }
  Task<void> selectPermission(std::string permissionId) override {
    calls.push_back("selectPermission " + permissionId);
    // The new status is set before the task is returned, so a screen that waits for the call
    // resumes with the session already changed.
    if (afterSelect && auth) {
      auth->put(*afterSelect);
    }
    return ready();
  }
  Task<bool> selectOfflineTenant(std::string tenantId) override {
    calls.push_back("selectOfflineTenant " + tenantId);
    return ready(offlineTenantFound);
  }
  Task<void> searchTenants(std::string query) override {
    calls.push_back("searchTenants " + query);
    return ready();
  }
  Task<void> loadMorePermissions() override {
    calls.push_back("loadMorePermissions");
    return ready();
  }
  Task<void> logout() override {
    calls.push_back("logout");
    return ready();
  }
  Task<void> setStore(AuthStore store) override {
    calls.push_back("setStore " + store.id);
    if (activeStore) {
      activeStore->put(store);
    }
    return ready();
  }
  Task<void> requestPasswordRecovery(std::string email) override {
    calls.push_back("requestPasswordRecovery " + email);
    if (recoveryFails) {
      return failed<void>(std::make_exception_ptr(std::runtime_error("offline")));
    }
    return ready();
  }
  Task<void> confirmPasswordReset(std::string newPassword, std::string token) override {
    calls.push_back("confirmPasswordReset " + newPassword + "|" + token);
    if (resetFails) {
      return failed<void>(std::make_exception_ptr(std::runtime_error("offline")));
    }
    return ready();
  }
};

// The gate screens over a fake session, the build's assets and one virtual
// time for every timer.
class GateFixture : public WidgetFixture {
 protected:
  GateFixture() : GateFixture(std::vector<Override>{}) {}
  // `extra` comes after the gate's own bindings, so it wins.
  explicit GateFixture(std::vector<Override> extra)
      : WidgetFixture(appended(
            {
                overrideWithValue(assetDirectoryProvider,
                                  pdv::test::binaryDir() / "bin" / "assets"),
                overrideWithValue(schedulerProvider,
                                  std::shared_ptr<Scheduler>(std::shared_ptr<Scheduler>{}, &time_)),
                overrideWith(authNotifierProvider,
                             [] { return std::make_shared<FakeAuthNotifier>(); }),
                overrideWith(activeStoreNotifierProvider,
                             [] { return std::make_shared<FakeActiveStore>(); }),
                overrideWith(
                    gateSessionActionsProvider,
                    [this](Ref&) -> std::shared_ptr<GateSessionActions> { return actions_; }),
            },
            std::move(extra))) {
    // Done in the body because actions_ is built after the base. The actions binding captured this
    // and reads actions_ when its provider is first read, which therefore must not happen while
    // the base is being constructed.
    actions_->auth = &auth();
    actions_->activeStore = &activeStore();
  }

  // Static because it runs in the initializer list, before the base exists. Order is kept: base
  // first, then extra.
  static std::vector<Override> appended(std::vector<Override> base, std::vector<Override> extra) {
    for (auto& entry : extra) {
      base.push_back(std::move(entry));
    }
    return base;
  }

  FakeAuthNotifier& auth() {
    // The cast is unchecked, so an extra override of this provider still has to produce a
    // FakeAuthNotifier.
    return static_cast<FakeAuthNotifier&>(container_.read(authNotifierProvider.notifier()));
  }
  FakeActiveStore& activeStore() {
    return static_cast<FakeActiveStore&>(container_.read(activeStoreNotifierProvider.notifier()));
  }

  // Moves virtual time, letting GTK work between the steps.
  void advance(std::chrono::milliseconds span) {
    const auto step = std::chrono::milliseconds(16);
    // A span of 40 ms runs as 16, 16 and 8. Draining GTK's queue after a step lets work started in
    // that step happen before time moves on; a zero or negative span goes straight to settle().
    for (auto left = span; left.count() > 0; left -= step) {
      time_.advance(std::min(step, left));
      while (Gtk::Main::events_pending()) {
        Gtk::Main::iteration(false);
      }
    }
    settle();
  }

  std::shared_ptr<RecordingGateActions> actions_ = std::make_shared<RecordingGateActions>();
};

// Animations on for one test (the test environment turns them off).
class AnimationsOn {
 public:
  // The setting belongs to the whole process. The destructor sets it to FALSE, not to an earlier
  // value, so guards must not be nested.
  AnimationsOn() {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", TRUE, nullptr);
  }
  ~AnimationsOn() {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", FALSE, nullptr);
  }
};

}  // namespace pdv::test
