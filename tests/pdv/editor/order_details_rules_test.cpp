// A saved order's details bar, status history and marketplace sections,
// without a screen: the texts, which controls show, the 99Food code check's
// rules and the banner's messages and timers.
#include "pdv/editor/order_details_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "core/models/json/utc_date_time_converter.h"
#include "pdv/editor/marketplace_sections.h"

namespace pdv {
namespace order_details_rules_test {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// Every instant in these tests is written in UTC, so an expected local text differs from it by the
// offset of the zone handed to the rule.
UtcTime at(const char* text) {
  return UtcDateTimeConverter::fromJson(text);
}

// Passing the zone explicitly keeps the expected texts independent of the zone of the machine
// running the tests. The pointer belongs to the tz library, and locate_zone throws if its database
// lacks the name.
const date::time_zone* saoPaulo() {
  return date::locate_zone("America/Sao_Paulo");
}

// The code stays empty unless given, so only entries that pass one can match a rule that looks for
// a code.
StatusHistory entry(std::string status, UtcTime when, std::optional<std::string> code = {}) {
  StatusHistory h;
  h.status = std::move(status);
  h.createdAt = when;
  h.code = std::move(code);
  return h;
}

TEST(OrderDetailsBarRulesTest, ElapsedTextsCountWholeMinutesAndNeverGoNegative) {
  const UtcTime created = at("2026-03-10T12:00:00Z");
  // The offsets sit on the edges of each text. 59 s is still "agora", 59 min 59 s is cut to 59 min
  // rather than rounded to an hour, exactly 60 min drops the minutes part, and 26 h is not turned
  // into days.
  const struct {
    std::chrono::seconds after;
    const char* text;
  } cases[] = {
      {seconds(0), "agora"},
      {seconds(59), "agora"},
      {minutes(45), "45 min"},
      {minutes(59) + seconds(59), "59 min"},
      {minutes(60), "1h"},
      {minutes(61), "1h 1min"},
      {hours(26) + minutes(5), "26h 5min"},
      {-minutes(10), "agora"},
  };
  for (const auto& c : cases) {
    const seconds elapsed = orderDetailsElapsed(created, created + c.after);
    // The last row puts the clock ten minutes before the creation. The raw difference is -600 s,
    // which has to come back as zero and so read "agora".
    EXPECT_GE(elapsed.count(), 0);
    EXPECT_EQ(orderDetailsElapsedText(elapsed), c.text) << c.after.count();
  }
}

TEST(OrderDetailsBarRulesTest, CreationTextFollowsLocalCalendarDays) {
  // 12:05 UTC is 09:05 in São Paulo.
  const UtcTime now = at("2026-03-10T20:00:00Z");
  // Here now is 17:00 on 10 March local time. The next three instants are all 09:05 local, today,
  // yesterday and two days ago, and the third is the first to need its date.
  EXPECT_EQ(orderCreatedAtText(at("2026-03-10T12:05:00Z"), now, saoPaulo()), "Hoje 09:05");
  EXPECT_EQ(orderCreatedAtText(at("2026-03-09T12:05:00Z"), now, saoPaulo()), "Ontem 09:05");
  EXPECT_EQ(orderCreatedAtText(at("2026-03-08T12:05:00Z"), now, saoPaulo()), "08/03 09:05");
  // 02:30 UTC today is still yesterday evening on the store's calendar.
  EXPECT_EQ(orderCreatedAtText(at("2026-03-10T02:30:00Z"), now, saoPaulo()), "Ontem 23:30");
}

TEST(OrderDetailsBarRulesTest, FiscalControlByStatusNoteAndRefusal) {
  // The first two rows differ only in status, which decides when there is neither a note nor a
  // refusal. A note enables the control even on a pending order, and a refusal does so on a
  // canceled one.
  const struct {
    OrderStatusValue status;
    bool note;
    bool refused;
    FiscalControl control;
  } cases[] = {
      {OrderStatusValue::pending,
       false,
       false,
       {false, "Emitir NFC-e", "Disponível após finalizar", FiscalControlLook::disabled}},
      {OrderStatusValue::finished,
       false,
       false,
       {true, "Emitir NFC-e", "Emitir NFC-e", FiscalControlLook::enabled}},
      {OrderStatusValue::pending,
       true,
       false,
       {true, "Ver NFC-e", "Ver NFC-e", FiscalControlLook::enabled}},
      {OrderStatusValue::canceled,
       false,
       true,
       {true, "NFC-e rejeitada", "A SEFAZ recusou a nota deste pedido — abra para ver o motivo",
        FiscalControlLook::refused}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fiscalControlFor(c.status, c.note, c.refused), c.control) << c.control.label;
  }
}

TEST(OrderDetailsBarRulesTest, CancelTypeControlByStatus) {
  using K = CancelControlKind;
  // New items on an order and a whole new order get different kinds, because the first rejects
  // only the items and the second the entire order.
  EXPECT_EQ(cancelControlFor(OrderStatusValue::newItems),
            (CancelControl{K::rejectItems, "Rejeitar", "Rejeitar Itens"}));
  EXPECT_EQ(cancelControlFor(OrderStatusValue::open),
            (CancelControl{K::refuse, "Recusar", "Recusar Pedido"}));
  // An order already in canceling still gets the ordinary cancel control; it is not treated as an
  // ended order.
  for (OrderStatusValue status : {OrderStatusValue::finished, OrderStatusValue::pending,
                                  OrderStatusValue::delivery, OrderStatusValue::canceling}) {
    EXPECT_EQ(cancelControlFor(status), (CancelControl{K::cancel, "Cancelar", "Cancelar Pedido"}))
        << status.wire();
  }
  // For these statuses the result is an empty optional, which a caller must test before reading a
  // label from it.
  for (OrderStatusValue status :
       {OrderStatusValue::canceled, OrderStatusValue::refused, OrderStatusValue::refunded}) {
    EXPECT_FALSE(cancelControlFor(status)) << status.wire();
  }
}

TEST(StatusHistoryRulesTest, LabelsAndNewestFirst) {
  EXPECT_EQ(historyStatusLabel("pending"), "Pendente");
  EXPECT_EQ(historyStatusLabel("processing"), "Preparando");
  EXPECT_EQ(historyStatusLabel("open"), "Novo");
  EXPECT_EQ(historyStatusLabel("new_items"), "Novos Itens");
  EXPECT_EQ(historyStatusLabel("delivery"), "Em entrega");
  // An unknown status gets the same label as pending, so the label alone cannot tell the two
  // apart.
  EXPECT_EQ(historyStatusLabel("something-else"), "Pendente");

  OrderModel order;
  EXPECT_TRUE(historyNewestFirst(order).empty());
  // The stored order is deliberately mixed: 12:00, 13:00, 12:10. Neither keeping it nor simply
  // reversing it gives the expected 13:00, 12:10, 12:00, so only a sort by createdAt passes.
  order.statusHistory = std::vector<StatusHistory>{entry("open", at("2026-03-10T12:00:00Z")),
                                                   entry("finished", at("2026-03-10T13:00:00Z")),
                                                   entry("pending", at("2026-03-10T12:10:00Z"))};
  const std::vector<StatusHistory> sorted = historyNewestFirst(order);
  // The size is asserted, not just expected, because the lines below index the vector.
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].status, "finished");
  EXPECT_EQ(sorted[1].status, "pending");
  EXPECT_EQ(sorted[2].status, "open");
}

