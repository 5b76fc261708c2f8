#include "tests/e2e/support/checkout_driver.h"

#include <gtest/gtest.h>

#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"

namespace pdv::test {

using namespace std::chrono_literals;

PaymentPanel* checkoutPanel(RunningApp& app, const std::string& failureShot) {
  PaymentPanel* panel = nullptr;
  const bool found = app.waitUntil([&] {
    auto* checkout = app.shown<CheckoutScreen>();
    panel = checkout != nullptr && checkout->desktop() != nullptr
                ? &checkout->desktop()->paymentPanel()
                : nullptr;
    return panel != nullptr && panel->payments().card().chips() != nullptr &&
           !panel->payments().card().chips()->chipLabels().empty();
  });
  if (!found) {
    auto* checkout = app.shown<CheckoutScreen>();
    ADD_FAILURE() << "no payment chips at " << app.location() << ": checkout "
                  << (checkout != nullptr) << ", wide layout "
                  << (checkout != nullptr && checkout->desktop() != nullptr) << ", chips "
                  << (panel != nullptr && panel->payments().card().chips() != nullptr);
    app.screenshot(failureShot);
    return nullptr;
  }
  return panel;
}

bool chooseMethod(RunningApp& app, PaymentPanel& panel, const std::string& name) {
  PaymentCard& card = panel.payments().card();
  const std::vector<std::string> labels = card.chips()->chipLabels();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] == name) {
      card.chips()->chipButtons().at(i)->clicked();
      app.settle();
      return true;
    }
  }
  ADD_FAILURE() << "no payment method " << name << " among "
                << ::testing::PrintToString(labels);
  return false;
}

void typeAmount(RunningApp& app, InlinePaymentCard& card, const std::string& digits) {
  Gtk::Entry& entry = card.amountField().entry();
  entry.grab_focus();
  entry.select_region(0, -1);
  app.type(digits);
  app.settleFor(200ms);
}

bool createFromCheckout(RunningApp& app, PaymentPanel& panel, const std::string& failureShot) {
  if (panel.submit().control().main.label != "Criar") {
    ADD_FAILURE() << "the checkout offers " << panel.submit().control().main.label;
    return false;
  }
  panel.submit().mainButton()->clicked();
  if (!app.waitUntil([&] { return !app.location().starts_with("/orders/"); })) {
    app.screenshot(failureShot);
    ADD_FAILURE() << "the tab stays at " << app.location() << ": " << shownTextLine(app);
    return false;
  }
  return true;
}

std::string shownTextLine(RunningApp& app) {
  std::string texts;
  for (const std::string& text : app.shownTexts()) {
    texts += text + " | ";
  }
  return texts;
}

}  // namespace pdv::test
