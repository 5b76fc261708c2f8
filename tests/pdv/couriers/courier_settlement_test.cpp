// The settlement of a courier shift: its texts, the rules of its form, and
// confirming and reopening against the stand-in courier service with the
// real cash register paying the courier from the drawer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "base/async/signal.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/cashier_movement_repository.h"
#include "core/sync/queue/file_sync_queue_service.h"
#include "core/sync/server_clock.h"
#include "core/utils/currency_utils.h"
#include "pdv/cashier/cashier_bindings.h"
#include "pdv/cashier/cashier_notifier.h"
#include "pdv/couriers/courier_app_exception.h"
#include "pdv/couriers/courier_events.h"
#include "pdv/couriers/courier_settlement.h"
#include "pdv/session/session_providers.h"
#include "pdv/workflow/ports/toast_port.h"
#include "tests/core/app_data_home.h"
#include "tests/pdv/couriers/courier_service_harness.h"

namespace pdv {
namespace courier_settlement_test {
namespace {

using namespace std::chrono_literals;
using boost::json::array;
using boost::json::object;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The UTF-8 bytes of U+2212, the typographic minus. An expectation written with an ASCII hyphen
// would not match the texts.
constexpr const char* kMinus = "\xE2\x88\x92";

// Expected texts go through the same formatter as the code under test, so these tests fix the
// wording and the signs but not the currency format.
std::string money(std::int64_t cents) { return CurrencyUtils::format(cents); }

// The toasts as shown: "error: …" or "warning: …".
class SettlementToasts final : public ToastPort {
 public:
  // All severities go into one list with a prefix, so an empty list proves that no toast of any
  // kind appeared and the order between severities is kept.
  void success(const std::string& message) override { shown.push_back("success: " + message); }
  void warning(const std::string& message) override { shown.push_back("warning: " + message); }
  void error(const std::string& message) override { shown.push_back("error: " + message); }
  std::vector<std::string> shown;
};

TEST(CourierSettlementTextsTest, SignedAmountsBreakdownAndErrors) {
  // Zero carries no sign. A negative amount is formatted from its absolute value behind the
  // typographic minus, so -150 reads as the minus followed by money(150).
  EXPECT_EQ(settlementSigned(0), money(0));
  EXPECT_EQ(settlementSigned(-150), std::string(kMinus) + money(150));
  EXPECT_EQ(settlementSigned(101), "+" + money(101));

  // Sets only what the suffix in brackets depends on; the other fields of the rule keep their
  // defaults.
  const auto rule = [](const char* mode, std::optional<std::int64_t> perKm,
                       std::optional<std::int64_t> feeShare) {
    SettlementPayRule r;
    r.mode = mode;
    r.perKmCents = perKm;
    r.feeShareBps = feeShare;
    return r;
  };
  const SettlementPayRule perDelivery = rule("per_delivery", std::nullopt, std::nullopt);
  // Basis points: 1250 is 12.5 %, which the line must show with a decimal comma as "12,5% da
  // taxa".
  const SettlementPayRule feeShare = rule("fee_share", std::nullopt, 1250);
  const SettlementPayRule perKm = rule("per_km", 150, std::nullopt);
  const SettlementPayRule none = rule("none", std::nullopt, std::nullopt);
  const std::vector<DeliveryPay> three{{700, "a"}, {700, "b"}, {700, "c"}};
  const std::vector<DeliveryPay> mixed{{700, "a"}, {900, "b"}};
  // The separator between parts, a middle dot in UTF-8 with a blank on either side. The
  // multiplication sign below is spaced the same way.
  const std::string dot = " \xC2\xB7 ";
  const std::string times = " \xC3\x97 ";
  // The numeric fields stand in the order of the function's parameters. They are all plain cents,
  // so swapping two would still compile.
  struct Case {
    const char* why;
    std::int64_t adjustments, daily, deliveries;
    std::vector<DeliveryPay> list;
    std::int64_t rain;
    std::optional<SettlementPayRule> rule;
    std::string expected;
  };
  // Equal pay is shown as a count, whatever the rule: 3 × 700 = 2100, and a single delivery under
  // a fee share reads "1 ×". When pay differs (700 + 900 = 1600) the suffix comes from the rule
  // instead. A missing rule replaces the deliveries part but keeps the daily pay, while mode
  // "none" drops deliveries even when 900 cents are passed.
  const Case cases[] = {
      {"equal pay per delivery", 0, 0, 2100, three, 0, perDelivery,
       "Entregas " + money(2100) + " (3" + times + money(700) + ")"},
      {"one delivery", 0, 0, 700, {{700, "a"}}, 0, feeShare,
       "Entregas " + money(700) + " (1" + times + money(700) + ")"},
      {"differing pay under a fee share", 0, 0, 1600, mixed, 0, feeShare,
       "Entregas " + money(1600) + " (12,5% da taxa)"},
      {"per km", 0, 0, 1600, mixed, 0, perKm, "Entregas " + money(1600) + " (" + money(150) + "/km)"},
      {"no list, no suffix", 0, 0, 0, {}, 0, perDelivery, "Entregas " + money(0)},
      {"every part", -2500, 2000, 2100, three, 300, perDelivery,
       "Entregas " + money(2100) + " (3" + times + money(700) + ")" + dot + "Diária " +
           money(2000) + dot + "Chuva " + money(300) + dot + "Ajustes " + kMinus + money(2500)},
      {"no rule", 0, 2000, 0, {}, 0, std::nullopt,
       "Pagamento por entrega não definido" + dot + "Diária " + money(2000)},
      {"rule none and nothing else", 0, 0, 900, three, 0, none, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settlementBreakdownLine(c.adjustments, c.daily, c.deliveries, c.list, c.rain, c.rule),
              c.expected)
        << c.why;
  }

  // The text is chosen by the error code, and the server's own message is left out: neither "x"
  // nor "Falhou" may appear. An unknown code falls back to the general sentence, and being offline
  // adds its reason after a colon.
  EXPECT_EQ(settlementConfirmError(CourierAppException(409, "shift_open", "x")),
            "Encerre o turno para acertar");
  EXPECT_EQ(settlementConfirmError(CourierAppException(409, "settlement_confirmed", "x")),
            "Este acerto já foi confirmado");
  EXPECT_EQ(settlementConfirmError(CourierAppException(422, "comment_required", "x")),
            "Explique a diferença do dinheiro");
  EXPECT_EQ(settlementConfirmError(CourierAppException(422, "invalid_adjustment", "x")),
            "Confira os valores e motivos dos ajustes");
  EXPECT_EQ(settlementConfirmError(CourierAppException(500, "boom", "Falhou")),
            "Não foi possível confirmar o acerto");
  EXPECT_EQ(settlementConfirmError(CourierAppException::offline()),
            "Não foi possível confirmar o acerto: Sem conexão");

  // The key joins the id and the decision time cut to milliseconds, so .123456 becomes .123. Since
  // the time is part of it, the same settlement decided again at another millisecond has another
  // key. With nullptr as second argument the time is shown as it stands in UTC.
  CourierSettlement settlement;
  settlement.id = "st-1";
  settlement.decidedAt = UtcDateTimeConverter::fromJson("2024-05-01T21:07:00.123456Z");
  EXPECT_EQ(settlementDrawerKey(settlement), "st-1@2024-05-01T21:07:00.123Z");
  EXPECT_EQ(settlementTime(settlement.decidedAt, nullptr), "21:07");
}

TEST(CourierSettlementTextsTest, FieldReadersAndRows) {
  // Only the digits count and they are read as cents, so "1.234,56" becomes 123456. Text without
  // digits, or with more digits than 64 bits can hold, gives 0 and not an error.
  EXPECT_EQ(settlementDigitsCents("1.234,56"), 123456);
  EXPECT_EQ(settlementDigitsCents(""), 0);
  EXPECT_EQ(settlementDigitsCents("R$ abc"), 0);
  EXPECT_EQ(settlementDigitsCents("99999999999999999999999"), 0) << "too long reads as nothing";

  // Unlike the cents reader, this one tells "no valid distance" (nullopt) from a number. Outer
  // blanks are ignored, and fractions of a metre are rounded: 0,0005 km is half a metre and
  // becomes 1.
  const std::pair<const char*, std::optional<std::int64_t>> km[] = {
      {"1,5", 1500}, {" 2,5 ", 2500}, {"0,0005", 1}, {"3", 3000},   {"", std::nullopt},
      {"1,2,3", std::nullopt},       {"-1", std::nullopt},         {"abc", std::nullopt},
      {",", std::nullopt},
  };
  for (const auto& [text, meters] : km) {
    EXPECT_EQ(settlementKmToMeters(text), meters) << text;
  }
  // The way back drops trailing zeros but keeps the leading ones of the fraction: 1500 gives "1,5"
  // and 50 gives "0,05".
  EXPECT_EQ(settlementMetersToKm(2000), "2");
  EXPECT_EQ(settlementMetersToKm(1500), "1,5");
  EXPECT_EQ(settlementMetersToKm(1234), "1,234");
  EXPECT_EQ(settlementMetersToKm(50), "0,05");

  // The text field holds the amount without a sign; the sign lives in the row's negative flag.
  // That is why 2000 shows as "20,00" while cents() returns -2000.
  const SettlementAdjustmentRow advance =
      SettlementAdjustmentRow::make(SettlementAdjustmentKind::advance, 2000);
  EXPECT_TRUE(advance.negative);
  EXPECT_EQ(advance.valueText, "20,00");
  EXPECT_EQ(advance.cents(), -2000) << "an advance is negative whatever was stored";
  // A bonus normally adds, but one loaded with a negative amount must keep its sign, or opening
  // and saving a settlement would change its total.
  const SettlementAdjustmentRow loadedNegative =
      SettlementAdjustmentRow::make(SettlementAdjustmentKind::bonus, -300, std::nullopt, " x ");
  EXPECT_EQ(loadedNegative.cents(), -300);
  EXPECT_EQ(loadedNegative.trimmedNote(), "x");
  // An amount of 0 leaves the field empty, and so the row asks for a value, even though its
  // distance of 2500 m is filled in as "2,5".
  const SettlementAdjustmentRow trip =
      SettlementAdjustmentRow::make(SettlementAdjustmentKind::extraTrip, 0, 2500);
  EXPECT_EQ(trip.valueText, "");
  EXPECT_EQ(trip.kmText, "2,5");
  EXPECT_EQ(trip.error(), "Informe o valor");
  // This kind needs a reason as well as a value, and a note made of blanks counts as none.
  SettlementAdjustmentRow other = SettlementAdjustmentRow::make(SettlementAdjustmentKind::other);
  other.valueText = "5,00";
  other.noteText = "   ";
  EXPECT_EQ(other.error(), "Informe o motivo");
  other.noteText = "lanche";
  EXPECT_EQ(other.error(), std::nullopt);
}

// A settlement preview as the service sends it.
object settlementPreviewJson(const std::string& shiftId, std::int64_t cashCents,
                             std::optional<object> settlement = std::nullopt,
                             bool confirmed = false, bool shiftOpen = false) {
  // The amounts belong together: 3 × 700 = 2100 for deliveries plus 2000 daily gives 4100. The
  // rain bonus of 500 is part of the rule but not of that total. The confirmed flag sets the
  // status alone, so a confirmed preview must be given its settlement too; without one the field
  // is an explicit null.
  return object{
      {"status", confirmed ? "confirmed" : "open"},
      {"shift_id", shiftId},
      {"shift_open", shiftOpen},
      {"summary", object{{"shift", object{{"id", shiftId},
                                          {"store_id", "store-1"},
                                          {"started_at", "2026-03-02T08:00:00Z"},
                                          {"ended_at", "2026-03-02T16:00:00Z"}}},
                         {"cash_cents", cashCents},
                         {"card_machine_cents", 4590}}},
      {"rule", object{{"mode", "per_delivery"}, {"rain_bonus_cents", 500}}},
      {"breakdown", object{{"deliveries_pay_cents", 2100},
                           {"daily_cents", 2000},
                           {"total_pay_cents", 4100},
                           {"per_delivery", array{object{{"order_id", "a"}, {"cents", 700}},
                                                  object{{"order_id", "b"}, {"cents", 700}},
                                                  object{{"order_id", "c"}, {"cents", 700}}}}}},
      {"settlement", settlement ? boost::json::value(*settlement) : boost::json::value(nullptr)}};
}

// Replies carry the preview as the single entry of an "items" array, for reads and confirmations
// alike.
std::string settlementItems(const object& preview) {
  return boost::json::serialize(object{{"items", array{preview}}});
}

class CourierSettlementTest : public test::CourierServiceHarness {
 protected:
  static constexpr const char* kTenant = "t1";
  static constexpr const char* kUser = "u1";
  static constexpr const char* kUserName = "Ana";