// --- iFood --------------------------------------------------------------------------

OrderModel ifoodOrder() {
  OrderModel order;
  order.id = "ord-1";
  order.saleschannel = "ifood";
  order.statusCurrent = "open";
  // The block is present but holds nothing, so tests can set its parts through order.ifood-> and
  // also see how the rules treat an empty block.
  order.ifood = OrderIfood{};
  return order;
}

TEST(IfoodSectionRulesTest, CourierFeeIsTheRoundedShareOfTheFreight) {
  OrderModel order = ifoodOrder();
  EXPECT_EQ(ifoodCourierFeeCents(order), 0) << "no courier";
  OrderCourier courier;
  courier.name = "Rafa";
  // The share is in hundredths of a percent, so 1500 is 15%.
  courier.payoutPercentBps = 1500;
  order.courier = courier;
  EXPECT_EQ(ifoodCourierFeeCents(order), 0) << "no freight";
  OrderFreight freight;
  freight.priceCents = 799;
  order.freight = freight;
  // 799 * 1500 / 10000 is 119.85 cents. Integer division alone would cut it to 119.
  EXPECT_EQ(ifoodCourierFeeCents(order), 120) << "119.85 rounds half away from zero";
  // The courier and the freight are both still there; a missing percentage is enough to bring the
  // fee back to zero.
  order.courier->payoutPercentBps.reset();
  EXPECT_EQ(ifoodCourierFeeCents(order), 0);
}

