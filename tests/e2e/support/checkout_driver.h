#pragma once
// Driving the checkout of an open order tab as the operator does: the wide
// layout's payment panel once its methods are offered, a method chosen by
// its chip, an amount typed into a payment's own field, and "Criar".

#include <string>

#include "tests/e2e/support/running_app.h"

namespace pdv {
class PaymentPanel;
class InlinePaymentCard;
}  // namespace pdv

namespace pdv::test {

// The wide checkout's payment panel once its method chips are in; nullptr
// (a non-fatal failure and a screenshot named `failureShot`) otherwise.
PaymentPanel* checkoutPanel(RunningApp& app, const std::string& failureShot);

// Presses the chip of payment method `name` ("Dinheiro"); false (a
// non-fatal failure) when the checkout offers none by that name.
bool chooseMethod(RunningApp& app, PaymentPanel& panel, const std::string& name);

// Replaces the amount of a payment with `digits` (cents, as typed).
void typeAmount(RunningApp& app, InlinePaymentCard& card, const std::string& digits);

// Presses "Criar" and waits until the tab has left the editor; false (a
// non-fatal failure naming what is shown) otherwise.
bool createFromCheckout(RunningApp& app, PaymentPanel& panel, const std::string& failureShot);

// Every shown text joined with " | ", for failure messages.
std::string shownTextLine(RunningApp& app);

}  // namespace pdv::test