  CourierSettlementTest() {
    // The service records this user as the one who decides, and the container signs in the same
    // id. A settlement read back after a lost answer is recognised as one's own by that match.
    couriers_->setSettlementDecider(kUser, kUserName);
    // The shift ran from eight hours ago until ten minutes ago. It has to be ended, since an open
    // shift cannot be settled.
    shiftId_ = startShift("c1", 8h);
    couriers_->endShift(shiftId_, serverNow() - 10min);
  }
  // The models were built on the container, so they go first. Pending callbacks are then run while
  // the fixture's members still exist, because some of them capture this.
  ~CourierSettlementTest() override {
    models_.clear();
    container_.dispose();
    test::pumpPending();
  }

  // Creates and starts one block. Each model sits behind its own unique_ptr, so references from
  // earlier calls stay valid when the vector grows. Pass false for a shift still running: such a
  // block loads nothing, so there is no loading to wait for.
  CourierSettlementModel& block(bool ended = true) {
    models_.push_back(
        std::make_unique<CourierSettlementModel>(container_, shiftId_, "João", ended));
    CourierSettlementModel& model = *models_.back();
    // Set before start(), so that no question can find the handler missing. It records the message
    // and reads answer_ at the moment of asking, which lets a test change the answer after the
    // block exists.
    model.setQuestion([this](std::string, std::string message, std::string, std::string) {
      questions_.push_back(message);
      return ready(std::optional<bool>(answer_));
    });
    model.start();
    if (ended) {
      EXPECT_TRUE(pumpFor([&] { return model.view() != CourierSettlementModel::View::loading; }));
    }
    return model;
  }

