/*
 * Prints the customer copy of an order, with its prices and payments. write() sends the blocks to
 * the shared writer in paper order, and customer() and customerMessage() report whether they
 * printed, which decides a later rule and the thanks line. Amounts stay in integer cents until
 * they become text for a row. valueRowsOf() builds the rows between subtotal and total without
 * touching the writer. storeHeader(), itemGroup() and valueRows() also work outside write(), so
 * they must not depend on what it printed before them.
 */
#include "core/printing/order_receipt.h"

#include "core/constants/enums.h"
#include "core/utils/cents_math.h"
#include "core/utils/currency_utils.h"
#include "core/utils/marketplace_rows.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

using escpos::PosAlign;

constexpr int kTotalGapDots = 6;
constexpr int kQrGapDots = 8;

// The trimmed text when it holds anything.
std::optional<std::string> receiptFilled(const std::optional<std::string>& text) {
  // Text made only of blanks counts as missing, like no text at all. The trimmed view points into
  // the argument, so it is copied into a new string before it is returned.
  if (!text) {
    return std::nullopt;
  }
  const std::string_view trimmed = trimUnicodeSpace(*text);
  return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
}

std::string receiptPlus(std::int64_t cents) {
  return "+" + ReceiptText::money(cents);
}

// Expects the size of the deduction as a positive amount and adds the sign as text: 200 becomes
// "-2,00".
std::string receiptMinus(std::int64_t cents) {
  return "-" + ReceiptText::money(cents);
}

std::string receiptReais(std::int64_t cents) {
  return "R$ " + ReceiptText::money(cents);
}

}  // namespace

bool OrderReceipt::leavesTheStore(const OrderModel& order) {
  // The comparison is with the exact type text, so any type not listed here counts as staying in
  // the store and gets no closing message from customerMessage().
  return order.type == "delivery" || order.type == "takeout" || order.type == "balcony";
}

std::string OrderReceipt::paymentDiscountLabel(const OrderModel& order) {
  // The first payment with a discount settles the label and later ones are not read, although the
  // amount printed beside it is the order's whole payment discount. Missing payments are read as
  // an empty list, which ends in the plain label.
  for (const OrderPayment& payment : order.payments.value_or(std::vector<OrderPayment>{})) {
    if (!payment.discount) {
      continue;
    }
    const std::string name = ReceiptText::paymentName(payment.paymentName, payment.paymentKind);
    if (payment.discount->percentBps) {
      return "Desconto no pagamento (" + name + ", " +
             CurrencyUtils::formatPercentBps(*payment.discount->percentBps) + ")";
    }
    return "Desconto no pagamento (" + name + ")";
  }
  return "Desconto no pagamento";
}