TEST(IfoodSectionRulesTest, ScheduleFallsBackFieldByFieldAndReadsInPortuguese) {
  OrderModel order = ifoodOrder();
  EXPECT_FALSE(showsIfoodSchedulingSection(order));
  OrderSchedule schedule;
  schedule.deliveryStartAt = at("2025-12-05T22:00:00Z");
  schedule.deliveryEndAt = at("2025-12-05T22:30:00Z");
  schedule.preparationStartAt = at("2025-12-05T21:20:00Z");
  order.ifood->schedule = schedule;
  OrderScheduling own;  // only its release is known
  // The two sources overlap in part: the order's own scheduling has just the release, while the
  // iFood schedule has the window and a preparation start.
  own.releaseAt = at("2025-12-05T21:40:00Z");
  order.scheduling = own;
  const IfoodScheduleTimes times = ifoodScheduleTimes(order);
  // Start and end come from the iFood schedule because the order's own block leaves them empty,
  // while the release comes from that own block. An own block with gaps must not hide the times
  // known elsewhere.
  EXPECT_EQ(times.start, schedule.deliveryStartAt);
  EXPECT_EQ(times.end, schedule.deliveryEndAt);
  EXPECT_EQ(times.release, own.releaseAt);
  // 22:00 UTC on 5 December is 19:00 in São Paulo. The date is written once, from the start, even
  // when the window ends on the next day as in the case below.
  EXPECT_EQ(ifoodDeliveryWindowText(*times.start, *times.end, saoPaulo()),
            "sex, 05 de dez (19:00 - 19:30)");
  EXPECT_EQ(
      ifoodDeliveryWindowText(at("2026-02-01T02:05:00Z"), at("2026-02-01T03:00:00Z"), saoPaulo()),
      "sáb, 31 de jan (23:05 - 00:00)")
      << "the start's local date, not its UTC date";
  // The notice takes the release, 21:40 UTC or 18:40 local, and not the iFood preparation start of
  // 21:20 UTC, which would read 18:20.
  EXPECT_EQ(ifoodPreparationNotice(order, saoPaulo()),
            "A preparação deste pedido deve começar dia 05/12 às 18:40");
  // The schedule is unchanged here; leaving the open status is enough to drop the notice.
  order.statusCurrent = "pending";
  EXPECT_FALSE(ifoodPreparationNotice(order, saoPaulo()));
}

TEST(IfoodSectionRulesTest, DisputeLookByStatus) {
  OrderModel order = ifoodOrder();
  // An iFood block without a handshake has no dispute, so there is no banner at all, which differs
  // from a handshake without a status.
  EXPECT_FALSE(disputeBannerLook(order));
  // A missing status and an empty one both count as still unanswered, the two rows where the flag
  // is true. Matching is case-sensitive: "accepted" gets the general answered text, as does a
  // value without a text of its own, such as "EXPIRED".
  const struct {
    std::optional<std::string> status;
    DisputeBannerLook look;
  } cases[] = {
      {std::nullopt, {true, "Cancelamento solicitado pelo cliente"}},
      {"", {true, "Cancelamento solicitado pelo cliente"}},
      {"ACCEPTED", {false, "Disputa aceita"}},
      {"REJECTED", {false, "Disputa rejeitada"}},
      {"ALTERNATIVE_REPLIED", {false, "Alternativa enviada"}},
      {"accepted", {false, "Disputa respondida"}},
      {"EXPIRED", {false, "Disputa respondida"}},
  };
  for (const auto& c : cases) {
    // Each row replaces the whole handshake, so nothing from the row before can affect the result.
    OrderHandshake dispute;
    dispute.status = c.status;
    order.ifood->handshake = dispute;
    EXPECT_EQ(disputeBannerLook(order), c.look) << c.status.value_or("(none)");
  }
}