  // Waiting for the confirmation alone is not enough: the model may still be busy afterwards, and
  // the tests look at its settled state.
  void settle(CourierSettlementModel& model) {
    await(model.confirm());
    pumpFor([&] { return !model.busy(); });
  }

  std::string settlementPath() const { return "/courier-shifts/" + shiftId_ + "/settlement"; }
  void scriptPreview(const object& preview) {
    // One scripted reply serves one request. Later reads get the service's own state again, which
    // the retry after a scripted 500 relies on.
    couriers_->script("GET", settlementPath(),
                      standin::CourierScript::reply(200, settlementItems(preview)));
  }

  CashierNotifier& cashier() { return container_.read(cashierNotifierProvider.notifier()); }
  // Opens with 10000 cents for the tenant and user the container is set up with. On failure the
  // expectation is recorded and an empty model returned, so the test goes on instead of
  // dereferencing an empty optional.
  CashierModel openRegister() {
    std::optional<CashierModel> opened =
        await(cashier().openCashier(10000, "store-1", kTenant, kUser, kUserName));
    EXPECT_TRUE(opened.has_value());
    return opened.value_or(CashierModel{});
  }
  // The courier payments written into the register: (description, cents).
  std::vector<std::pair<std::string, std::int64_t>> drawerPayments(const CashierModel& register_) {
    // Reads the repository, not the notifier's state, so a payment counts when it was really
    // stored. Comparing rfind at position 0 matches the start of the description; other movements
    // of the register are left out.
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const auto& movement :
         container_.read(cashierMovementRepositoryProvider)->getByCashier(register_.id)) {
      if (movement->description.rfind("Pagamento motoboy", 0) == 0) {
        out.emplace_back(movement->description, movement->amountCents);
      }
    }
    return out;
  }

