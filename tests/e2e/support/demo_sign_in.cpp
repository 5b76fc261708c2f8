/*
 * Moves the program between its main stations by working its widgets: sign-in, store choice, a new
 * order tab, checkout and exit. signInToDashboard chains signInScreen and pickStore, and
 * startSaleAtCheckout builds on openNewOrderTab. Each step waits for a location or a widget's
 * state before acting on it. The void steps stop with fatal assertions, while those that return a
 * tab id record a failure and return an empty string, which callers must test.
 */
#include "tests/e2e/support/demo_sign_in.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/providers/repository_providers.h"
#include "core/sync/sync_queue_service.h"
#include "pdv/chrome/sidebar_destination.h"
#include "pdv/pages/order_editor/products/product_card.h"
#include "pdv/pages/order_editor/products_page.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "pdv/pages/workspace/workspace_selection_screen.h"
#include "pdv/shell/app_sidebar.h"

namespace pdv::test {

using namespace std::chrono_literals;

std::string passwordFromParent() {
  const char* password = std::getenv("PDV_E2E_PASSWORD");
  return password != nullptr ? password : "";
}

LoginScreen* signInScreen(RunningApp& app) {
  LoginScreen* login = nullptr;
  // The wait's result is not passed on: a screen that never appears comes back as null, so the
  // caller has to check the pointer.
  app.waitUntil([&] {
    login = app.shown<LoginScreen>();
    return login != nullptr && !login->loadingPreferences();
  });
  app.settle();
  return login;
}

void signInToDashboard(RunningApp& app, const std::string& email) {
  ASSERT_TRUE(app.waitForLocation("/login")) << app.location();
  LoginScreen* login = signInScreen(app);
  ASSERT_NE(login, nullptr);
  app.type(login->emailField().entry(), email);
  app.type(login->passwordField().entry(), passwordFromParent());
  app.pressKey(login->passwordField().entry(), GDK_KEY_Return);
  ASSERT_TRUE(app.waitForLocation("/workspace-selection")) << app.location();
  pickStore(app);
  // A fatal assertion inside pickStore returns only from pickStore, so without this test the
  // sign-in would carry on and wait for a dashboard that cannot come.
  if (::testing::Test::HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(app.waitForLocation("/dashboard")) << app.location();
}

void pickStore(RunningApp& app, const std::string& screenshotName) {
  WorkspaceSelectionScreen* workspace = nullptr;
  ASSERT_TRUE(app.waitUntil([&] {
    workspace = app.shown<WorkspaceSelectionScreen>();
    // The screen may show before its stores are loaded, so the step, both cards and the end of any
    // busy state are awaited together before a card is pressed.
    return workspace != nullptr && workspace->step() == WorkspaceSelectionScreen::Step::store &&
           workspace->storeCards().size() == 2 && !workspace->busy();
  })) << "the two demo stores are offered";
  if (!screenshotName.empty()) {
    app.screenshot(screenshotName);
  }
  Gtk::Button* store = app.buttonWithText(kDemoStoreName);
  ASSERT_NE(store, nullptr);
  store->clicked();
}

void closeAndAwaitExit(RunningApp& app) {
  // The last change may still be on its way to the server.
  EXPECT_TRUE(app.waitUntil([&] {
    // A task answers for one moment only, so each poll asks for a new count. The inner wait lets
    // that answer arrive before get() is called.
    Task<std::int64_t> pending = app.container().read(syncQueueServiceProvider)->getPendingCount();
    return app.waitUntil([&] { return pending.isReady(); }) && pending.get() == 0;
  })) << "items still wait in the queue";
  step("closing");
  app.requestClose();
  // This condition is never true; the wait merely keeps the program running so that it can close.
  // A successful exit ends the process here, and reaching the next line means it did not.
  app.waitUntil([] { return false; });
  ADD_FAILURE() << "the application did not exit";
}

std::string openNewOrderTab(RunningApp& app) {
  AppSidebar* sidebar = app.shown<AppSidebar>();
  if (sidebar == nullptr) {
    ADD_FAILURE() << "no sidebar at " << app.location();
    return {};
  }
  sidebar->tileFor(SidebarDestination::cardapio)->clicked();
  if (!app.waitUntil([&] { return app.location().starts_with("/orders/new/"); })) {
    ADD_FAILURE() << "no new order tab; at " << app.location();
    return {};
  }
  // The prefix is 12 characters long, so "/orders/new/abc" gives the tab id "abc".
  return app.location().substr(std::string("/orders/new/").size());
}

std::string startSaleAtCheckout(RunningApp& app, const std::string& productId) {
  const std::string tab = openNewOrderTab(app);
  if (tab.empty()) {
    return {};
  }
  ProductCard* product = nullptr;
  if (!app.waitUntil([&] {
        auto* page = app.shown<ProductsPage>();
        product = page != nullptr ? page->productCard(productId) : nullptr;
        return product != nullptr;
      })) {
    ADD_FAILURE() << "product " << productId << " not in the catalog";
    return {};
  }
  product->tap();
  CartPanel* cart = nullptr;
  if (!app.waitUntil([&] {
        cart = app.shown<CartPanel>();
        // The tap may take a moment to reach the cart, and the button is pressed only once it
        // exists and is enabled.
        return cart != nullptr && cart->continueButton() != nullptr &&
               cart->continueButton()->get_sensitive();
      })) {
    ADD_FAILURE() << "the cart cannot continue";
    return {};
  }
  cart->continueButton()->clicked();
  // Returned right after the click, without waiting for the checkout to appear; the caller waits
  // for that itself.
  return tab;
}

}  // namespace pdv::test
