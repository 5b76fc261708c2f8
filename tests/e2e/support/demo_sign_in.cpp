#include "tests/e2e/support/demo_sign_in.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "pdv/pages/workspace/workspace_selection_screen.h"

namespace pdv::test {

using namespace std::chrono_literals;

std::string passwordFromParent() {
  const char* password = std::getenv("PDV_E2E_PASSWORD");
  return password != nullptr ? password : "";
}

LoginScreen* signInScreen(RunningApp& app) {
  LoginScreen* login = nullptr;
  app.waitUntil([&] {
    login = app.shown<LoginScreen>();
    return login != nullptr && !login->loadingPreferences();
  });
  app.settle();
  return login;
}

void pickStore(RunningApp& app, const std::string& screenshotName) {
  WorkspaceSelectionScreen* workspace = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    workspace = app.shown<WorkspaceSelectionScreen>();
    return workspace != nullptr && workspace->step() == WorkspaceSelectionScreen::Step::store &&
           workspace->storeCards().size() == 2 && !workspace->busy();
  })) << "the two demo stores are offered";
  if (!screenshotName.empty()) {
    app.settleFor(800ms);  // the screen's entry animation
    app.screenshot(screenshotName);
  }
  Gtk::Button* store = app.buttonWithText(kDemoStoreName);
  ASSERT_NE(store, nullptr);
  store->clicked();
}

void closeAndAwaitExit(RunningApp& app) {
  step("closing");
  app.requestClose();
  app.waitUntil([] { return false; }, 30s);
  ADD_FAILURE() << "the application did not exit";
}

}  // namespace pdv::test