std::vector<OrderReceipt::ValueRow> OrderReceipt::valueRowsOf(const OrderModel& order) {
  std::vector<ValueRow> rows{{"Subtotal", ReceiptText::money(order.subTotalCents)}};
  // A fee that is missing is passed as 0, and zero or negative fees leave no row, so the receipt
  // lists only fees that were charged.
  const auto fee = [&rows](std::string label, std::int64_t cents) {
    if (cents > 0) {
      rows.push_back({std::move(label), receiptPlus(cents)});
    }
  };
  fee("Taxa de entrega", order.freightPriceCents());
  fee("Taxa de serviço", order.serviceCharge ? order.serviceCharge->feeCents.value_or(0) : 0);
  fee("Taxa de pagamento", order.paymentFeeCents.value_or(0));
  fee("Taxa adicional", order.ifood ? order.ifood->totalAdditionalFeeCents.value_or(0) : 0);
  if (order.food99) {
    for (const MarketplaceRow& row : MarketplaceRows::food99FeeRows(*order.food99)) {
      rows.push_back({row.label, receiptPlus(row.amountCents)});
    }
  }
  bool sponsored = false;
  if (order.ifood && order.ifood->benefits) {
    for (const OrderBenefit& benefit : *order.ifood->benefits) {
      for (const OrderSponsorship& sponsorship :
           benefit.sponsorships.value_or(std::vector<OrderSponsorship>{})) {
        // Each sponsor with a positive amount gets a row of its own, so one benefit shared by two
        // sponsors prints two rows. A benefit whose amounts are all missing or zero leaves the
        // flag unset, and the order's own discounts are then printed below.
        const std::int64_t amount = sponsorship.amountCents.value_or(0);
        if (amount > 0) {
          rows.push_back(
              {ReceiptText::join(" ", {"Desconto", sponsorship.name}), receiptMinus(amount)});
          sponsored = true;
        }
      }
    }
  }
  // The marketplace's sponsored discounts already make up the discount.
  if (sponsored) {
    return rows;
  }
  const std::int64_t paymentDiscount = order.paymentDiscountCents.value_or(0);
  // The order's discount includes the payment discount, so that part is taken out to avoid
  // printing it twice. With a discount of 700 and a payment discount of 500, the rows are
  // "Desconto" -2,00 and the payment label -5,00. When both are 500, only the payment row remains.
  const std::int64_t plainDiscount = cents::sub(order.discountCents.value_or(0), paymentDiscount);
  if (plainDiscount > 0) {
    rows.push_back({"Desconto", receiptMinus(plainDiscount)});
  }
  if (paymentDiscount > 0) {
    rows.push_back({paymentDiscountLabel(order), receiptMinus(paymentDiscount)});
  }
  return rows;
}

void OrderReceipt::write() {
  const OrderBlocks& b = orderBlocks_;
  storeHeader();
  hero(heroText(order_, b.control));
  // The title carries the time the order was created, while the footer below carries the time of
  // printing, so a reprint differs only in the latter stamp.
  titleRow(typeLine(order_, b.control), ReceiptText::stamp(createdAt()), b.title,
           b.title.highlight != BlockHighlight::none);
  schedule();
  if (const auto user = receiptFilled(header_.userName); b.attendant.show && user) {
    writer_.block("attendant", [&] {
      writer_.line("Atendente: " + *user,
                   {.indent = 11, .style = ReceiptWriter::sized(b.attendant.size)});
    });
  }
  writer_.heavyRule();
  // The result is kept because the light rule after the note is needed only when customer data or
  // a note stands above it; otherwise it would follow the heavy rule directly.
  const bool wroteCustomer = customer();
  const std::optional<std::string> orderNote = receiptFilled(order_.observation);
  if (orderNote) {
    writer_.block("orderNote", [&] { note("OBS", *order_.observation, 0, b.orderNote); });
  }
  if (wroteCustomer || orderNote) {
    writer_.lightRule();
  }
  for (const TicketItemGroup& group : TicketLayout::group(order_.items)) {
    itemGroup(group);
  }
  writer_.lightRule();
  totals();
  payments();
  writer_.heavyRule();
  // Must run before the footer block, since the thanks line is printed only when no customer
  // message took its place.
  const bool wroteMessage = customerMessage();
  writer_.block("footer", [&] {
    if (!wroteMessage && b.footer.showThanks) {
      writer_.line("Obrigado pela preferência!", {.align = PosAlign::center});
    }
    writer_.line("impresso " + ReceiptText::stamp(now()),
                 {.align = PosAlign::center, .style = ReceiptWriter::sized(b.footer.size)});
  });
}

