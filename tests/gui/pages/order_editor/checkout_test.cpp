/*
 * Drives the checkout step of the order editor on a window: it presses chips, types amounts, and
 * then compares what the widgets show with the amounts kept in the draft. The fixture seeds a
 * catalogue and payment methods, opens the draft "tab-c" with one line and moves it to checkout,
 * so most tests start from an unpaid total given in cents. Both layouts, desktop and mobile, are
 * reached through the same screen, and the window's width decides which one exists. Actions take
 * effect through the main loop, so a test has to settle or pump before it reads a result. The last
 * test skips the draft and opens a stored, finished order instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pdv/editor/order_tab_step.h"
#include "pdv/pages/order_editor/checkout/checkout_layouts.h"
#include "pdv/pages/order_editor/checkout/checkout_payment_section.h"
#include "pdv/pages/order_editor/checkout/mobile_submit_button.h"
#include "pdv/pages/order_editor/checkout/order_summary_section.h"
#include "pdv/pages/order_editor/checkout/payment_pieces.h"
#include "pdv/pages/order_editor/checkout_screen.h"
#include "pdv/pages/order_editor/order_tab_editor.h"
#include "pdv/store_status/store_clock.h"
#include "tests/gui/pages/order_editor/editor_fixture.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/support/accessible_names.h"
#include "ui/widgets/split_action_button.h"

namespace pdv {
namespace checkout_test {
namespace {

// Builds a method that is active both in itself and in its single availability, for the test store
// and the "pdv" channel. The fee sits on the availability, not on the method. The id given here is
// what a draft's payment later carries as its paymentId.
PaymentModel storeMethod(const std::string& id, const std::string& name, const std::string& kind,
                         std::optional<PaymentFee> fee = std::nullopt) {
  PaymentModel m;
  m.id = id;
  m.tenantId = test::kTenant;
  m.name = name;
  m.kind = kind;
  m.isActive = true;
  m.storeIds = {test::kStore};
  PaymentAvailability a;
  a.id = "av-" + id;
  a.storeId = test::kStore;
  a.isActive = true;
  a.salesChannels = {"pdv"};
  a.fee = fee;
  m.availabilities = {a};
  return m;
}

// Subtotal and total are both price times quantity, with no add-ons or discount, so 4250 cents
// once gives 4250 in each. Tests can therefore use the price they pass in as the order's total.
OrderItem checkoutLine(const std::string& id, std::int64_t cents, std::int64_t quantity) {
  OrderItem line;
  line.id = "line-" + id;
  line.product.id = id;
  line.product.name = "Produto " + id;
  line.product.categoryId = "cat-lanches";
  line.product.priceCents = cents;
  line.product.un = "UN";
  line.quantity = quantity;
  line.subTotalCents = cents * quantity;
  line.totalPriceCents = line.subTotalCents;
  return line;
}

class CheckoutTest : public test::EditorFixture {
 protected:
  // Only the credit card has a fee. Its 250 counts hundredths of a percent: the chip shows it as
  // "+2,5%", and on 5000 cents it comes to 5000 * 250 / 10000 = 125.
  void seedMethods() {
    registry_->payments.upsert(storeMethod("cash", "Dinheiro", "money"));
    registry_->payments.upsert(
        storeMethod("credit", "Crédito", "credit_card", PaymentFee{std::nullopt, 250}));
    registry_->payments.upsert(storeMethod("pix", "Pix", "pix"));
    // One notification after all the writes is enough. A method that a test upserted before
    // calling this is announced by it too, which is how the debit card test gets its extra chip.
    container_.read(dataChangeNotifierProvider)->notify(ResourceType::payments);
    settle();
  }

  // A new counter order of `cents` at the checkout step.
  CheckoutScreen& newOrderAtCheckout(std::int64_t cents, int width = 1280) {
    // The catalogue and methods are written before the page opens, and the line is added before
    // the step changes, so the checkout is built over an order that already has a total.
    seedCatalog();
    seedMethods();
    open("/orders/new/tab-c", {}, width, 800);
    draft("tab-c").addCustomizedItem(checkoutLine("burger", cents, 1));
    // The step is set through its provider instead of through the catalogue's buttons. The settle
    // after it lets the editor build the checkout screen that the next line asks for.
    container_.read(orderTabStepProvider("tab-c").notifier()).set(OrderTabStep::checkout);
    settle();
    CheckoutScreen* checkout = editor_->activeEditor()->checkoutScreen();
    EXPECT_NE(checkout, nullptr);
    return *checkout;
  }

  // Labels and buttons are parallel lists, so the index of the label gives the button. Looking a
  // chip up by name keeps tests independent of the display order, which is not the seeding order.
  // The order must still accept payments: a finished one has no chips at all.
  static Gtk::Button* chipNamed(CheckoutPaymentSection& section, const std::string& name) {
    PaymentMethodChips* chips = section.card().chips();
    const std::vector<std::string> labels = chips->chipLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      if (labels[i] == name) {
        return chips->chipButtons().at(i);
      }
    }
    // A fatal assertion needs a function returning void, so the failure is only recorded here and
    // another real button is returned, which the caller can use without a null check.
    ADD_FAILURE() << "no chip " << name;
    return chips->othersButton();
  }

  // Replaces the whole amount. Selecting the text after the focus arrives makes the first digit
  // overwrite the old value instead of adding to it. Digits fill from the cents upward, so "5000"
  // reads as 50,00 and "30" as 0,30.
  void typeAmount(InlinePaymentCard& card, const std::string& digits) {
    test::giveKeyboardFocus(*window_);
    card.amountField().entry().grab_focus();
    card.amountField().entry().select_region(0, -1);
    test::typeText(*window_, digits);
    settle();
  }
};

// Walks one total of 100,00 through a full cash payment, its removal, a half in cash, a half by
// card, and change. Each stage starts from the state left by the one before, so the order of the
// steps matters.
TEST_F(CheckoutTest, HalfInCashWithChangeAndHalfByCardWithItsFee) {
  CheckoutScreen& checkout = newOrderAtCheckout(10000);
  ASSERT_TRUE(checkout.wide());
  PaymentPanel& panel = checkout.desktop()->paymentPanel();
  CheckoutPaymentSection& section = panel.payments();
  EXPECT_EQ(section.badge().text(), "Sem pagamento");
  PaymentMethodChips* chips = section.card().chips();
  ASSERT_NE(chips, nullptr);
  // The methods were seeded as cash, credit, pix, so this also shows that the chips have an order
  // of their own.
  EXPECT_EQ(chips->chipLabels(), (std::vector<std::string>{"Crédito", "Dinheiro", "Pix"}));
  EXPECT_EQ(chips->chipBadges(0).first, "+2,5%");
  EXPECT_EQ(panel.submit().control().main.label, "Criar");

  // Cash takes everything; the operator keeps half and is handed 70,00.
  chipNamed(section, "Dinheiro")->clicked();
  settle();
  InlinePaymentCard* cash = section.card().inlineCard(0);
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(cash->amountField().text(), "100,00");
  EXPECT_TRUE(cash->amountField().entry().has_focus()) << "a new payment takes the focus";
  EXPECT_EQ(section.badge().text(), "Pagamento completo");
  EXPECT_FALSE(chipNamed(section, "Pix")->get_sensitive()) << "paid: nothing more to add";

  // Removing the only payment opens the whole total again, so the cash chip can be pressed a
  // second time. The row that comes back belongs to a new payment, which is why the card is
  // fetched again below.
  section.card().inlineCard(0)->removeButton().clicked();
  settle();
  EXPECT_EQ(section.card().rowCount(), 0u);
  chipNamed(section, "Dinheiro")->clicked();
  settle();
  cash = section.card().inlineCard(0);
  ASSERT_NE(cash, nullptr);
  typeAmount(*cash, "5000");
  EXPECT_EQ(draft("tab-c").state().payments->at(0).amountRequestCents, 5000);
  // The sign and the number are joined by a no-break space. The comparison is exact, so an
  // ordinary space in the expected text would fail.
  EXPECT_EQ(section.badge().text(), "Restante: R$\u00A050,00");

  // The second payment starts with what is still open, 10000 - 5000 = 5000. The fee of 125 is
  // shown beside it and is not part of the field or of the limit.
  chipNamed(section, "Crédito")->clicked();
  settle();
  InlinePaymentCard* card = section.card().inlineCard(1);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->amountField().text(), "50,00");
  EXPECT_EQ(card->footer().side, "Taxa: +R$\u00A01,25");
  EXPECT_EQ(card->limitCents(), 5000);

  // Typing more cash than it applies gives change; the card stays at 50,00.
  cash = section.card().inlineCard(0);
  // Cash keeps two numbers: the request stops at the 5000 still open to it, while the paid amount
  // records the 12000 handed over. The change is their difference, 7000.
  typeAmount(*cash, "12000");
  const std::vector<OrderPayment>& payments = *draft("tab-c").state().payments;
  EXPECT_EQ(payments.at(0).amountRequestCents, 5000);
  EXPECT_EQ(payments.at(0).amountPaidCents, 12000);
  EXPECT_EQ(cash->footer().side, "Troco: R$\u00A070,00");
  EXPECT_EQ(section.badge().text(), "Pago com troco");

  // A card can never pass what is open.
  typeAmount(*section.card().inlineCard(1), "9000");
  // Unlike cash, the card has no change to give, so 90,00 is cut back to the 50,00 that is open.
  EXPECT_EQ(section.card().inlineCard(1)->amountField().text(), "50,00");
  // The capped text keeps the caret at its end: the next keys go on from
  // the right.
  Gtk::Entry& capped = section.card().inlineCard(1)->amountField().entry();
  // "50,00" has five characters, so position 5 is the end of the text.
  EXPECT_EQ(capped.get_position(), 5);
  // Two deletions take the digits 5000 to 500 and then 50, and the 1 makes 501, shown as 5,01.
  // With the caret anywhere else the result would differ.
  test::typeKeys(*window_, "⌫⌫1");
  settle();
  EXPECT_EQ(section.card().inlineCard(1)->amountField().text(), "5,01");
  // Puts the card back to 50,00, because the summary below expects an order paid in full.
  test::typeKeys(*window_, "Ⓐ5000");
  settle();
  EXPECT_EQ(section.card().inlineCard(1)->amountField().text(), "50,00");

  // Total is 10000 + 125 = 10125. "Pago" counts what was applied, 5000 in cash and 5125 by card,
  // and leaves out the 7000 that goes back as change in its own row.
  const auto rows = panel.summary().rowTexts();
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Subtotal", "R$\u00A0100,00"},
      {"Taxa de pagamento", "R$\u00A01,25"},
      {"Total", "R$\u00A0101,25"},
      {"Pago", "R$\u00A0101,25"},
      {"Troco", "R$\u00A070,00"}};
  EXPECT_EQ(rows, expected);
  screenshot("checkout_wide_paid");
}

// A split sale: part of the total in cash, typed with the keys, then the
// debit card pressed with the pointer for the rest while the cash field
// still has the focus. A sync that writes the catalogue's records again,
// and the store clock's minute, can come at any moment of a sale, and the
// catalogue's lists come again with them, unchanged: the cash must keep
// applying only what was handed over, and the card take the rest with its
// fee.
TEST_F(CheckoutTest, ACardPressedAfterPartOfTheTotalInCashTakesTheRestWithItsFee) {
  // Written before the order is opened, so that the notification sent while seeding the other
  // methods covers this one as well.
  registry_->payments.upsert(
      storeMethod("debit", "Cartão de Débito", "debit_card", PaymentFee{std::nullopt, 149}));
  CheckoutScreen& checkout = newOrderAtCheckout(9931);
  ASSERT_TRUE(checkout.wide());
  PaymentPanel& panel = checkout.desktop()->paymentPanel();
  CheckoutPaymentSection& section = panel.payments();
  Gtk::Button* cashChip = chipNamed(section, "Dinheiro");
  // A real pointer press at the chip's centre, not an emitted signal, so focus changes and hit
  // testing take part.
  pointAt(*cashChip, cashChip->get_allocated_width() / 2, cashChip->get_allocated_height() / 2,
          true);
  InlinePaymentCard* cash = section.card().inlineCard(0);
  ASSERT_NE(cash, nullptr);
  typeAmount(*cash, "5000");
  ASSERT_EQ(cash->amountField().text(), "50,00");
  // 9931 - 5000 = 4931 is left open. This and the field's text are fatal checks, because the
  // reload below proves nothing unless the split is already in place.
  ASSERT_EQ(section.badge().text(), "Restante: R$\u00A049,31");

  // The records themselves are unchanged; only the notifications and one clock period pass. Badge
  // and draft must read the same afterwards, with the cash field still focused, since the next
  // press has to take place in that state.
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::products);
  container_.read(dataChangeNotifierProvider)->notify(ResourceType::campaigns);
  time_.advance(kStoreClockPeriod);
  settle();
  ASSERT_TRUE(cash->amountField().entry().has_focus());
  EXPECT_EQ(section.badge().text(), "Restante: R$\u00A049,31")
      << "the catalogue coming again counted cash that was not handed over";
  EXPECT_EQ(draft("tab-c").state().payments->at(0).amountRequestCents, 5000);

  // Looked up only now, after the lists came again, so that the press goes to the chip currently
  // on screen.
  Gtk::Button* debitChip = chipNamed(section, "Cartão de Débito");
  pointAt(*debitChip, debitChip->get_allocated_width() / 2,
          debitChip->get_allocated_height() / 2, true);
  InlinePaymentCard* debit = section.card().inlineCard(1);
  ASSERT_NE(debit, nullptr) << "the card was pressed, no row came; the badge reads "
                            << section.badge().text();
  EXPECT_EQ(debit->amountField().text(), "49,31");
  // 4931 * 149 / 10000 = 73.47, charged as 73 cents.
  EXPECT_EQ(debit->footer().side, "Taxa: +R$\u00A00,73");
  const std::vector<OrderPayment>& payments = *draft("tab-c").state().payments;
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments[0].amountRequestCents, 5000);
  EXPECT_EQ(payments[0].amountPaidCents, 5000);
  EXPECT_EQ(payments[1].amountRequestCents, 4931);
  // For a method with a fee the paid amount includes it: 4931 + 73 = 5004. The cash payment has no
  // fee and no change, so its two amounts are equal.
  EXPECT_EQ(payments[1].amountPaidCents, 5004);
  EXPECT_EQ(section.badge().text(), "Pagamento completo");
  const auto rows = panel.summary().rowTexts();
  // 9931 + 73 = 10004, and 5000 + 5004 gives the same paid amount. With exact cash there is no
  // "Troco" row, so the list has four entries.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"Subtotal", "R$\u00A099,31"},
      {"Taxa de pagamento", "R$\u00A00,73"},
      {"Total", "R$\u00A0100,04"},
      {"Pago", "R$\u00A0100,04"}};
  EXPECT_EQ(rows, expected);
  screenshot("checkout_split_cash_and_debit");
}

// The payment methods from the keyboard: every chip is a toggle, checked
// while its payment is listed; Space on one lists it and puts the focus on
// its amount, read by the method's name. What the operator reads as the
// amount changes ("Pagamento completo", the change) is said as well.
TEST_F(CheckoutTest, PaymentChipsAreTogglesCheckedWhileTheirPaymentIsListed) {
  CheckoutScreen& checkout = newOrderAtCheckout(10000);
  ASSERT_TRUE(checkout.wide());
  CheckoutPaymentSection& section = checkout.desktop()->paymentPanel().payments();
  // Finds the chip again on each call, so the state read is that of the chip on screen at that
  // moment.
  const auto checked = [&](const char* name) {
    return test::hasAccessibleState(*chipNamed(section, name), ATK_STATE_CHECKED);
  };
  for (const char* name : {"Crédito", "Dinheiro", "Pix"}) {
    EXPECT_EQ(test::accessibleRole(*chipNamed(section, name)), "toggle button") << name;
    EXPECT_EQ(test::accessibleName(*chipNamed(section, name)), name);
    EXPECT_FALSE(checked(name)) << name;
  }
  // The window needs the keyboard focus first; only then does the chip's own focus decide where
  // the Space key goes.
  test::giveKeyboardFocus(*window_);
  chipNamed(section, "Dinheiro")->grab_focus();
  test::pressKey(*window_, GDK_KEY_space);
  settle();
  InlinePaymentCard* cash = section.card().inlineCard(0);
  ASSERT_NE(cash, nullptr);
  EXPECT_TRUE(checked("Dinheiro"));
  EXPECT_FALSE(checked("Pix"));
  EXPECT_FALSE(checked("Crédito"));
  Gtk::Entry& amount = cash->amountField().entry();
  EXPECT_EQ(test::focusIn(*window_), &amount) << "the new payment's amount takes the focus";
  EXPECT_EQ(test::accessibleName(amount), "Dinheiro");
  // Both checks are fatal because the next line reads the last kept message, which needs an
  // announcer and a list that is not empty.
  ASSERT_NE(host_->announcer(), nullptr);
  ASSERT_FALSE(host_->announcer()->kept().empty());
  EXPECT_EQ(host_->announcer()->kept().back(), "Pagamento completo");

  // These keys replace the 100,00 already in the field. 13130 - 10000 = 3130, so the change is
  // 31,30.
  test::typeKeys(*window_, "Ⓐ13130");
  settle();
  EXPECT_EQ(cash->footer().side, "Troco: R$\u00A031,30");
  // The two messages are searched for anywhere in the list, so the test does not depend on which
  // is said first or on what was said earlier.
  const std::vector<Glib::ustring> said = host_->announcer()->kept();
  for (const char* text : {"Troco: R$\u00A031,30", "Pago com troco"}) {
    EXPECT_NE(std::find(said.begin(), said.end(), text), said.end()) << text;
  }
  EXPECT_EQ(test::focusIn(*window_), &amount) << "saying it leaves the focus where it is";
}

// The badge is a label laid over the button in the same overlay, not a child of the button, so a
// press on it has to be made to reach the chip.
TEST_F(CheckoutTest, APressOnAChipsCornerBadgeChoosesTheChip) {
  CheckoutScreen& checkout = newOrderAtCheckout(10000);
  CheckoutPaymentSection& section = checkout.desktop()->paymentPanel().payments();
  Gtk::Button* credit = chipNamed(section, "Crédito");
  auto* overlay = dynamic_cast<Gtk::Overlay*>(credit->get_parent());
  ASSERT_NE(overlay, nullptr);
  Gtk::Label* badge = nullptr;
  // The overlay may hold several children; the style class tells the corner badge from the others.
  for (Gtk::Widget* child : overlay->get_children()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(child);
        label != nullptr && label->get_style_context()->has_class("pdv-pay-corner")) {
      badge = label;
    }
  }
  ASSERT_NE(badge, nullptr);
  ASSERT_EQ(badge->get_text(), "+2,5%");

  pointAt(*badge, badge->get_allocated_width() / 2, badge->get_allocated_height() / 2, true);
  InlinePaymentCard* card = section.card().inlineCard(0);
  ASSERT_NE(card, nullptr) << "the press on the badge went past the chip";
  // The amount is the whole open total without the fee, just as when the chip itself is pressed.
  EXPECT_EQ(card->amountField().text(), "100,00");
  EXPECT_EQ(draft("tab-c").state().payments->at(0).paymentId, std::optional<std::string>("credit"));
}

// The cart of an order that takes changes heads its lines with "Adicionar"
// and "Limpar", both on screen and both answering the pointer.
TEST_F(CheckoutTest, TheCartsAddAndClearButtonsAreOnScreenAndAnswerThePointer) {
  CheckoutScreen& checkout = newOrderAtCheckout(4590);
  auto* clear = dynamic_cast<Gtk::Button*>(findByName(checkout, "cart-clear"));
  auto* add = dynamic_cast<Gtk::Button*>(findByName(checkout, "cart-add-items"));
  ASSERT_NE(clear, nullptr);
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(clear->get_mapped()) << "\"Limpar\" is not on screen";
  ASSERT_TRUE(add->get_mapped()) << "\"Adicionar\" is not on screen";
  EXPECT_GT(add->get_allocated_width(), 60);
  screenshot("checkout_cart_actions");

  pointAt(*clear, clear->get_allocated_width() / 2, clear->get_allocated_height() / 2, true);
  // The question appears some time after the press, so the loop runs until its text is found
  // instead of settling once.
  ASSERT_TRUE(test::pumpUntil([&] { return contains(texts(*host_), "Limpar carrinho"); }))
      << "the press asks before clearing";
  // Closing the question without an answer must count as a refusal, so the one line stays. It also
  // removes the question before the next press.
  host_->closeTop();
  settle();
  EXPECT_EQ(draft("tab-c").state().items.size(), 1u) << "dismissed: nothing cleared";

  // Comes last because it leaves the checkout for the catalogue view.
  pointAt(*add, add->get_allocated_width() / 2, add->get_allocated_height() / 2, true);
  EXPECT_EQ(editor_->activeEditor()->view(), OrderTabEditor::View::catalog)
      << "the press goes back to the catalog";
}

// The checkout's icon buttons (the payment's removal, "Adicionar itens")
// are read in Portuguese, with a payment in the list.
TEST_F(CheckoutTest, TheCheckoutsIconButtonsAreReadInPortuguese) {
  CheckoutScreen& checkout = newOrderAtCheckout(4590);
  ASSERT_TRUE(checkout.wide());
  CheckoutPaymentSection& section = checkout.desktop()->paymentPanel().payments();
  Gtk::Button* cash = chipNamed(section, "Dinheiro");
  // The payment is listed first because the removal button belongs to a payment's row and would
  // otherwise not be among the controls examined.
  pointAt(*cash, cash->get_allocated_width() / 2, cash->get_allocated_height() / 2, true);
  ASSERT_NE(section.card().inlineCard(0), nullptr);
  // The helper collects controls whose reading comes from their icon; comparing with an empty list
  // makes a failure print the offending names.
  EXPECT_EQ(test::controlsNamedByTheirIcon(GTK_WIDGET(window_->gobj())),
            std::vector<std::string>{});
  // Nor is an image read by its icon ("Decrescente" on the discount icon):
  // the one icon read is the name field's, named for what it does.
  EXPECT_EQ(test::imageReadings(*window_), std::vector<std::string>{"Buscar cliente"});
}

TEST_F(CheckoutTest, TypingAnAmountRedrawsOnlyTheRowsItMoves) {
  CheckoutScreen& checkout = newOrderAtCheckout(10000);
  PaymentPanel& panel = checkout.desktop()->paymentPanel();
  chipNamed(panel.payments(), "Pix")->clicked();
  settle();
  InlinePaymentCard* pix = panel.payments().card().inlineCard(0);
  ASSERT_NE(pix, nullptr);
  // The first amount brings the summary to a partly paid state before the count is taken. From
  // 0,30 to 0,40 the paid row and the remaining one, 99,70 to 99,60, change their text. Pix has no
  // fee here, so the total stays put.
  typeAmount(*pix, "30");
  // The counter only serves as a difference: it already includes the redraws made while the screen
  // was built and the first amount typed.
  const std::size_t before = panel.summary().rowRedraws();
  typeAmount(*pix, "40");
  // "Pago" and "Restante" change; subtotal and total do not.
  EXPECT_EQ(panel.summary().rowRedraws() - before, 2u);
}

TEST_F(CheckoutTest, TheNarrowLayoutScrollsOneColumnAndSwapsAtNineHundred) {
  CheckoutScreen& checkout = newOrderAtCheckout(4590, 860);
  // The layout follows the window's size, which arrives through the main loop, so the narrow one
  // is waited for before it is used.
  test::pumpUntil([&] { return checkout.mobile() != nullptr; });
  ASSERT_TRUE(checkout.mobile() != nullptr) << "an 860 px window is narrow";
  MobileCheckout& mobile = *checkout.mobile();
  EXPECT_EQ(mobile.cartCard().countText(), "1 item");
  ASSERT_NE(mobile.addItemsButton(), nullptr);
  EXPECT_EQ(mobile.infoBar(), nullptr) << "a new draft has no info bar";
  chipNamed(mobile.payments(), "Dinheiro")->clicked();
  settle();
  EXPECT_EQ(mobile.payments().badge().text(), "Pagamento completo");
  EXPECT_EQ(mobile.submit().control().main.label, "Criar");
  screenshot("checkout_narrow");

  // Growing the same window with a payment listed must swap the layout back. The mobile reference
  // taken above is not used after this point.
  window_->resize(1280, 800);
  test::pumpUntil([&] { return checkout.wide(); });
  EXPECT_TRUE(checkout.wide());
}

// The order is written straight into the store with its payment, so no checkout action has run on
// it. It has to be there before the page opens, because the route names it by id.
TEST_F(CheckoutTest, AFinishedOrderShowsItsPaymentsReadOnlyWithoutChipsOrButton) {
  seedCatalog();
  seedMethods();
  OrderModel stored;
  stored.id = "ord-9";
  stored.tenantId = test::kTenant;
  stored.storeId = test::kStore;
  stored.control = "9";
  stored.type = "balcony";
  stored.saleschannel = "pdv";
  stored.statusCurrent = "finished";
  stored.items = {checkoutLine("burger", 4250, 1)};
  stored.subTotalCents = 4250;
  stored.totalPriceCents = 4250;
  OrderPayment cash;
  cash.paymentId = "cash";
  cash.paymentKind = "money";
  cash.amountRequestCents = 4250;
  cash.amountPaidCents = 5000;
  stored.payments = std::vector<OrderPayment>{cash};
  // The clock's time is cut down to whole microseconds, and both stamps get the same value.
  stored.createdAt = std::chrono::floor<std::chrono::microseconds>(time_.nowUtc());
  stored.updatedAt = stored.createdAt;
  registry_->orders.upsert(stored);
  open("/orders/ord-9", {}, 1280, 800);
  CheckoutScreen* checkout = editor_->activeEditor()->checkoutScreen();
  ASSERT_NE(checkout, nullptr);
  PaymentPanel& panel = checkout->desktop()->paymentPanel();
  EXPECT_EQ(panel.payments().card().chips(), nullptr);
  Gtk::Widget* add = findByName(*checkout, "cart-add-items");
  // Either outcome is accepted: the button was not built, or it exists but is not on screen.
  EXPECT_TRUE(add == nullptr || !add->get_mapped()) << "a finished order takes no items";
  const auto items = panel.payments().card().readOnlyItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->labelText(), "Dinheiro");
  // 5000 received for a request of 4250 leaves 750 in change. The two parts are joined by a middle
  // dot, with no-break spaces in the amounts.
  EXPECT_TRUE(contains(texts(*items[0]), "Recebido: R$\u00A050,00 \u00B7 Troco: R$\u00A07,50"));
  EXPECT_EQ(panel.submit().control().layout, SubmitLayout::nothing);
  EXPECT_FALSE(panel.submit().get_visible());
}

}  // namespace
}  // namespace checkout_test
}  // namespace pdv
