// The fixed display texts: dates, order badges, table cards, the hold tag
// and the money field's rules.
#include <date/tz.h>
#include <gtest/gtest.h>

#include "pdv/display/date_time_display.h"
#include "pdv/display/hold_tag_content.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/display/table_card_texts.h"
#include "pdv/input/currency_field_rules.h"

namespace pdv {
namespace display_texts_test {
namespace {

using namespace std::chrono_literals;

// The Z in the format is matched as a plain letter and no zone offset is read, so each text must
// be given in UTC and end in Z.
UtcTime at(const char* iso) {
  std::istringstream in(iso);
  date::sys_time<std::chrono::microseconds> t;
  in >> date::parse("%FT%TZ", t);
  return t;
}

// Looked up in the time zone database, which throws if it doesn't know the name.
const date::time_zone* saoPaulo() {
  return date::locate_zone("America/Sao_Paulo");
}

TEST(DateTimeDisplayTest, LocalTimesAndDaysInTheGivenZone) {
  // 02:30 UTC on 5 March is 23:30 of 4 March in São Paulo (UTC-3).
  const UtcTime t = at("2026-03-05T02:30:00Z");
  EXPECT_EQ(DateTimeDisplayExtensions::localTime(t, saoPaulo()), "23:30");
  EXPECT_EQ(DateTimeDisplayExtensions::localDateShort(t, saoPaulo()), "04/03");
  // Without a zone the time is expected in UTC, unshifted, with the hour padded to two digits.
  EXPECT_EQ(DateTimeDisplayExtensions::localTime(at("2026-03-05T09:05:00Z"), nullptr), "09:05");

  struct Case {
    const char* time;
    const char* now;
    const char* shown;
  };
  // "Hoje" and "Ontem" go by the calendar day in the given zone, not by the hours elapsed. In the
  // last case the two instants are two minutes apart and share a UTC date, but 02:59 UTC is 23:59
  // on 4 March in São Paulo and 03:01 is 00:01 on the 5th. In the second case 25 hours lie between
  // them and the day is still yesterday.
  for (const Case& c : {
           Case{"2026-03-05T02:30:00Z", "2026-03-05T02:31:00Z", "Hoje, 23:30"},
           Case{"2026-03-04T12:00:00Z", "2026-03-05T13:00:00Z", "Ontem, 09:00"},
           Case{"2026-03-03T12:00:00Z", "2026-03-05T13:00:00Z", "03/03 09:00"},
           // Same day and month a year earlier is not today.
           Case{"2025-03-05T12:00:00Z", "2026-03-05T13:00:00Z", "05/03 09:00"},
           // Just after local midnight: the evening before is yesterday.
           Case{"2026-03-05T02:59:00Z", "2026-03-05T03:01:00Z", "Ontem, 23:59"},
       }) {
    EXPECT_EQ(DateTimeDisplayExtensions::localDateTime(at(c.time), at(c.now), saoPaulo()), c.shown)
        << c.time << " at " << c.now;
  }
}

TEST(DateTimeDisplayTest, TimeAgoRoundsDownToWholeUnits) {
  const UtcTime now = at("2026-03-05T12:00:00Z");
  struct Case {
    std::chrono::microseconds ago;
    const char* shown;
  };
  // The cases sit on both sides of each change of unit: 59 s is still "Agora" and 60 s is a
  // minute. Nine days and five hours read as 9d. A time five minutes ahead, as when two clocks
  // differ, reads "Agora" and not as a negative age.
  for (const Case& c : {Case{0s, "Agora"}, Case{59s, "Agora"}, Case{60s, "1min"},
                        Case{59min + 59s, "59min"}, Case{60min, "1h"}, Case{23h + 59min, "23h"},
                        Case{24h, "1d"}, Case{24h * 9 + 5h, "9d"}, Case{-5min, "Agora"}}) {
    EXPECT_EQ(DateTimeDisplayExtensions::timeAgo(now - c.ago, now), c.shown) << c.ago.count();
  }
}

// The control number is filled in for each order, so a label that needs it has one; tableOrder
// replaces it with its own.
OrderModel orderOf(const char* type) {
  OrderModel order;
  order.type = type;
  order.control = "42";
  return order;
}

TEST(OrderBadgeTextsTest, TypeLabelsCarryTheTableOrCommand) {
  OrderModel table = orderOf("table");
  EXPECT_EQ(orderTypeBadgeLabel(table), "Mesa") << "a table order without a table block";
  // The number comes from the table block, so the same order gains it in its label once the block
  // is there.
  table.table = OrderTable{"t1", 12, std::nullopt};
  EXPECT_EQ(orderTypeBadgeLabel(table), "Mesa 12");

  OrderModel command = orderOf("command");
  EXPECT_EQ(orderTypeBadgeLabel(command), "Comanda");
  command.command = OrderCommand{"   "};
  EXPECT_EQ(orderTypeBadgeLabel(command), "Comanda") << "a code of spaces only";
  // The code is trimmed before it is joined to the word, which is also why one made of spaces
  // counts as missing.
  command.command = OrderCommand{" A7 "};
  EXPECT_EQ(orderTypeBadgeLabel(command), "Comanda A7");

  EXPECT_EQ(orderTypeBadgeLabel(orderOf("delivery")), "Entrega");
  EXPECT_EQ(orderTypeBadgeLabel(orderOf("takeout")), "Para viagem");
  EXPECT_EQ(orderTypeBadgeLabel(orderOf("balcony")), "Retirada");
  EXPECT_EQ(orderTypeBadgeLabel(orderOf("drive-thru")), "Retirada") << "unknown reads as balcony";
}

TEST(OrderBadgeTextsTest, ChannelNamesAndColours) {
  EXPECT_EQ(salesChannelColor(std::string_view("pdv")), 0xFF3B82F6u);
  EXPECT_EQ(salesChannelColor(std::string_view("site")), 0xFF10B981u);
  EXPECT_EQ(salesChannelColor(std::string_view("ifood")), 0xFFEF4444u);
  EXPECT_EQ(salesChannelColor(std::string_view("querana_food")), 0xFFEF4444u);
  EXPECT_EQ(salesChannelColor(std::string_view("food99")), 0xFFFFD500u);
  // A channel without a colour of its own gives no value rather than a default, so the caller has
  // to handle that case.
  EXPECT_EQ(salesChannelColor(std::string_view("whatsapp")), std::nullopt);
  EXPECT_EQ(salesChannelName(SalesChannel::queranafood), "Querana Food");
  EXPECT_EQ(salesChannelName(SalesChannel::food99), "99Food");
}

// The table is number 7 in each of these orders; only the observation, the control number and the
// total differ, as the labels and sums are built from those.
std::shared_ptr<const OrderModel> tableOrder(std::optional<std::string> observation,
                                             std::string control, std::int64_t total) {
  auto order = std::make_shared<OrderModel>(orderOf("table"));
  order->table = OrderTable{"t1", 7, std::move(observation)};
  order->control = std::move(control);
  order->totalPriceCents = total;
  return order;
}

TEST(TableCardTextsTest, LabelsTotalsAndStatus) {
  // Padding goes up to two digits and never cuts a longer number.
  EXPECT_EQ(TableCardTexts::number(7), "07");
  EXPECT_EQ(TableCardTexts::number(123), "123");
  const std::vector<std::shared_ptr<const OrderModel>> orders{
      tableOrder("  João \t da  Silva ", "17", 1250), tableOrder("   ", "18", 99990),
      tableOrder(std::nullopt, "19", 5)};
  // An order is labelled with the first word of its observation, leading spaces skipped. An
  // observation that is blank or absent falls back to the control number after a "#".
  EXPECT_EQ(TableCardTexts::orderLabel(*orders[0]), "João");
  EXPECT_EQ(TableCardTexts::orderLabel(*orders[1]), "#18");
  EXPECT_EQ(TableCardTexts::ordersLabel(orders), "João · #18 · #19");
  // The sum is 1250 + 99990 + 5 = 101245 cents. The two escaped bytes are a non-breaking space in
  // UTF-8, and the literal is split after them because a hex escape would otherwise take the
  // following digit as part of itself.
  EXPECT_EQ(TableCardTexts::ordersTotal(orders),
            "R$\xC2\xA0"
            "1.012,45");
  EXPECT_EQ(TableCardTexts::ordersTotal({}),
            "R$\xC2\xA0"
            "0,00");
  EXPECT_EQ(TableCardTexts::status(true), "OCUPADA");
  EXPECT_EQ(TableCardTexts::status(false), "LIVRE");
}

TEST(CurrencyFieldRulesTest, DigitsFillFromTheRight) {
  // Typing one digit at a time, as the operator does.
  TextEditingValue value;
  std::vector<std::string> shown;
  // Each digit is appended to the text already formatted, and the rule reads all the digits again
  // as cents: "0,07" and a 1 give "0,071", that is 71 cents, shown as "0,71". Leading zeros drop
  // out this way, and the thousands point appears at "7.123,45".
  for (char digit : std::string("0071234567")) {
    const std::string typed = value.text + digit;
    // The caret is handed in at the start of the text, so finding it at the end below shows that
    // the rule places it itself.
    value = CurrencyFieldRules::apply(value, TextEditingValue::collapsed(typed, 0));
    shown.push_back(value.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"0,00", "0,00", "0,07", "0,71", "7,12", "71,23",
                                             "712,34", "7.123,45", "71.234,56", "712.345,67"}));
  EXPECT_EQ(value.selectionBase, static_cast<std::int64_t>(value.text.size()))
      << "the caret stays at the end";