TEST(IfoodSectionRulesTest, MarketplaceColumnOnlyForSavedOrdersWithMarketplaceData) {
  OrderModel order = ifoodOrder();
  EXPECT_FALSE(showsMarketplaceSections(order)) << "nothing to show";
  // The delivery block has no content; its presence alone makes the column show.
  order.ifood->delivery = OrderDelivery{};
  EXPECT_TRUE(showsMarketplaceSections(order));
  order.id.clear();
  EXPECT_FALSE(showsMarketplaceSections(order)) << "a new order never shows it";
  // This order has no 99Food block, yet the column shows. An iFood order in the same state, with
  // nothing inside its block, did not show it above.
  OrderModel food99;
  food99.id = "ord-2";
  food99.saleschannel = "food99";
  EXPECT_TRUE(showsMarketplaceSections(food99)) << "the channel alone is enough";
}

// --- 99Food -------------------------------------------------------------------------

OrderModel food99Order(std::int64_t deliveryType, std::string status) {
  OrderModel order;
  order.id = "ord-99";
  order.saleschannel = "food99";
  order.statusCurrent = std::move(status);
  // Only the order number and the delivery type are filled in; a test sets the other fields it
  // needs itself.
  OrderFood99 block;
  block.food99OrderId = "5764607523034934";
  block.deliveryType = deliveryType;
  order.food99 = block;
  return order;
}

TEST(Food99SectionRulesTest, RowsInOrderWithWhatEachCopies) {
  OrderModel order = food99Order(1, "pending");
  order.food99->orderIndex = 12;
  order.food99->locator = "8841";
  order.food99->virtualPhone = "0800 555 0101";
  order.food99->handoverCode = "7412";
  // An empty code counts as no code: the expected list has no row for it.
  order.food99->takeawayCode = "";
  order.food99->changeForCents = 5000;
  order.food99->expectedCookEta = at("2026-03-10T15:07:00Z");
  order.food99->expectedArrivedEta = at("2026-03-10T15:32:00Z");
  const std::vector<Food99Row> rows = food99SectionRows(order, saoPaulo());
  // The fields are kind, text, copied value, toast and a final flag. Rows that copy nothing leave
  // the last three at their defaults. The phone row shows the locator as an extension but copies
  // the number alone, and the amount needs the no-break space to match. The times are local: 15:07
  // UTC reads 12:07.
  const std::vector<Food99Row> expected{
      {Food99RowKind::title, "Pedido 99 #12"},
      {Food99RowKind::copy, "Nº 99: 5764607523034934", "5764607523034934", "Número copiado"},
      {Food99RowKind::text, "Entrega pela 99"},
      {Food99RowKind::copy, "Localizador: 8841", "8841", "Localizador copiado"},
      {Food99RowKind::copy, "Telefone do cliente: 0800 555 0101 ramal 8841", "0800 555 0101",
       "Telefone copiado"},
      {Food99RowKind::copy, "Código para o entregador da 99: 7412", "7412", "Código copiado", true},
      {Food99RowKind::text, "Troco para R$\u00A050,00"},
      {Food99RowKind::muted, "Preparo até 12:07"},
      {Food99RowKind::muted, "Chegada prevista 12:32"},
  };
  EXPECT_EQ(rows, expected);

  // The courier's code is only for the marketplace's courier.
  order.food99->deliveryType = 2;
  // The handover code is still set to 7412, so its row can vanish only because the delivery type
  // changed.
  for (const Food99Row& row : food99SectionRows(order, saoPaulo())) {
    EXPECT_EQ(row.text.find("entregador"), std::string::npos);
  }
  // An order without a 99Food block gives an empty list, so callers need no check of their own
  // before asking for rows.
  EXPECT_TRUE(food99SectionRows(OrderModel{}, saoPaulo()).empty());
}