void OrderReceipt::storeHeader() {
  const BlockSettings& settings = orderBlocks_.storeHeader;
  writer_.block("storeHeader", [&] {
    if (const auto name = receiptFilled(header_.storeName)) {
      writer_.line(ReceiptText::capitals(*name),
                   {.align = PosAlign::center, .style = ReceiptWriter::sized(settings.size, true)});
    }
    // Either part may stay empty, because its setting is off or, for the CNPJ, because the
    // formatted number is empty; the label is added only to a number that exists.
    std::optional<std::string> cnpj;
    if (settings.showCnpj) {
      if (std::string formatted = ReceiptText::cnpj(header_.cnpj); !formatted.empty()) {
        cnpj = "CNPJ " + formatted;
      }
    }
    std::optional<std::string> phone;
    if (settings.showPhone) {
      phone = ReceiptText::phone(header_.whatsapp);
    }
    writer_.line(ReceiptText::join(" · ", {cnpj, phone}),
                 {.align = PosAlign::center, .style = {.small = true}});
  });
}

bool OrderReceipt::customer() {
  const OrderBlocks& b = orderBlocks_;
  // The size of the output before the first block is compared with the size at the end, so the
  // answer reflects what was really written and not which settings are on. Anything printed in
  // between for another purpose would make it true.
  const std::size_t start = writer_.bytes().size();
  if (order_.customer) {
    writer_.block("customer", [&] {
      const ReceiptStyle style = ReceiptWriter::sized(b.customer.size);
      if (const auto name = receiptFilled(order_.customer->name)) {
        writer_.line(*name, {.style = style.copyWith({.bold = true})});
      }
      if (b.customer.showPhone) {
        writer_.line(ReceiptText::phone(order_.customer->phone), {.style = style});
      }
    });
  }
  // The address needs both a delivery order and a stored address; an address kept on an order of
  // another type is not printed.
  if (OrderType::fromString(order_.type) == OrderType::delivery && order_.shippingAddress) {
    const OrderShippingAddress& address = *order_.shippingAddress;
    const ReceiptStyle style =
        ReceiptWriter::sized(b.address.size, b.address.highlight == BlockHighlight::bold);
    std::optional<std::string_view> placeName;
    if (address.place) {
      placeName = address.place->name;
    }
    // The area is a single name: the linked place first, then the place name stored in the
    // address, then the neighborhood.
    const std::optional<std::string> area =
        ReceiptText::firstFilled({placeName, address.placeName, address.neighborhood});
    const std::optional<std::string> cityState =
        ReceiptText::cityState(address.city, address.state);
    writer_.block("address", [&] {
      for (const std::string& text :
           {ReceiptText::join(", ", {address.street, address.number}),
            ReceiptText::join(" · ", {address.complement, address.reference}),
            ReceiptText::join(" · ", {area, cityState})}) {
        writer_.line(text, {.indent = 2, .style = style});
      }
    });
  }
  // Called outside the check below, so the 99 order numbers are printed even when the delivery
  // block is switched off.
  food99Numbers();
  if (b.delivery.show) {
    const ReceiptStyle style = ReceiptWriter::sized(b.delivery.size);
    writer_.block("delivery", [&] {
      // Points into the order and is null when there is no iFood delivery data; the courier and 99
      // lines below do not depend on it.
      const OrderDelivery* delivery =
          order_.ifood && order_.ifood->delivery ? &*order_.ifood->delivery : nullptr;
      if (delivery != nullptr) {
        if (const auto by = receiptFilled(delivery->deliveredBy)) {
          writer_.line(*by == "IFOOD" ? "Entrega pelo iFood" : "Entrega própria", {.style = style});
        }
        if (const auto localizer = receiptFilled(delivery->localizer)) {
          writer_.line("Localizador " + *localizer, {.style = style});
        }
      }
      if (order_.courier) {
        if (const auto courier = receiptFilled(order_.courier->name)) {
          writer_.line("Entregador: " + *courier, {.style = style});
        }
      }
      food99(style);
    });
  }
  // Used only when the order has no customer record, as the block above already handles that case.
  // The indent of 9 is the length of "Cliente: ".
  if (!order_.customer) {
    if (const auto name = ReceiptText::firstFilled({order_.customerName, tableNote(order_)})) {
      writer_.block("customer", [&] {
        writer_.line("Cliente: " + *name,
                     {.indent = 9, .style = ReceiptWriter::sized(b.customer.size)});
      });
    }
  }
  return writer_.bytes().size() > start;
}