  std::vector<std::string> toasts() const { return toasts_->shown; }

  // Tests take this count before a step and compare afterwards, which shows whether the step made
  // the block load again.
  std::size_t settlementReads() const {
    std::size_t count = 0;
    for (const standin::CourierRequest& request : couriers_->requests()) {
      count += request.method == "GET" && request.path == settlementPath() ? 1 : 0;
    }
    return count;
  }
  // Searches from the end because reads may follow the confirmation in the log. Throwing makes a
  // test fail clearly when nothing was sent.
  const standin::CourierRequest& lastConfirmation() const {
    for (auto it = couriers_->requests().rbegin(); it != couriers_->requests().rend(); ++it) {
      if (it->method == "PUT") {
        return *it;
      }
    }
    throw std::runtime_error("no confirmation sent");
  }
  const object& sentInput() const { return lastConfirmation().json->as_object(); }

  // Declared before the queue and the container, so it is set up before they are built and still
  // in place while they are destroyed.
  test::AppDataHome home_;
  ScopedServerClockSource serverClock_{[this] { return serverNow(); }};
  // How many file writes may still succeed; -1 means no limit. It is shared because the queue's
  // hook keeps its own copy, and it must stand before queue_, whose initialiser makes that copy.
  std::shared_ptr<std::atomic<int>> writesLeft_ = std::make_shared<std::atomic<int>>(-1);
  std::shared_ptr<FileSyncQueueService> queue_ = makeQueue();
  Signal<CourierSettlement> pushes_;
  std::shared_ptr<SettlementToasts> toasts_ = std::make_shared<SettlementToasts>();
  std::string shiftId_;
  // The reply to every question: true goes ahead, false is "Voltar".
  bool answer_ = true;
  std::vector<std::string> questions_;
  // overrides() reads the queue, the toasts and the push signal, so this member must stay below
  // them.
  ProviderContainer container_{overrides()};
  // Last, so that even without the explicit clear the models would be destroyed before the
  // container they use.
  std::vector<std::unique_ptr<CourierSettlementModel>> models_;

 private:
  std::shared_ptr<FileSyncQueueService> makeQueue() {
    FileQueueStore::Options options;
    // Runs just before a written file takes its final name, so throwing here acts like a full
    // disk. Zero is checked before counting down: with 2, two writes pass and the third and all
    // later ones throw, while a negative value is never touched.
    options.beforeRename = [left = writesLeft_](const std::filesystem::path&) {
      if (left->load() == 0) {
        throw std::filesystem::filesystem_error(
            "disk full", std::make_error_code(std::errc::no_space_on_device));
      }
      if (left->load() > 0) {
        --*left;
      }
    };
    // Store and queue run on the harness's virtual time. The tenant matches the one openRegister
    // passes.
    return std::make_shared<FileSyncQueueService>(
        std::make_shared<FileQueueStore>(time_, time_, options), nullptr,
        [] { return std::string(kTenant); },
        FileSyncQueueService::Dependencies{.scheduler = time_, .random = nullptr});
  }

