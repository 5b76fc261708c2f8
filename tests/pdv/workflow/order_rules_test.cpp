// Validation and the display filter: pure rules over one order.

#include <gtest/gtest.h>

#include "pdv/workflow/order_display_filter.h"
#include "pdv/workflow/order_validation.h"

namespace pdv {
namespace order_rules_test {
namespace {

// One line worth 1000 cents, the same as the total set in deliveryOrder(). The payment cases are
// measured against that amount.
OrderItem anyLine() {
  OrderItem item;
  item.id = "line-1";
  item.product.id = "p1";
  item.quantity = 1;
  item.subTotalCents = item.totalPriceCents = 1000;
  return item;
}

OrderPayment pix(std::int64_t cents) {
  OrderPayment p;
  p.paymentId = "pay-pix";
  p.paymentKind = "pix";
  p.amountRequestCents = cents;
  return p;
}

// A delivery that passes every check except payment. The customer, address and freight are default
// objects: their presence is enough for these cases.
OrderModel deliveryOrder() {
  OrderModel order;
  order.type = "delivery";
  order.items = {anyLine()};
  order.totalPriceCents = 1000;
  order.customer = OrderCustomer{};
  order.shippingAddress = OrderShippingAddress{};
  order.freight = OrderFreight{};
  return order;
}

TEST(OrderValidationTest, ChecksInOrderAndGivesTheFirstIssue) {
  struct Case {
    const char* name;
    // Spoils a complete delivery order for one case. The two flags after it are passed to
    // firstIssue unchanged.
    std::function<void(OrderModel&)> change;
    bool requirePaid;
    bool allowOverpayment;
    std::optional<std::string> issue;
  };
  // Rows with several faults fix the order of the checks. The total is 1000 cents and one cent
  // either way is tolerated: 999 and 1001 pass, 998 is incomplete and 1500 is too much unless
  // overpayment is allowed.
  const std::vector<Case> cases{
      {"complete and unpaid, payment not required", [](OrderModel&) {}, false, false, {}},
      {"no lines comes before every other check",
       [](OrderModel& o) {
         // Lines, customer and payment are all missing here, and the message about the lines must
         // win.
         o.items.clear();
         o.customer.reset();
       },
       true, false, "Adicione itens ao pedido"},
      {"delivery without customer", [](OrderModel& o) { o.customer.reset(); }, false, false,
       "Selecione um cliente"},
      {"delivery without address",
       [](OrderModel& o) {
         // With both address and freight gone, the address is reported first.
         o.shippingAddress.reset();
         o.freight.reset();
       },
       false, false, "Selecione um endereço de entrega"},
      {"delivery without freight", [](OrderModel& o) { o.freight.reset(); }, false, false,
       "Selecione um frete"},
      {"table without table", [](OrderModel& o) { o.type = "table"; }, false, false,
       "Selecione uma mesa"},
      {"command with an empty code",
       [](OrderModel& o) {
         o.type = "command";
         // The command object exists but its code is empty, which must be refused in the same way
         // as a missing code.
         o.command = OrderCommand{};
       },
       false, false, "Informe o código da comanda"},
      {"unpaid when payment is required", [](OrderModel&) {}, true, false, "Pagamento incompleto"},
      {"1 cent short counts as paid",
       [](OrderModel& o) { o.payments = {{pix(999)}}; },
       true,
       false,
       {}},
      {"2 cents short is not paid", [](OrderModel& o) { o.payments = {{pix(998)}}; }, true, false,
       "Pagamento incompleto"},
      {"1 cent over is no mismatch",
       [](OrderModel& o) { o.payments = {{pix(1001)}}; },
       true,
       false,
       {}},
      {"overpaid fails a finish", [](OrderModel& o) { o.payments = {{pix(1500)}}; }, true, false,
       "Valor pago excede o total do pedido"},
      {"overpaid passes the editor's save",
       [](OrderModel& o) { o.payments = {{pix(1500)}}; },
       false,
       true,
       {}},
  };
  for (const Case& c : cases) {
    // Starts from a fresh order for each row, so one row's change can't reach the next.
    OrderModel order = deliveryOrder();
    c.change(order);
    EXPECT_EQ(OrderValidation::firstIssue(order, c.requirePaid, c.allowOverpayment), c.issue)
        << c.name;
  }
}

TEST(OrderDisplayFilterTest, ChannelSwitchThenTypeSwitch) {
  OrderFilterSettings allOff;
  // The main switch wins: with it off, an order passes even though each channel and type below is
  // switched off too.
  allOff.enabled = false;
  allOff.pdv = allOff.ecommerce = allOff.ifood = allOff.queranaFood = allOff.food99 = false;
  allOff.balcony = allOff.delivery = allOff.table = allOff.command = false;
  // The settings from here on turn off a single switch and leave the rest at their defaults, which
  // let orders pass.
  OrderFilterSettings noSite;
  noSite.enabled = true;
  noSite.ecommerce = false;
  OrderFilterSettings noBalcony;
  noBalcony.enabled = true;
  noBalcony.balcony = false;
  OrderFilterSettings no99;
  no99.enabled = true;
  no99.food99 = false;

  struct Case {
    std::string channel;
    std::string type;
    std::optional<OrderFilterSettings> settings;
    bool passes;
  };
  // Either switch can reject an order. The site table order fails on its channel although tables
  // are allowed, and the pdv balcony order fails on its type although its channel is allowed.
  // Missing settings let the order through.
  const std::vector<Case> cases{
      {"site", "delivery", std::nullopt, true},
      {"site", "delivery", allOff, true},  // disabled: everything passes
      {"site", "delivery", noSite, false},
      {"site", "table", noSite, false},
      {"pdv", "delivery", noSite, true},
      {"pdv", "takeout", noBalcony, false},  // takeout follows the balcony switch
      {"pdv", "balcony", noBalcony, false},
      {"pdv", "command", noBalcony, true},
      {"food99", "delivery", no99, false},
      {"querana_food", "delivery", no99, true},
  };
  for (const Case& c : cases) {
    // Channel and type are the two fields set, so the result can't depend on items, status or
    // payments.
    OrderModel order;
    order.saleschannel = c.channel;
    order.type = c.type;
    EXPECT_EQ(orderPassesDisplayFilter(order, c.settings), c.passes) << c.channel << "/" << c.type;
  }
}

}  // namespace
}  // namespace order_rules_test
}  // namespace pdv