void OrderReceipt::food99Numbers() {
  if (!order_.food99) {
    return;
  }
  const OrderFood99& food99 = *order_.food99;
  const ReceiptStyle style = ReceiptWriter::sized(orderBlocks_.delivery.size);
  writer_.block("delivery", [&] {
    if (food99.orderIndex) {
      writer_.line("Pedido 99 #" + std::to_string(*food99.orderIndex),
                   {.style = style.copyWith({.bold = true})});
    }
    writer_.line("Nº 99: " + food99.food99OrderId, {.style = style});
  });
}

void OrderReceipt::food99(const ReceiptStyle& style) {
  if (!order_.food99) {
    return;
  }
  const OrderFood99& food99 = *order_.food99;
  const std::optional<std::string> locator = receiptFilled(food99.locator);
  if (const auto label = MarketplaceRows::food99DeliveryTypeLabel(food99.deliveryType)) {
    writer_.line(*label, {.style = style});
  }
  // An order without a fulfillment mode does not match, because an empty optional never equals one
  // holding 0.
  const bool confirmationQr = food99.deliveryType == OrderFood99::kDeliveryByStore &&
                              food99.fulfillmentMode == std::optional<std::int64_t>(0);
  // With the QR code the locator is printed below it instead, so that the courier finds both
  // together and the line does not appear twice.
  if (locator && !confirmationQr) {
    writer_.line("Localizador: " + *locator, {.style = style});
  }
  if (const auto phone = receiptFilled(food99.virtualPhone)) {
    // The locator doubles as the extension for the customer's phone; without one the number stands
    // alone.
    writer_.line("Telefone do cliente: " + *phone + (locator ? " ramal " + *locator : ""),
                 {.style = style});
  }
  const ReceiptStyle bold = style.copyWith({.bold = true});
  if (const auto code = receiptFilled(food99.handoverCode);
      code && food99.deliveryType == OrderFood99::kDeliveryByMarketplace) {
    writer_.line("Código para o entregador da 99: " + *code, {.style = bold});
  }
  if (const auto code = receiptFilled(food99.takeawayCode)) {
    writer_.line("Código de retirada: " + *code, {.style = bold});
  }
  // This runs inside the caller's delivery block, so switching that block off also removes the QR
  // code.
  if (confirmationQr) {
    writer_.gap(kQrGapDots);
    writer_.qr(kFood99DeliveryConfirmationUrl);
    writer_.line("Entregador: aponte a câmera para concluir na 99",
                 {.align = PosAlign::center, .style = style});
    if (locator) {
      writer_.line("Localizador: " + *locator, {.align = PosAlign::center, .style = style});
    }
  }
}

void OrderReceipt::itemGroup(const TicketItemGroup& group) {
  if (group.lines.empty()) {
    return;
  }
  const BlockSettings& items = orderBlocks_.items;
  const ReceiptStyle style = ReceiptWriter::sized(items.size, items.bold);
  std::int64_t priceCents = 0;
  std::int64_t discountCents = 0;
  // One title row stands for all lines of the group, so prices and discounts are summed first.
  // Only positive differences count: lines of 2000 sold at 1500 and 1000 sold at 1200 give a price
  // of 2700 and a discount of 500, not 300.
  for (const OrderItem* line : group.lines) {
    priceCents = cents::add(priceCents, line->totalPriceCents);
    const std::int64_t off = cents::sub(line->subTotalCents, line->totalPriceCents);
    if (off > 0) {
      discountCents = cents::add(discountCents, off);
    }
  }
  const GroupTitle title = groupTitle(group);
  writer_.block("items", [&] {
    writer_.fitRow(title.text, ReceiptText::money(priceCents), style,
                   {.indent = title.indent, .money = true});
  });
  groupBody(group, true);
  // For information only: the title row already shows the price after this discount, so it must
  // not be subtracted again.
  if (discountCents > 0) {
    writer_.block("modifiers", [&] {
      writer_.row("   Desconto", receiptMinus(discountCents),
                  {.indent = 3, .money = true, .style = body()});
    });
  }
  if (group.kind == TicketGroupKind::single) {
    itemNote(*group.lines.front(), 3);
  }
}