// The customer's phone as bare digits reads in the phone format; the copy
// keeps what the marketplace sent, ready to dial.
TEST(Food99SectionRulesTest, VirtualPhoneOfDigitsReadsInThePhoneFormat) {
  OrderModel order = food99Order(1, "pending");
  order.food99->locator = "8841";
  // The second row loses its country code and is formatted as a ten-digit number. The third also
  // has eleven digits once its spaces are gone, but must stay as it came rather than turn into
  // (08) 00555-0101.
  const struct {
    const char* stored;
    const char* shown;
  } cases[] = {
      {"11940001234", "Telefone do cliente: (11) 94000-1234 ramal 8841"},
      {"+55 1140001234", "Telefone do cliente: (11) 4000-1234 ramal 8841"},
      {"0800 555 0101", "Telefone do cliente: 0800 555 0101 ramal 8841"},
  };
  for (const auto& c : cases) {
    order.food99->virtualPhone = c.stored;
    const std::vector<Food99Row> rows = food99SectionRows(order, saoPaulo());
    // The row is found by its toast, because its text is what varies and its position depends on
    // which other fields are filled.
    const auto phone = std::find_if(rows.begin(), rows.end(), [](const Food99Row& row) {
      return row.toast == "Telefone copiado";
    });
    // This must stop the test on failure, since the next lines dereference the iterator.
    ASSERT_NE(phone, rows.end()) << c.stored;
    EXPECT_EQ(phone->text, c.shown);
    EXPECT_EQ(phone->copyValue, c.stored);
  }
}

TEST(Food99SectionRulesTest, CodeCheckOnlyForOwnDeliveryNotYetCompleted) {
  // The check is offered when the type is 2, the status is delivery or finished, and the order is
  // not completed. Each row that refuses it breaks at least one of these conditions.
  const struct {
    std::int64_t type;
    const char* status;
    bool completed;
    bool canVerify;
    bool awaiting;
  } cases[] = {
      {2, "delivery", false, true, false},  {2, "finished", false, true, true},
      {2, "finished", true, false, true},   {2, "ready", false, false, false},
      {1, "delivery", false, false, false}, {0, "finished", false, false, true},
  };
  for (const auto& c : cases) {
    OrderModel order = food99Order(c.type, c.status);
    // Completion is read from a history entry carrying the code, not from the status: the second
    // row is finished and still not completed.
    if (c.completed) {
      order.statusHistory = std::vector<StatusHistory>{
          entry("finished", at("2026-03-10T12:00:00Z"), std::string(kFood99CompletedCode))};
    }
    EXPECT_EQ(food99CanVerifyCode(order), c.canVerify) << c.type << " " << c.status;
    EXPECT_EQ(food99AwaitingCustomerCode(order), c.awaiting) << c.type << " " << c.status;
    EXPECT_EQ(food99Completed(order), c.completed);
  }
  // Non-digits are dropped first and the rest is then cut to four, so separators do not use up
  // places.
  EXPECT_EQ(food99CodeInput("12a3-4"), "1234");
  EXPECT_EQ(food99CodeInput("987654"), "9876");
  EXPECT_EQ(food99CodeInput("１２"), "") << "only ASCII digits";
}

TEST(Food99SectionRulesTest, CodeErrorsByFailureCode) {
  EXPECT_EQ(food99CodeError("food99_errno_12040"), "Código incorreto. Confira com o cliente.");
  EXPECT_EQ(food99CodeError("food99_already_completed"), "Este pedido já foi concluído na 99.");
  // An errno without a message of its own still says that 99 refused the code, unlike the failures
  // below, where no such answer is known. The upper-case variant shows that the prefix is matched
  // case-sensitively.
  EXPECT_EQ(food99CodeError("food99_errno_10002"), "A 99 recusou o código. Tente de novo.");
  for (const char* code : {"not_connected", "timeout", "", "FOOD99_ERRNO_1"}) {
    EXPECT_EQ(food99CodeError(code), "Não foi possível validar o código. Tente de novo.") << code;
  }
}

