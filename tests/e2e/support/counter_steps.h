#pragma once
// The counter's part of a day as the operator does it: the program reached
// at its dashboard whether it starts fresh or restores its session, the
// cash register opened and closed from the cash page, the demo menu's
// combo put together in the order editor, and where the terminal keeps
// what it sold.

#include <string>

#include "tests/e2e/support/running_app.h"

namespace pdv {
class CashierPage;
}

namespace pdv::test {

inline constexpr const char* kDemoOperatorEmail = "operador@demo.local";
inline constexpr const char* kMistoQuenteId = "66666666-0000-4000-8000-000000000002";
inline constexpr const char* kComboLancheId = "c2c2c2c2-0000-4000-8000-000000000001";

// A started program lands on the sign-in screen the first time and on the
// dashboard when it restores its session; either way it ends at the
// dashboard of the demo store (fatal failures otherwise).
void reachDashboard(RunningApp& app, const std::string& email = kDemoOperatorEmail);

// The cash page once its register state is in.
CashierPage* shownCashierPage(RunningApp& app);

// Opens the register from the cash page with `digits` (cents, as typed),
// takes screenshot `shot` when named, and goes back to the dashboard
// (fatal failures on the way).
void openRegister(RunningApp& app, const std::string& digits, const std::string& shot = {});

// Closes the open register from the cash page, counting `countedDigits`
// (cents, as typed), which must match what it expects, and prints its
// report; waits until the server has the closing. Screenshots
// `shot`_cashier, `shot`_closing and `shot`_closed (fatal failures on the
// way).
void closeTheRegister(RunningApp& app, const std::string& countedDigits, const std::string& shot);

// The server confirmed a closed register.
bool closedRegisterSynced(RunningApp& app);

// In the open tab's products page: "Combo Lanche" with the side dish auto
// fill places, an X-Burguer as it comes and a soda, added to the cart.
// Screenshot `shot` of the full configurator; false (a non-fatal failure)
// on the way.
bool addComboLanche(RunningApp& app, const std::string& shot);

// Whether the tenant's snapshot of orders and register records on disk
// holds `id` (written a short while after the last change).
bool inTransactionsSnapshot(const std::string& id);

// The next sale at the counter, one Misto Quente at the checkout with cash
// chosen and nothing typed, and the program killed there with SIGKILL, as a
// power cut would. Screenshot `shot`. When anything failed before, the
// child ends with those failures instead, without "mid-sale".
void killMidSale(RunningApp& app, const std::string& shot);

}  // namespace pdv::test
