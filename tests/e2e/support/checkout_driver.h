#pragma once
// Driving the checkout of an open order tab as the operator does: the wide
// layout's payment panel once its methods are offered, a method chosen by
// its chip, an amount typed into a payment's own field, and "Criar".

#include <cstdint>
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

// Once the open tab's cart holds `total`, moves it on to the checkout with
// "Continuar"; false (a non-fatal failure) otherwise.
bool continueToCheckout(RunningApp& app, const std::string& tab, std::int64_t total);

// The whole total of tab `tab` in cash, exactly, then a screenshot named
// `shot`; nullptr (a non-fatal failure) when the checkout will not take it.
PaymentPanel* payInCash(RunningApp& app, const std::string& tab, const std::string& shot);

// Cash for `cashShare` (cents, as typed), the rest by credit card (which
// takes the rest and its fee), then the cash changed to the note handed
// over, `cashHanded`, until the checkout owes change; false (a non-fatal
// failure) otherwise.
bool paySplitWithChange(RunningApp& app, PaymentPanel& panel, const std::string& cashShare,
                        const std::string& cashHanded);

// Finishes the new order from its checkout: "Finalizar venda" where the
// checkout offers the finish first, otherwise "Criar e finalizar" from the
// main button's menu. Does not wait for what follows (a register to open, an
// NFC-e question); false (a non-fatal failure) when neither is offered.
bool finishFromCheckout(RunningApp& app, PaymentPanel& panel);

// Every shown text joined with " | ", for failure messages.
std::string shownTextLine(RunningApp& app);

}  // namespace pdv::test