  // Only the digits of a pasted text count, and its own comma is ignored: "R$ 12a3,4b5" leaves
  // 12345, shown as "123,45".
  const auto pasted = CurrencyFieldRules::apply({}, TextEditingValue::collapsed("R$ 12a3,4b5", 3));
  EXPECT_EQ(pasted.text, "123,45");
  EXPECT_EQ(CurrencyFieldRules::apply(value, TextEditingValue::collapsed("R$ ", 3)).text, "")
      << "no digit left empties the field";
  // The way back from shown text to cents; an emptied field counts as zero.
  EXPECT_EQ(CurrencyFieldRules::cents("12.345,67"), 1234567);
  EXPECT_EQ(CurrencyFieldRules::cents(""), 0);
}

TEST(HoldTagContentTest, PaymentHoldWinsOverTheSettingsHolds) {
  OrderModel order = orderOf("delivery");
  order.statusCurrent = "open";
  const UtcTime now = at("2026-03-05T12:00:00Z");
  // The settings are optional here, and without them no hold can be worked out.
  EXPECT_EQ(HoldTagContent::of(order, now, std::nullopt), std::nullopt)
      << "nothing while the settings load";
  EXPECT_FALSE(HoldTagContent::needsClock(order));

  // The hold needs automatic acceptance to be on and the order's payment id to be among those
  // listed. The payment's name is trimmed for the text.
  SettingsModel settings;
  settings.autoAcceptOrders = true;
  settings.autoAcceptHoldPaymentIds = {"cash"};
  OrderPayment cash;
  cash.paymentId = "cash";
  cash.paymentKind = "money";
  cash.paymentName = " Dinheiro ";
  order.payments = std::vector<OrderPayment>{cash};
  auto holds = HoldTagContent::of(order, now, settings);
  ASSERT_TRUE(holds.has_value());
  EXPECT_EQ(holds->text, "Confirmar: Dinheiro");
  EXPECT_EQ(holds->color, 0xFFFBBF24u);

  // The cash hold still applies when this pending online payment is added, so the next result
  // shows which of the two wins.
  OrderPayment pix;
  pix.paymentKind = "pix";
  pix.online = true;
  pix.status = "pending";
  pix.expiresAt = now + 4min + 30s;
  order.payments->push_back(pix);
  auto payment = HoldTagContent::of(order, now, settings);
  ASSERT_TRUE(payment.has_value());
  // Remaining time rounds up: 4 min 30 s are shown as 5 min.
  EXPECT_EQ(payment->text, "Aguardando pagamento · vence em 5 min") << "holds are not shown";
  EXPECT_EQ(payment->color, 0xFF60A5FAu);
  // With an expiry the text changes as time passes though the order doesn't, so it has to be
  // worked out again by the clock.
  EXPECT_TRUE(HoldTagContent::needsClock(order));
  // Now 29 seconds are left, and the text says the payment is about to expire instead of giving
  // minutes.
  EXPECT_EQ(HoldTagContent::of(order, now + 4min + 1s, settings)->text,
            "Aguardando pagamento · vencendo");
}

}  // namespace
}  // namespace display_texts_test
}  // namespace pdv