  std::vector<Override> overrides() {
    // Starts from the cashier's own bindings, so the register logic stays real. The explicit
    // shared_ptr conversions give each provider its interface type instead of the concrete test
    // type.
    std::vector<Override> list = pdvCashierOverrides();
    list.push_back(
        overrideWithValue(syncQueueServiceProvider, std::shared_ptr<SyncQueueService>(queue_)));
    list.push_back(overrideWith(activeStoreIdProvider,
                                [](Ref&) { return std::optional<std::string>("store-1"); }));
    list.push_back(overrideWithValue(courierAppServiceProvider,
                                     std::shared_ptr<CourierAppService>(client())));
    list.push_back(overrideWithValue(toastPortProvider, std::shared_ptr<ToastPort>(toasts_)));
    list.push_back(overrideWithValue(authenticatedUserIdProvider, std::string(kUser)));
    list.push_back(overrideWithValue(authenticatedUserNameProvider, std::string(kUserName)));
    // Links the push feed to the fixture's signal: pushes_.emit() reaches a block as if the server
    // had announced a decision.
    CourierEventFeed<CourierSettlement> feed =
        [this](std::function<void(const CourierSettlement&)> listener) {
          return pushes_.listen(std::move(listener));
        };
    list.push_back(overrideWithValue(courierSettlementEventsProvider, feed));
    return list;
  }
};

TEST_F(CourierSettlementTest, TheFormNeedsACommentForADifferenceAndValidRows) {
  // With 1099 cents expected and 4100 to pay, all sums below can be checked by hand. Nothing is
  // confirmed in this test.
  scriptPreview(settlementPreviewJson(shiftId_, 1099));
  CourierSettlementModel& model = block();
  ASSERT_EQ(model.view(), CourierSettlementModel::View::edit);
  EXPECT_EQ(model.cashText(), "10,99") << "prefilled with the expected cash";
  EXPECT_TRUE(model.canConfirm());
  EXPECT_EQ(model.totalCents(), 4100);

  // 1200 - 1099 = 101, one cent above the largest difference allowed without a comment.
  model.setCashText("12,00");
  EXPECT_EQ(model.differenceCents(), 101);
  EXPECT_TRUE(model.needsComment());
  EXPECT_FALSE(model.canConfirm());
  model.setCommentText("  trocoerr  ");
  EXPECT_FALSE(model.canConfirm()) << "nine letters inside blanks are not enough";
  model.setCommentText("troco errado");
  EXPECT_TRUE(model.canConfirm());
  // 999 - 1099 = -100. The limit applies to the size of the difference, whatever its sign, and 100
  // itself is still within it.
  model.setCashText("9,99");
  EXPECT_EQ(model.differenceCents(), -100);
  EXPECT_FALSE(model.needsComment()) << "a difference of exactly R$ 1,00 needs no comment";

  // A new row starts without a value, and one invalid row is enough to block the whole form.
  model.addRow(SettlementAdjustmentKind::bonus);
  EXPECT_EQ(model.rows()[0].error(), "Informe o valor");
  EXPECT_FALSE(model.canConfirm());
  model.setRowValue(0, "3,00");
  model.addRow(SettlementAdjustmentKind::other);
  model.setRowValue(1, "5,00");
  EXPECT_EQ(model.rows()[1].error(), "Informe o motivo");
  model.setRowNote(1, "  ");
  EXPECT_FALSE(model.canConfirm());
  model.setRowNote(1, "uniforme");
  // Flipping turns the 5,00 of the "other" row into -500.
  model.flipRowSign(1);
  model.flipRowSign(0);  // not an "other" row: stays positive
  model.addRow(SettlementAdjustmentKind::advance);
  model.setRowValue(2, "20,00");
  model.addRow(SettlementAdjustmentKind::extraTrip);
  model.setRowValue(3, "8,00");
  model.setRowKm(3, "2,5");
  model.addRow(SettlementAdjustmentKind::extraTrip);
  model.setRowValue(4, "1,00");
  EXPECT_TRUE(model.canConfirm());
  // Adds up to -1300: the advance counts as negative without a flip, and a trip without a distance
  // is valid.
  EXPECT_EQ(model.adjustmentsCents(), 300 - 500 - 2000 + 800 + 100);
  // The bonus comes from the rule's rain_bonus_cents and joins the total only once rain is
  // switched on: 2100 + 2000 + 500 - 1300 = 3300.
  model.setRained(true);
  EXPECT_EQ(model.rainCents(), 500);
  EXPECT_EQ(model.totalCents(), 2100 + 2000 + 500 - 1300);
  EXPECT_THAT(model.breakdownText(), ::testing::EndsWith("Ajustes " + std::string(kMinus) + money(1300)));

  // Rows are sent in form order with signed cents. A distance that was not given goes out as an
  // explicit null, not as 0.
  const boost::json::object input = model.input().toJson();
  const array& adjustments = input.at("adjustments").as_array();
  EXPECT_EQ(adjustments[1].at("cents").as_int64(), -500);
  EXPECT_EQ(adjustments[1].at("note").as_string(), "uniforme");
  EXPECT_EQ(adjustments[2].at("cents").as_int64(), -2000);
  EXPECT_EQ(adjustments[3].at("km_m").as_int64(), 2500);
  EXPECT_TRUE(adjustments[4].at("km_m").is_null());
  EXPECT_TRUE(adjustments[0].at("km_m").is_null());
  EXPECT_EQ(input.at("comment").as_string(), "troco errado") << "sent even when not asked for";
  EXPECT_EQ(input.at("cash_received_cents").as_int64(), 999);

  // Removing index 1 drops the -500 and moves the later rows up, so the sum rises from -1300 to
  // -800.
  model.removeRow(1);
  EXPECT_EQ(model.rows().size(), 4u);
  EXPECT_EQ(model.adjustmentsCents(), 300 - 2000 + 800 + 100);
}

TEST_F(CourierSettlementTest, WhatTheBlockShowsBeforeItCanSettle) {
  CourierSettlementModel& running = block(false);
  EXPECT_EQ(running.view(), CourierSettlementModel::View::notReady);
  EXPECT_EQ(settlementReads(), 0u) << "a shift not over loads nothing";

  // The block was told that the shift ended, but the server's shift_open wins.
  scriptPreview(settlementPreviewJson(shiftId_, 0, std::nullopt, false, true));
  EXPECT_EQ(block().view(), CourierSettlementModel::View::notReady);

  // The failure is used up by the first load, so the retry reaches the service itself and ends in
  // the form.
  couriers_->script("GET", settlementPath(), standin::CourierScript::reply(500, "{}"));
  CourierSettlementModel& failing = block();
  EXPECT_EQ(failing.view(), CourierSettlementModel::View::loadFailed);
  failing.load();  // "Tentar de novo"
  EXPECT_TRUE(pumpFor([&] { return failing.view() == CourierSettlementModel::View::edit; }));
}

// Nothing is scripted here: the service works out 2000 for this shift and the bonus of 5,00 brings
// it to 2500, the amount that must leave the drawer.
TEST_F(CourierSettlementTest, ConfirmingPaysTheCourierFromTheDrawerOnce) {
  const CashierModel register_ = openRegister();
  CourierSettlementModel& model = block();
  model.addRow(SettlementAdjustmentKind::bonus);
  model.setRowValue(0, "5,00");
  model.setPayFromDrawer(true);
  model.setSendWhatsapp(false);
  settle(model);

  EXPECT_TRUE(sentInput().at("paid_from_drawer").as_bool());
  EXPECT_FALSE(sentInput().at("send_whatsapp").as_bool());
  ASSERT_EQ(model.view(), CourierSettlementModel::View::confirmed);
  const CourierSettlement& settlement = *model.preview()->settlement;
  EXPECT_EQ(settlement.totalPayCents, 2000 + 500);
  EXPECT_THAT(drawerPayments(register_),
              ElementsAre(std::pair<std::string, std::int64_t>(
                  "Pagamento motoboy \xE2\x80\x94 João", 2500)));
  // The booked decision stays on record under its key, and this entry is what a failed withdrawal
  // must give back.
  EXPECT_TRUE(container_.read(settlementDrawerBookingsProvider)
                  ->contains(settlementDrawerKey(settlement)));
  EXPECT_TRUE(toasts().empty());

  // Reopened: the drawer switch is off for good, and confirming again sends
  // paid_from_drawer true and books nothing more.
  const std::size_t before = questions_.size();
  await(model.reopen());
  pumpFor([&] { return !model.busy(); });
  EXPECT_EQ(questions_.size(), before + 1);
  EXPECT_EQ(questions_.back(),
            "Reabrir o acerto de João? A saída de caixa já registrada continua no caixa.");
  ASSERT_EQ(model.view(), CourierSettlementModel::View::edit);
  EXPECT_TRUE(model.alreadyPaid());
  EXPECT_EQ(model.rows().size(), 1u) << "the reopened settlement prefills the form";
  EXPECT_EQ(model.rows()[0].cents(), 500);
  // The second confirmation still names the drawer as the source, because the money did come from
  // it, yet the register must keep just the one movement of 2500.
  model.setPayFromDrawer(true);
  settle(model);
  EXPECT_TRUE(sentInput().at("paid_from_drawer").as_bool());
  EXPECT_EQ(drawerPayments(register_).size(), 1u);
}

TEST_F(CourierSettlementTest, ALostAnswerIsRecoveredAndPaidOnce) {
  const CashierModel register_ = openRegister();
  CourierSettlementModel& model = block();
  model.setPayFromDrawer(true);
  // The service stores the confirmation and then cuts the connection, so the client sees an error
  // for something that took effect. It has to read the settlement back before it may pay or report
  // a failure.
  couriers_->script("PUT", settlementPath(), standin::CourierScript::appliedThenDropped());
  settle(model);

  ASSERT_EQ(model.view(), CourierSettlementModel::View::confirmed)
      << "the settlement this user confirmed counts as the answer";
  EXPECT_EQ(drawerPayments(register_).size(), 1u);
  EXPECT_TRUE(toasts().empty()) << ::testing::PrintToString(toasts());
  // The confirmation went out once; the settlement was read back instead.
  std::size_t confirmations = 0;
  // Counted in the server's log, where a repeated request would appear even if its result looked
  // the same to the model.
  for (const standin::CourierRequest& request : couriers_->requests()) {
    confirmations += request.method == "PUT" ? 1 : 0;
  }
  EXPECT_EQ(confirmations, 1u) << "a lost answer is never sent again by the HTTP layer";
}

TEST_F(CourierSettlementTest, TwoAnswersForOneDecisionBookTheDrawerOnce) {
  // Two blocks of the same shift confirm at once and both hear the same
  // decision back (a server that answers a repeated confirmation with the
  // settlement it already holds): the courier is paid once.
  const CashierModel register_ = openRegister();
  // Both replies hold the same id and decision time, hence the same drawer key,
  // st-7@2026-03-02T16:30:00.250Z. That shared key lets the second block see that the payment is
  // already booked.
  const object settlement{{"id", "st-7"},
                          {"shift_id", shiftId_},
                          {"status", "confirmed"},
                          {"decided_at", "2026-03-02T16:30:00.250Z"},
                          {"decided_by_user_id", kUser},
                          {"paid_from_drawer", true},
                          {"total_pay_cents", 4100}};
  const std::string answer = settlementItems(settlementPreviewJson(shiftId_, 0, settlement, true));
  couriers_->script("PUT", settlementPath(), standin::CourierScript::reply(200, answer));
  couriers_->script("PUT", settlementPath(), standin::CourierScript::reply(200, answer));
  // Both blocks load before either confirms, so each shows an editable form and knows nothing of
  // the other.
  CourierSettlementModel& first = block();
  CourierSettlementModel& second = block();
  first.setPayFromDrawer(true);
  second.setPayFromDrawer(true);
  // Both tasks exist before either is awaited, so the two confirmations can overlap.
  Task<void> one = first.confirm();
  Task<void> two = second.confirm();
  await(std::move(one));
  await(std::move(two));
  EXPECT_THAT(drawerPayments(register_),
              ElementsAre(std::pair<std::string, std::int64_t>(
                  "Pagamento motoboy \xE2\x80\x94 João", 4100)));
  EXPECT_TRUE(toasts().empty());
}

TEST_F(CourierSettlementTest, ALostAnswerDecidedByAnotherUserIsAFailure) {
  const CashierModel register_ = openRegister();
  CourierSettlementModel& model = block();
  model.setPayFromDrawer(true);
  // Changed before confirming, so the settlement read back names u2 while u1 is signed in. A
  // confirmed status alone must not count as this user's success, or the drawer would pay for
  // someone else's decision.
  couriers_->setSettlementDecider("u2", "Bia");
  couriers_->script("PUT", settlementPath(), standin::CourierScript::appliedThenDropped());
  settle(model);

  EXPECT_EQ(model.view(), CourierSettlementModel::View::edit) << "fields kept as typed";
  EXPECT_FALSE(model.busy());
  ASSERT_EQ(toasts().size(), 1u);
  EXPECT_THAT(toasts()[0], StartsWith("error: Não foi possível confirmar o acerto: "));
  EXPECT_TRUE(drawerPayments(register_).empty());
}

TEST_F(CourierSettlementTest, DrawerWithoutRegisterFailedWithdrawalAndWhatsapp) {
  // No open register: confirmed without the drawer, with the warning.
  {
    // The drawer is asked for but no register is open. The confirmation must then go out with
    // paid_from_drawer false, so that the server does not record a payment the drawer never made.
    CourierSettlementModel& model = block();
    model.setPayFromDrawer(true);
    settle(model);
    EXPECT_FALSE(sentInput().at("paid_from_drawer").as_bool());
    EXPECT_EQ(model.view(), CourierSettlementModel::View::confirmed);
    EXPECT_THAT(toasts(), ElementsAre("warning: Abra o caixa para pagar pela gaveta"));
    await(model.reopen());
    pumpFor([&] { return !model.busy(); });
    // Without the sentence about the drawer, since no withdrawal was booked for this settlement.
    EXPECT_EQ(questions_.back(), "Reabrir o acerto de João?");
  }

  // A withdrawal that cannot be written: the settlement stays confirmed,
  // the operator is told, and the key is free again.
  const CashierModel register_ = openRegister();
  // The block reopened above, now with a register open, so the drawer can be used this time.
  CourierSettlementModel& model = *models_.front();
  ASSERT_EQ(model.view(), CourierSettlementModel::View::edit);
  model.setPayFromDrawer(true);
  // Set after the register was opened, so that the failure hits the withdrawal and not the
  // opening.
  writesLeft_->store(0);
  settle(model);
  EXPECT_TRUE(sentInput().at("paid_from_drawer").as_bool());
  EXPECT_EQ(model.view(), CourierSettlementModel::View::confirmed);
  EXPECT_EQ(toasts().back(), "error: Acerto salvo, mas a saída do caixa não foi registrada");
  // If the key stayed, a later attempt at this decision would be taken as already paid.
  EXPECT_FALSE(container_.read(settlementDrawerBookingsProvider)
                   ->contains(settlementDrawerKey(*model.preview()->settlement)));
  writesLeft_->store(-1);
  EXPECT_TRUE(drawerPayments(register_).empty());
}

// The advance of 20,00 cancels the 2000 of daily pay. A register is open, so paid_from_drawer is
// false because of the total and not for want of a register.
TEST_F(CourierSettlementTest, ATotalOfZeroNeverAsksTheRegister) {
  openRegister();
  CourierSettlementModel& model = block();
  model.addRow(SettlementAdjustmentKind::advance);
  model.setRowValue(0, "20,00");
  ASSERT_EQ(model.totalCents(), 0);
  model.setPayFromDrawer(true);
  settle(model);
  EXPECT_FALSE(sentInput().at("paid_from_drawer").as_bool());
  EXPECT_TRUE(toasts().empty());
}

TEST_F(CourierSettlementTest, WhatsappWarningOnlyWhenTheServerSaysItWasNotSent) {
  struct Case {
    const char* why;
    // Three states: with nullopt the field is left out of the answer, which must not be read as
    // "not sent".
    std::optional<bool> sent;
    bool expectWarning;
  };
  const Case cases[] = {{"absent", std::nullopt, false}, {"sent", true, false},
                        {"not sent", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    object settlement{{"id", "st-9"},
                      {"shift_id", shiftId_},
                      {"status", "confirmed"},
                      {"decided_at", "2026-03-02T16:30:00Z"},
                      {"total_pay_cents", 4100}};
    object answer = settlementPreviewJson(shiftId_, 0, settlement, true);
    if (c.sent) {
      answer["whatsapp_sent"] = *c.sent;
    }
    couriers_->script("PUT", settlementPath(),
                      standin::CourierScript::reply(200, settlementItems(answer)));
    scriptPreview(settlementPreviewJson(shiftId_, 0));
    CourierSettlementModel& model = block();
    // Toasts pile up over the rounds, so each round compares with its own starting count.
    const std::size_t before = toasts().size();
    settle(model);
    EXPECT_EQ(toasts().size(), before + (c.expectWarning ? 1 : 0));
    if (c.expectWarning) {
      EXPECT_EQ(toasts().back(), "warning: Acerto salvo, mas o WhatsApp não foi enviado");
    }
  }
}

TEST_F(CourierSettlementTest, RefusalsToastAndReloadWhenTheStateMoved) {
  CourierSettlementModel& model = block();
  // Serves as a marker: a reload would fill the field again from the preview and wipe this text.
  model.setCashText("1,00");
  couriers_->script("PUT", settlementPath(),
                    standin::CourierScript::reply(
                        422, R"({"code":"invalid_adjustment","message":"Ajuste inválido"})"));
  std::size_t reads = settlementReads();
  settle(model);
  EXPECT_THAT(toasts(), ElementsAre("error: Confira os valores e motivos dos ajustes"));
  EXPECT_EQ(model.cashText(), "1,00") << "kept as typed";
  EXPECT_EQ(settlementReads(), reads) << "no reload";

  // This refusal means the block's picture of the shift is out of date, so it must load again. The
  // scripted preview answers that reload and moves the block to notReady.
  couriers_->script("PUT", settlementPath(),
                    standin::CourierScript::reply(
                        409, R"({"code":"shift_open","message":"Turno aberto"})"));
  scriptPreview(settlementPreviewJson(shiftId_, 0, std::nullopt, false, true));
  settle(model);
  EXPECT_TRUE(pumpFor([&] { return model.view() == CourierSettlementModel::View::notReady; }));
  EXPECT_EQ(toasts().back(), "error: Encerre o turno para acertar");

  // A failed reopening tells why and reloads.
  CourierSettlementModel& confirmed = block();
  settle(confirmed);
  ASSERT_EQ(confirmed.view(), CourierSettlementModel::View::confirmed);
  // Dropped without being applied, so the reopening really failed.
  couriers_->script("POST", settlementPath() + "/reopen", standin::CourierScript::dropped());
  // Taken before reopening, so that the reload which follows the failure is counted.
  reads = settlementReads();
  await(confirmed.reopen());
  pumpFor([&] { return !confirmed.busy() && settlementReads() > reads; });
  EXPECT_THAT(toasts().back(), StartsWith("error: Não foi possível reabrir o acerto: "));
  // The existing block picks this up, as the handler reads the flag when it asks.
  answer_ = false;
  reads = settlementReads();
  await(confirmed.reopen());
  EXPECT_EQ(settlementReads(), reads) << "\"Voltar\" changes nothing";
}

TEST_F(CourierSettlementTest, PushesReloadOnlyForAnotherDecisionOfThisShift) {
  CourierSettlementModel& model = block();
  settle(model);
  ASSERT_EQ(model.view(), CourierSettlementModel::View::confirmed);
  // A copy, because a reload may replace the preview it comes from.
  const CourierSettlement shown = *model.preview()->settlement;
  std::size_t reads = settlementReads();

  // The status differs too, so this push would cause a reload if the shift were not compared.
  CourierSettlement elsewhere = shown;
  elsewhere.shiftId = "shift-other";
  elsewhere.status = CourierSettlementStatus::reopened;
  pushes_.emit(elsewhere);
  pushes_.emit(shown);
  // Runs whatever the two pushes may have queued before the count is compared.
  test::pumpPending();
  EXPECT_EQ(settlementReads(), reads) << "another shift, or the decision on screen";

  // The id and the decision time stay the same; the changed status alone must make this another
  // decision.
  CourierSettlement reopened = shown;
  reopened.status = CourierSettlementStatus::reopened;
  pushes_.emit(reopened);
  EXPECT_TRUE(pumpFor([&] { return settlementReads() > reads; }));
}

}  // namespace
}  // namespace courier_settlement_test
}  // namespace pdv
