/*
 * Drives the checkout screen through its own widgets: clicks on chips and buttons, keys typed into
 * amount fields, and polling with waitUntil until the screen or the order tab's provider shows the
 * result. A typical run goes from continueToCheckout to payInCash, or to checkoutPanel and
 * paySplitWithChange, and ends in createFromCheckout or finishFromCheckout. The PaymentPanel
 * pointer handed from step to step belongs to the checkout screen, so it is of use only while that
 * screen lives. Failures are recorded as non-fatal and signalled by nullptr or false, so the
 * caller has to check the result before going on.
 */
#include "tests/e2e/support/checkout_driver.h"

#include <gtest/gtest.h>

#include "pdv/order/open_orders_notifier.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/widgets/cart_panel.h"
#include "ui/widgets/split_action_button.h"

namespace pdv::test {

using namespace std::chrono_literals;

PaymentPanel* checkoutPanel(RunningApp& app, const std::string& failureShot) {
  PaymentPanel* panel = nullptr;
  // The panel is looked up afresh on each poll, so a pointer from an earlier poll is not kept. It
  // is set before the chips are checked, which lets the failure message tell a missing layout from
  // missing chips.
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

// Relies on chips() being non-null, which checkoutPanel has waited for. Labels and buttons are
// matched by index, so both lists must keep the same order.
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
  ADD_FAILURE() << "no payment method " << name << " among " << ::testing::PrintToString(labels);
  return false;
}

// Selecting the whole text first makes the first key replace the old amount instead of adding to
// it. A mismatch is only an EXPECT, so the caller carries on and has to check the outcome, as
// payInCash does with the badge.
void typeAmount(RunningApp& app, InlinePaymentCard& card, const std::string& digits) {
  Gtk::Entry& entry = card.amountField().entry();
  entry.grab_focus();
  entry.select_region(0, -1);
  app.type(digits);
  // "1000" reads "10,00": the field took every key.
  const auto significant = [](const std::string& text) {
    // Keeps digits from the first non-zero one on, so separators and padding do not matter: "0,50"
    // and "50" both give "50". An amount of zero gives an empty string, the same as an empty
    // field.
    std::string kept;
    for (char c : text) {
      if (c >= '0' && c <= '9' && (c != '0' || !kept.empty())) {
        kept += c;
      }
    }
    return kept;
  };
  EXPECT_TRUE(app.waitUntil([&] { return significant(entry.get_text()) == significant(digits); }))
      << "typed " << digits << ", the field shows " << entry.get_text();
}

bool createFromCheckout(RunningApp& app, PaymentPanel& panel, const std::string& failureShot) {
  // The main button's label depends on the state of the checkout, so it is checked before the
  // click; otherwise another action could be pressed.
  if (panel.submit().control().main.label != "Criar") {
    ADD_FAILURE() << "the checkout offers " << panel.submit().control().main.label;
    return false;
  }
  panel.submit().mainButton()->clicked();
  // Leaving the editor is recognised by the location alone: any path that does not start with
  // "/orders/" counts.
  if (!app.waitUntil([&] { return !app.location().starts_with("/orders/"); })) {
    app.screenshot(failureShot);
    ADD_FAILURE() << "the tab stays at " << app.location() << ": " << shownTextLine(app);
    return false;
  }
  return true;
}

bool continueToCheckout(RunningApp& app, const std::string& tab, std::int64_t total) {
  CartPanel* cart = nullptr;
  // The button must be sensitive and the provider's total must match in the same poll, so the
  // click does not go out on a cart that is still being priced. It does not wait for the checkout
  // to appear; checkoutPanel does that.
  if (!app.waitUntil([&] {
        cart = app.shown<CartPanel>();
        return cart != nullptr && cart->continueButton() != nullptr &&
               cart->continueButton()->get_sensitive() &&
               app.container().read(orderTabProvider(tab)).totalPriceCents == total;
      })) {
    ADD_FAILURE() << "the cart does not come to " << total << " but "
                  << app.container().read(orderTabProvider(tab)).totalPriceCents;
    return false;
  }
  cart->continueButton()->clicked();
  return true;
}

// Expects a checkout without payments, since the cash is looked for in slot 0. The total is read
// from the tab's provider and typed as plain cents, so 1234 is typed as "1234".
PaymentPanel* payInCash(RunningApp& app, const std::string& tab, const std::string& shot) {
  PaymentPanel* panel = checkoutPanel(app, shot + "_no_payments");
  if (panel == nullptr || !chooseMethod(app, *panel, "Dinheiro") ||
      !app.waitUntil([&] { return panel->payments().card().inlineCard(0) != nullptr; })) {
    ADD_FAILURE() << "no cash payment";
    return nullptr;
  }
  const std::int64_t total = app.container().read(orderTabProvider(tab)).totalPriceCents;
  typeAmount(app, *panel->payments().card().inlineCard(0), std::to_string(total));
  if (!app.waitUntil([&] { return panel->payments().badge().text() == "Pagamento completo"; })) {
    ADD_FAILURE() << "the cash does not cover the order: " << panel->payments().badge().text();
    return nullptr;
  }
  app.screenshot(shot);
  return panel;
}

// The order of the steps fixes the slots: cash is added first and is payment 0, the card second
// and is payment 1. The cash is raised only after the card has taken its share, as the excess over
// the total is what becomes change.
bool paySplitWithChange(RunningApp& app, PaymentPanel& panel, const std::string& cashShare,
                        const std::string& cashHanded) {
  CheckoutPaymentSection& payments = panel.payments();
  if (!chooseMethod(app, panel, "Dinheiro") ||
      !app.waitUntil([&] { return payments.card().inlineCard(0) != nullptr; })) {
    ADD_FAILURE() << "no cash payment";
    return false;
  }
  typeAmount(app, *payments.card().inlineCard(0), cashShare);
  if (!chooseMethod(app, panel, "Cartão de Crédito") ||
      !app.waitUntil([&] { return payments.card().inlineCard(1) != nullptr; })) {
    ADD_FAILURE() << "no card payment";
    return false;
  }
  // The cash card is fetched again rather than kept from before, because adding the second payment
  // may have rebuilt the cards.
  typeAmount(app, *payments.card().inlineCard(0), cashHanded);
  if (!app.waitUntil([&] { return payments.badge().text() == "Pago com troco"; })) {
    ADD_FAILURE() << "no change due: " << payments.badge().text();
    return false;
  }
  return true;
}

bool finishFromCheckout(RunningApp& app, PaymentPanel& panel) {
  MobileSubmitButton& submit = panel.submit();
  if (!app.waitUntil([&] { return !submit.busy() && submit.mainButton() != nullptr; })) {
    ADD_FAILURE() << "the checkout's actions are not ready";
    return false;
  }
  if (submit.control().main.action == SubmitAction::finish) {
    submit.mainButton()->clicked();
    return true;
  }
  // The menu's size stands for "not found", as no entry has that index. The menu is opened only
  // once the entry is known to exist.
  std::size_t at = submit.control().menu.size();
  for (std::size_t i = 0; i < submit.control().menu.size(); ++i) {
    if (submit.control().menu[i].label == "Criar e finalizar") {
      at = i;
    }
  }
  if (at == submit.control().menu.size() || submit.splitButton() == nullptr ||
      !submit.splitButton()->openMenu()) {
    ADD_FAILURE() << "no \"Criar e finalizar\" beside " << submit.control().main.label;
    return false;
  }
  // The menu's widgets are read after the loop has settled. Their count must equal the model's,
  // because the index found in the model is used to pick the widget.
  app.settle();
  std::vector<Gtk::Widget*> entries = submit.splitButton()->menu()->get_children();
  if (entries.size() != submit.control().menu.size()) {
    ADD_FAILURE() << "the menu shows " << entries.size() << " entries for "
                  << submit.control().menu.size();
    return false;
  }
  // The true closes the menu once the entry is activated.
  submit.splitButton()->menu()->activate_item(*dynamic_cast<Gtk::MenuItem*>(entries.at(at)), true);
  return true;
}

// Each text is followed by the separator, the last one too; with nothing shown the result is
// empty.
std::string shownTextLine(RunningApp& app) {
  std::string texts;
  for (const std::string& text : app.shownTexts()) {
    texts += text + " | ";
  }
  return texts;
}

}  // namespace pdv::test