TEST(Food99BannerRulesTest, CancellationStatusMessages) {
  // 940 and 947 sit just outside the delivery-problem group and 941 and 946 just inside it, which
  // pins both of its ends. A status of 0 falls back to the general text.
  const struct {
    std::int64_t status;
    const char* text;
  } cases[] = {
      {901, "Cancelado pelo cliente"},
      {902, "Cancelado pela 99: cliente não pagou/não retirou"},
      {903, "Cancelado pela 99: cliente não pagou/não retirou"},
      {921, "Cancelado pela loja"},
      {922, "Cancelado pela 99: a loja não aceitou em 5 minutos"},
      {923, "Cancelado: loja offline"},
      {940, "Cancelado pela 99"},
      {941, "Cancelado pela 99: problema na entrega"},
      {946, "Cancelado pela 99: problema na entrega"},
      {947, "Cancelado pela 99"},
      {961, "Cancelado pelo suporte da 99"},
      {971, "Cancelado pelo antifraude da 99"},
      {981, "Cancelado pelo sistema da 99"},
      {0, "Cancelado pela 99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(food99CancelStatusMessage(c.status), c.text) << c.status;
  }
}

TEST(Food99BannerRulesTest, MessagesInOrderAndTheFiveMinuteWaitIsStrict) {
  const UtcTime canceledAt = at("2026-03-10T12:00:00Z");
  OrderModel order = food99Order(1, "canceling");
  order.food99->cancelStatus = 921;
  order.food99->confirmFailedAt = canceledAt;  // ignored: the order is not open
  // The entries are out of time order, and an earlier canceling entry comes first. Measuring from
  // that one would give 20 min + 300 s = 1500 s and show the stuck message too early.
  order.statusHistory = std::vector<StatusHistory>{
      entry("canceling", canceledAt - minutes(20)), entry("pending", canceledAt - minutes(30)),
      entry("canceling", canceledAt),
      entry("pending", canceledAt - minutes(10), std::string(kFood99PartialCancelCode))};
  EXPECT_EQ(food99BannerMessages(order, canceledAt + seconds(300)),
            (std::vector<std::string>{"Cancelado pela loja",
                                      "A 99 cancelou parte deste pedido: confira no app da 99"}))
      << "the latest cancelling entry counts; exactly 300 s is not yet stuck";
  // One second more crosses the limit, and the new message goes last, after those already shown.
  EXPECT_EQ(food99BannerMessages(order, canceledAt + seconds(301)).back(),
            "A 99 ainda não confirmou o cancelamento. Se não mudar, cancele no app da 99.");
  // A canceling order has to refresh even before any wait has built up, because its next message
  // appears through the passing of time alone.
  EXPECT_TRUE(food99BannerRefreshes(order, canceledAt));

  OrderModel open = food99Order(1, "open");
  open.food99->confirmFailedAt = canceledAt;
  EXPECT_EQ(
      food99BannerMessages(open, canceledAt),
      (std::vector<std::string>{"A 99 não aceitou a confirmação: aceite de novo ou cancele"}));
  // The failed confirmation does not depend on the clock, so redrawing on a timer would change
  // nothing.
  EXPECT_FALSE(food99BannerRefreshes(open, canceledAt));
  // Without a history there is no moment to measure from, so the stuck message stays away even
  // after an hour.
  OrderModel noHistory = food99Order(1, "canceling");
  EXPECT_TRUE(food99BannerMessages(noHistory, canceledAt + hours(1)).empty());
}

TEST(Food99BannerRulesTest, ExpiryWaitIsTheTimeLeftPlusMarginAndIsClamped) {
  const UtcTime now = at("2026-03-10T12:00:00Z");
  OrderModel order = food99Order(1, "open");
  EXPECT_FALSE(food99ExpiryWait(order, now));
  OrderFood99CancelApply request;
  request.applyId = "apply-1";
  request.expiresAt = now + seconds(10);
  order.food99->cancelApply = request;
  EXPECT_TRUE(food99CancelApplyOpenAt(order, now));
  // 10 s left plus a margin of 50 ms. The margin makes the timer fire after the deadline, when the
  // request already reads as closed.
  EXPECT_EQ(food99ExpiryWait(order, now), milliseconds(10050));
  EXPECT_TRUE(food99BannerRefreshes(order, now));
  // At the deadline itself the request is closed, yet the wait is still the bare margin, so one
  // last refresh can remove it from the banner.
  EXPECT_EQ(food99ExpiryWait(order, now + seconds(10)), milliseconds(50));
  EXPECT_FALSE(food99CancelApplyOpenAt(order, now + seconds(10)));
  EXPECT_FALSE(food99ExpiryWait(order, now + seconds(11))) << "past the deadline";
  // The wait is capped at 24 hours, 86,400,000 ms. GLib takes timeouts as an unsigned 32-bit count
  // of milliseconds, which ends near 49.7 days, far short of the time to 2199.
  order.food99->cancelApply->expiresAt = at("2199-01-01T00:00:00Z");
  EXPECT_EQ(food99ExpiryWait(order, now), milliseconds(hours(24)))
      << "a far deadline never becomes a timeout GLib cannot hold";
}

}  // namespace
}  // namespace order_details_rules_test
}  // namespace pdv