void OrderReceipt::valueRows() {
  const ReceiptStyle style = ReceiptWriter::sized(orderBlocks_.values.size);
  writer_.block("values", [&] {
    for (const ValueRow& row : valueRowsOf(order_)) {
      writer_.row(row.label, row.amount, {.money = true, .style = style});
    }
  });
}

void OrderReceipt::totals() {
  const OrderBlocks& b = orderBlocks_;
  // Hiding the value rows does not hide the total, which is printed in either case.
  if (b.values.show) {
    valueRows();
  }
  writer_.gap(kTotalGapDots);
  writer_.block("total", [&] {
    const std::string text = receiptReais(order_.totalPriceCents);
    const ReceiptStyle style = ReceiptWriter::sized(b.total.size, true);
    if (b.total.highlight == BlockHighlight::reverseBar) {
      writer_.reverseFitRow("TOTAL", text, style);
    } else {
      writer_.fitRow("TOTAL", text, style, {.money = true});
    }
    // The total already has the payment discount taken off, so adding it back gives the price for
    // paying another way: 4500 with a discount of 500 prints "R$ 50,00".
    if (const std::int64_t discount = order_.paymentDiscountCents.value_or(0); discount > 0) {
      writer_.fitRow("SEM O DESCONTO:", receiptReais(cents::add(discount, order_.totalPriceCents)),
                     ReceiptWriter::sized(b.values.size), {.money = true});
    }
  });
  writer_.gap(kTotalGapDots);
}

void OrderReceipt::payments() {
  // Returns before the light rule, so an order without payments does not get a rule with nothing
  // under it.
  if (!order_.payments || order_.payments->empty()) {
    return;
  }
  writer_.lightRule();
  const ReceiptStyle style = ReceiptWriter::sized(orderBlocks_.payments.size, true);
  writer_.block("payments", [&] {
    for (const OrderPayment& payment : *order_.payments) {
      std::string name = ReceiptText::paymentName(payment.paymentName, payment.paymentKind);
      if (const auto brand = receiptFilled(payment.brand)) {
        name += " (" + *brand + ")";
      }
      if (payment.online) {
        name += " (pago online)";
      }
      const std::int64_t paid = payment.amountPaidCents.value_or(0);
      const std::int64_t requested = payment.amountRequestCents.value_or(0);
      // The amount paid is preferred, and the requested amount stands in when nothing has been
      // recorded as paid.
      writer_.row(name, ReceiptText::money(paid >= 1 ? paid : requested),
                  {.money = true, .style = style});
      // Change is printed only for cash when more was handed over than requested: 5000 paid for
      // 4200 gives "Troco" 8,00. A requested amount of 0 is excluded, since the whole payment
      // would otherwise appear as change.
      if (payment.paymentKind == "money" && requested > 0 && requested < paid) {
        writer_.row("Troco", ReceiptText::money(cents::sub(paid, requested)),
                    {.money = true, .style = style});
      }
    }
  });
}

bool OrderReceipt::customerMessage() {
  const BlockSettings& settings = orderBlocks_.message;
  if (!settings.show || !leavesTheStore(order_)) {
    return false;
  }
  // The configured text is combined with the customer's name; when that yields no message, false
  // lets write() fall back to the thanks line.
  const std::optional<std::string> message =
      ReceiptText::customerMessage(settings.text, order_.displayCustomerName());
  if (!message) {
    return false;
  }
  writer_.block("message", [&] { writer_.line(*message, {.align = PosAlign::center}); });
  return true;
}

}  // namespace pdv
