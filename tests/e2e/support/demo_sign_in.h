#pragma once
// Steps every end-to-end run against the demo store takes: the sign-in
// screen once it is ready, the store choice, and the orderly exit.

#include <string>

#include "pdv/pages/auth/login_screen.h"
#include "tests/e2e/support/running_app.h"

namespace pdv::test {

inline constexpr const char* kDemoStoreName = "Cantina Centro";

// The demo password the parent handed over (PDV_E2E_PASSWORD).
std::string passwordFromParent();

// The sign-in screen once its remembered preferences are in.
LoginScreen* signInScreen(RunningApp& app);

// Picks the demo store on the workspace screen by pressing its card;
// with a name, a screenshot of the screen first.
void pickStore(RunningApp& app, const std::string& screenshotName = {});

// Signs in as `email` with the parent's password, picks the demo store and
// waits for the dashboard (a fatal failure on the way).
void signInToDashboard(RunningApp& app, const std::string& email);

// A new order tab from the sidebar's "Cardápio"; the tab's id, empty after a
// (non-fatal) failure.
std::string openNewOrderTab(RunningApp& app);

// From the dashboard: a new order from the sidebar's "Cardápio" with one
// `productId` in its cart, moved on to the checkout with "Continuar". The
// new tab's id; empty after a (non-fatal) failure on the way.
std::string startSaleAtCheckout(RunningApp& app, const std::string& productId);

// The window's close request, once nothing waits in the outgoing queue (a
// close would ask about it first); the application must end the process.
void closeAndAwaitExit(RunningApp& app);

}  // namespace pdv::test
