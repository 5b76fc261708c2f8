/*
 * Checks the texts, colours, movement records, filter and pager behind the cashier screen. The
 * text tests walk tables of inputs and expected results, while the record tests build movements
 * from a register, a payment method and a fixed time. The pager tests run against an in-memory
 * register whose fetch function stands in for the repository: reset loads the first page, loadMore
 * appends the next, and a generation number tells current results from outdated ones. Amounts go
 * in as whole cents, so 123456 is written as 1.234,56.
 */
#include "pdv/cashier/cashier_screen_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/json/utc_date_time_converter.h"
#include "core/utils/currency_utils.h"

namespace pdv {
namespace cashier_screen_rules_test {
namespace {

// Builds a movement with just the fields these tests read. The amount is passed as positive cents
// even for withdrawals, because the direction is carried by the kind.
std::shared_ptr<CashierMovementModel> movement(std::string id, const char* operation,
                                               const char* kind, std::int64_t cents,
                                               const char* paymentKind = "money",
                                               const char* paymentId = "") {
  auto m = std::make_shared<CashierMovementModel>();
  m->id = std::move(id);
  m->operation = operation;
  m->kind = kind;
  m->amountCents = cents;
  m->paymentKind = paymentKind;
  // An empty method id leaves the optional unset instead of storing an empty string. The filter
  // test depends on this to tell a movement without a method from one that names a method.
  if (*paymentId != '\0') {
    m->paymentId = paymentId;
  }
  return m;
}

PaymentModel method(const char* id, const char* name, const char* kind) {
  PaymentModel p;
  p.id = id;
  p.name = name;
  p.kind = kind;
  return p;
}

TEST(CashierScreenTextsTest, MoneyAndCountTexts) {
  // The last two digits are the cents and the rest is grouped by thousands: 123456 splits into
  // 1234 and 56. A negative amount puts its minus before the currency symbol, not before the
  // digits.
  EXPECT_EQ(cashierBrl(123456), "R$ 1.234,56");
  EXPECT_EQ(cashierBrl(-123456), "-R$ 1.234,56");
  EXPECT_EQ(cashierBrl(0), "R$ 0,00");
  // Five cents still needs a zero whole part and two decimal digits, and the sign must survive
  // although the whole part is zero.
  EXPECT_EQ(cashierBrl(-5), "-R$ 0,05");
  // The lowest value has no positive counterpart in 64 bits.
  EXPECT_EQ(cashierBrl(std::numeric_limits<std::int64_t>::min()).rfind("-R$ 92.233.720", 0), 0u);
  // Zero takes the plural form; the singular is for exactly one order.
  EXPECT_EQ(cashierOrderCountText(0), "0 pedidos");
  EXPECT_EQ(cashierOrderCountText(1), "1 pedido");
  EXPECT_EQ(cashierOrderCountText(3), "3 pedidos");
}

TEST(CashierScreenTextsTest, ClosingDialogDifferenceHasAOneCentTolerance) {
  struct Case {
    std::int64_t difference;
    const char* label;
    // Left empty when the difference is within the tolerance; the loop then expects the text "OK"
    // in place of an amount.
    std::optional<std::int64_t> amount;
    Argb colour;
  };
  // The rows sit on both edges of the tolerance: -1, 0 and 1 close correctly, while -2 and 2 are
  // the first shortage and surplus. The amount is the magnitude, so -250 is shown as 250 cents and
  // the label alone tells the direction.
  const Case cases[] = {
      {-250, "Falta", 250, 0xFFFBBF24},
      {-2, "Falta", 2, 0xFFFBBF24},
      {-1, "Caixa fechando corretamente", std::nullopt, 0xFF34D399},
      {0, "Caixa fechando corretamente", std::nullopt, 0xFF34D399},
      {1, "Caixa fechando corretamente", std::nullopt, 0xFF34D399},
      {2, "Sobra", 2, 0xFF60A5FA},
      {123456, "Sobra", 123456, 0xFF60A5FA},
  };
  for (const Case& c : cases) {
    const CashierDifferenceLook look = closingDifferenceLook(c.difference);
    EXPECT_EQ(look.label, c.label) << c.difference;
    // The dialog's other amounts are CurrencyUtils::format; the difference
    // is written the same way, no-break space included.
    EXPECT_EQ(look.amountText, c.amount ? CurrencyUtils::format(*c.amount) : "OK")
        << c.difference;
    EXPECT_EQ(look.colour, c.colour) << c.difference;
  }
}

// The summary tile words a difference differently from the closing dialog: zero gets the surplus
// label with an amount of 0,00 and a neutral grey, not "OK". A shortage is again shown without a
// minus, and in red where the dialog uses amber.
TEST(CashierScreenTextsTest, SummaryDifferenceTileAndMoneyRows) {
  struct Case {
    std::int64_t difference;
    const char* label;
    const char* amount;
    Argb colour;
  };
  const Case cases[] = {{-12, "Falta", "R$ 0,12", 0xFFF87171},
                        {0, "Sobra", "R$ 0,00", 0xFF737373},
                        {700, "Sobra", "R$ 7,00", 0xFF34D399}};
  for (const Case& c : cases) {
    const CashierDifferenceLook look = summaryDifferenceLook(c.difference);
    EXPECT_EQ(look.label, c.label);
    EXPECT_EQ(look.amountText, c.amount);
    EXPECT_EQ(look.colour, c.colour);
  }

  // Covers how the two flags combine. The signed flag adds a plus to a positive amount, and the
  // green flag colours it. An empty colour means the look prescribes none.
  struct Row {
    std::int64_t cents;
    bool isSigned;
    bool green;
    const char* text;
    std::optional<Argb> colour;
  };
  // A negative amount gets its minus and the red colour even with both flags off. Zero gets
  // neither plus nor green with both flags on, so 0 reads "0,00" in grey.
  const Row rows[] = {
      {-1500, false, false, "-15,00", 0xFFF87171},  // "Saídas manuais", "Sangrias"
      {0, true, true, "0,00", 0xFFA3A3A3},
      {250, true, true, "+2,50", 0xFF34D399},     // positive reversals
      {250, true, false, "+2,50", std::nullopt},  // fees
      {250, false, false, "2,50", std::nullopt},
  };
  for (const Row& r : rows) {
    const CashierMoneyRowLook look = cashierMoneyRowLook(r.cents, r.isSigned, r.green);
    EXPECT_EQ(look.text, r.text);
    EXPECT_EQ(look.colour, r.colour) << r.text;
  }
}

TEST(CashierScreenTextsTest, MovementLabelsSignsAndReceipts) {
  struct Case {
    // Operation and kind are raw strings, so the table can also feed values the program does not
    // know, as the last row does.
    const char* operation;
    const char* kind;
    const char* table;
    // The list variant of the label has less room. Among these rows it differs from the table
    // variant just for the closing withdrawal, "Sangria Fech.".
    const char* list;
    const char* amount;
    bool receipt;
  };
  const Case cases[] = {
      {"cashier_opening", "entry", "Abertura", "Abertura", "+ R$\u00A0100,00", false},
      {"sangria", "withdrawal", "Sangria", "Sangria", "- R$\u00A0100,00", true},
      {"sale", "entry", "Venda", "Venda", "+ R$\u00A0100,00", false},
      {"change", "withdrawal", "Troco", "Troco", "- R$\u00A0100,00", false},
      {"reversal", "withdrawal", "Estorno", "Estorno", "- R$\u00A0100,00", false},
      {"others", "entry", "Outros", "Outros", "+ R$\u00A0100,00", true},
      {"others", "withdrawal", "Outros", "Outros", "- R$\u00A0100,00", true},
      {"closing_sangria", "withdrawal", "Sangria Fechamento", "Sangria Fech.", "- R$\u00A0100,00",
       false},
      {"cashier_closing", "withdrawal", "Fechamento", "Fechamento", "- R$\u00A0100,00", false},
      // Unknown operations read as "others" (and print); unknown kinds as entries.
      {"refund-ish", "sideways", "Outros", "Outros", "+ R$\u00A0100,00", true},
  };
  for (const Case& c : cases) {
    // Each row uses the same positive 10000 cents, so the plus or minus in the expected text can
    // come only from the kind. The receipt flag follows the operation instead: "others" has one as
    // entry and as withdrawal, while "change" has none.
    const auto m = movement("m", c.operation, c.kind, 10000);
    const CashierMovementOperation operation = CashierMovementOperation::fromString(c.operation);
    EXPECT_EQ(cashierOperationLabel(operation, false), c.table) << c.operation;
    EXPECT_EQ(cashierOperationLabel(operation, true), c.list) << c.operation;
    EXPECT_EQ(cashierSignedAmountText(*m), c.amount) << c.operation;
    EXPECT_EQ(cashierMovementHasReceipt(*m), c.receipt) << c.operation;
  }
}

TEST(CashierScreenTextsTest, PrintToastsAndClosingQuestions) {
  // Both toasts share this sentence. The table below keeps pointers into the string, so it must
  // stay alive and unchanged for the whole loop.
  const std::string noReceiver =
      "Nenhum computador recebeu a impressão. Ligue \"Receber impressões do celular\" no PDV do "
      "computador.";
  struct Case {
    PrintDispatchResult result;
    // A queued job counts as a success just as a sent one does; the other three results are
    // failures. The report and receipt toasts must agree on this flag and differ only in wording.
    bool success;
    const char* report;
    const char* receipt;
  };
  const Case cases[] = {
      {PrintDispatchResult::sent, true, "Impressão do caixa enviada", "Comprovante enviado"},
      {PrintDispatchResult::queued, true, "Caixa na fila de impressao",
       "Comprovante na fila de impressão"},
      {PrintDispatchResult::notConfigured, false, "Impressora não configurada",
       "Impressora não configurada"},
      {PrintDispatchResult::error, false, "Falha ao imprimir resumo do caixa",
       "Falha ao imprimir comprovante"},
      {PrintDispatchResult::noReceiver, false, noReceiver.c_str(), noReceiver.c_str()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cashierReportPrintToast(c.result).success, c.success);
    EXPECT_EQ(cashierReportPrintToast(c.result).text, c.report);
    EXPECT_EQ(cashierMovementPrintToast(c.result).success, c.success);
    EXPECT_EQ(cashierMovementPrintToast(c.result).text, c.receipt);
  }

  // One order changes the verb and the noun, but the second sentence stays plural for either
  // count. Comparing the complete text catches a form that was adapted only halfway.
  EXPECT_EQ(cashierOpenOrdersMessage(1),
            "Existe 1 pedido em aberto. Os que forem finalizados depois entram no próximo "
            "caixa. Fechar mesmo assim?");
  EXPECT_EQ(cashierOpenOrdersMessage(2),
            "Existem 2 pedidos em aberto. Os que forem finalizados depois entram no próximo "
            "caixa. Fechar mesmo assim?");
  EXPECT_EQ(cashierDeliveredOrdersMessage(1),
            "Existe 1 pedido entregue pelo motoboy ainda não finalizado. Fechar mesmo assim?");
  EXPECT_EQ(cashierDeliveredOrdersMessage(3),
            "Existem 3 pedidos entregues pelo motoboy ainda não finalizados. Fechar mesmo "
            "assim?");
}

TEST(CashierScreenTextsTest, ColumnWidthsAndOrderTypeTitles) {
  // Each pair of widths straddles a breakpoint: 1280 still gives 440 and 1279 drops to 380, then
  // 1100 still gives 380 and 1099 drops to 320. The lower bound of a range therefore belongs to
  // the wider column.
  for (const auto& [width, column] : std::vector<std::pair<int, int>>{
           {1600, 440}, {1280, 440}, {1279, 380}, {1100, 380}, {1099, 320}, {600, 320}}) {
    EXPECT_EQ(cashierSummaryColumnWidth(width), column) << width;
  }
  EXPECT_EQ(cashierOrderTypeTitle(OrderType::delivery), "Entregas");
  EXPECT_EQ(cashierOrderTypeTitle(OrderType::table), "Mesas");
  EXPECT_EQ(cashierOrderTypeTitle(OrderType::command), "Comandas");
  // Counter and takeout orders share one title, so a lookup from title back to order type would be
  // ambiguous.
  EXPECT_EQ(cashierOrderTypeTitle(OrderType::balcony), "Balcão/retiradas");
  EXPECT_EQ(cashierOrderTypeTitle(OrderType::takeout), "Balcão/retiradas");
}

TEST(CashierManualMovementTest, BuildsTheRecordsTheDialogsWrite) {
  CashierModel cashier;
  cashier.id = "c1";
  cashier.tenantId = "t1";
  cashier.storeId = "s1";
  // A fixed instant is passed in rather than read from the clock, which lets both timestamps be
  // compared for equality below.
  const UtcTime at = UtcDateTimeConverter::fromJson("2026-03-02T12:00:00Z");

  // The description holds only blanks, so the record falls back to a default text that depends on
  // the direction. The id and kind of the payment method are copied into the movement, and no
  // order is linked to it.
  const CashierMovementModel card = manualCashierMovementOf(
      cashier, CashierMovementType::withdrawal, method("pm-card", "Cielo", "credit_card"), "  ",
      2590, "u1", "Ana", at);
  EXPECT_EQ(card.kind, "withdrawal");
  EXPECT_EQ(card.operation, "others");
  EXPECT_EQ(card.paymentId, std::optional<std::string>("pm-card"));
  EXPECT_EQ(card.paymentKind, std::optional<std::string>("credit_card"));
  EXPECT_EQ(card.description, "Saída manual");
  EXPECT_EQ(card.cashierId, std::optional<std::string>("c1"));
  EXPECT_EQ(card.tenantId, "t1");
  EXPECT_EQ(card.storeId, "s1");
  EXPECT_EQ(card.orderId, std::nullopt);
  EXPECT_EQ(card.createdAt, at);
  EXPECT_EQ(card.updatedAt, at);
  EXPECT_EQ(card.id.size(), 36u);

  const CashierMovementModel entry =
      manualCashierMovementOf(cashier, CashierMovementType::entry, method("pm-cash", "", "money"),
                              "", 500, "u1", "Ana", at);
  EXPECT_EQ(entry.description, "Entrada manual");
  EXPECT_EQ(entry.kind, "entry");
  // Both records share the register, the operator and the instant, so an id derived from these
  // alone would collide.
  EXPECT_NE(entry.id, card.id);

  // The description is trimmed at both ends, line break included. The record is marked as money
  // but names no method id, which is the same shape the filter test below gives its "sangria"
  // movement.
  const CashierMovementModel sangria =
      sangriaMovementOf(cashier, " Troco do banco\n", 1, "u1", "Ana", at);
  EXPECT_EQ(sangria.description, "Troco do banco");
  EXPECT_EQ(sangria.amountCents, 1);
  EXPECT_EQ(sangria.kind, "withdrawal");
  EXPECT_EQ(sangria.operation, "sangria");
  EXPECT_EQ(sangria.paymentKind, std::optional<std::string>("money"));
  EXPECT_EQ(sangria.paymentId, std::nullopt);
  EXPECT_EQ(sangriaMovementOf(cashier, "", 100, "u1", "Ana", at).description, "Sangria");

  // An empty result means the amount is acceptable. A missing amount and a zero amount get
  // different messages, and one cent is enough to pass.
  EXPECT_EQ(cashierAmountProblem(""), std::optional<std::string>("Informe o valor"));
  EXPECT_EQ(cashierAmountProblem("0,00"),
            std::optional<std::string>("Valor deve ser maior que zero"));
  EXPECT_EQ(cashierAmountProblem("0,01"), std::nullopt);
  EXPECT_EQ(cashierAmountProblem("1.234,56"), std::nullopt);
}

TEST(CashierMovementFilterTest, KeepsWhatMatchesBothFiltersInOrder) {
  // The method "pm-deleted" is left out on purpose: one movement below refers to it, as happens
  // when a method no longer exists in the store.
  const PaymentMethodsById methods = PaymentModel::paymentsById(
      {method("pm-cash", "Dinheiro", "money"), method("pm-pix", "PIX loja", "pix")});
  const CashierMovementList all = {
      movement("open", "cashier_opening", "entry", 10000),  // money, no method id
      movement("sale-pix", "sale", "entry", 2500, "pix", "pm-pix"),
      movement("sale-cash", "sale", "entry", 3000, "money", "pm-cash"),
      movement("sangria", "sangria", "withdrawal", 1000),
      movement("gone", "sale", "entry", 800, "money", "pm-deleted"),
  };
  // Returns the ids in the order the filter produced them, so each comparison checks the order as
  // well as the selection.
  auto ids = [&](CashierMovementFilter filter) {
    std::vector<std::string> out;
    for (const auto& m : filterCashierMovements(all, filter, methods)) {
      out.push_back(m->id);
    }
    return out;
  };
  using Ids = std::vector<std::string>;
  EXPECT_EQ(ids({}), (Ids{"open", "sale-pix", "sale-cash", "sangria", "gone"}));
  // "pm-cash" is of kind money, so it also picks up money movements without a method id: "open"
  // and "sangria". "gone" is money too, but it names another method and stays out.
  EXPECT_EQ(ids({"pm-cash", std::nullopt}), (Ids{"open", "sale-cash", "sangria"}));
  // Both conditions must hold. Of the three movements matching the cash method, only "sangria" is
  // a withdrawal.
  EXPECT_EQ(ids({"pm-cash", "withdrawal"}), (Ids{"sangria"}));
  EXPECT_EQ(ids({std::nullopt, "entry"}), (Ids{"open", "sale-pix", "sale-cash", "gone"}));
  // A method id unknown to the store matches only movements recorded with it.
  EXPECT_EQ(ids({"pm-deleted", std::nullopt}), (Ids{"gone"}));
}

// The repository's answer for a register of `count` movements, newest first.
struct FakeRegister {
  CashierMovementList movements;
  int fetches = 0;
  bool failing = false;

  // Even positions are withdrawals and odd ones are sales entering the register. A count of 45
  // therefore gives 23 withdrawals and 22 entries, a number the filtered pager test relies on.
  explicit FakeRegister(int count) {
    for (int i = 0; i < count; ++i) {
      movements.push_back(movement("m" + std::to_string(i), i % 2 ? "sale" : "sangria",
                                   i % 2 ? "entry" : "withdrawal", 100));
    }
  }
  // The returned function refers to this object, so the fake must outlive it. It also sees later
  // changes to the movements and to the failure switch.
  CashierMovementPager::Fetch fetch() {
    return [this](std::optional<std::size_t> offset, std::optional<std::size_t> limit) {
      // Counted before the failure check, so a fetch that throws is counted as well.
      ++fetches;
      if (failing) {
        throw std::runtime_error("store gone");
      }
      // Both ends are clamped to the list, so an offset at or past the end gives an empty page
      // instead of an invalid range. With 31 movements, offset 30 and limit 30 give positions 30
      // to 31, a single movement. Without a limit everything from the offset on is returned.
      const std::size_t from = std::min(offset.value_or(0), movements.size());
      const std::size_t to = limit ? std::min(from + *limit, movements.size()) : movements.size();
      return CashierMovementList(movements.begin() + static_cast<std::ptrdiff_t>(from),
                                 movements.begin() + static_cast<std::ptrdiff_t>(to));
    };
  }
};

TEST(CashierMovementPagerTest, PagesOfThirtyUntilAShortPage) {
  struct Case {
    int count;
    // The first element is the state after reset, and each later one the state after one more
    // loadMore. Both vectors need the same length, because one index reads them both.
    std::vector<std::size_t> shownAfterEachPage;
    std::vector<bool> hasMoreAfterEachPage;
  };
  const Case cases[] = {
      {0, {0}, {false}},
      {29, {29}, {false}},
      // A full first page may go on: the end fetches an empty page.
      {30, {30, 30}, {true, false}},
      {31, {30, 31}, {true, false}},
      {60, {30, 60, 60}, {true, true, false}},
  };
  for (const Case& c : cases) {
    FakeRegister fake(c.count);
    CashierMovementPager pager;
    pager.reset(std::string("c1"), fake.fetch(), {});
    for (std::size_t page = 0; page < c.shownAfterEachPage.size(); ++page) {
      if (page > 0) {
        // Returns true whenever a page was fetched, even an empty one: with 30 movements the
        // second page adds nothing, yet the call succeeds and only then clears hasMore.
        EXPECT_TRUE(pager.loadMore(fake.fetch()));
      }
      EXPECT_EQ(pager.movements().size(), c.shownAfterEachPage[page]) << c.count << "/" << page;
      EXPECT_EQ(pager.hasMore(), c.hasMoreAfterEachPage[page]) << c.count << "/" << page;
      EXPECT_FALSE(pager.loading());
    }
    EXPECT_FALSE(pager.loadMore(fake.fetch())) << "nothing after the last page";
    EXPECT_EQ(pager.movements().size(), static_cast<std::size_t>(c.count));
    if (c.count > 0) {
      EXPECT_EQ(pager.movements().front()->id, "m0");
    }
  }
}

TEST(CashierMovementPagerTest, FilteredListsAreWholeAndResetsStartNewGenerations) {
  FakeRegister fake(45);
  CashierMovementPager pager;
  pager.reset(std::string("c1"), fake.fetch(), {});
  ASSERT_TRUE(pager.loadMore(fake.fetch()));
  EXPECT_EQ(pager.movements().size(), 45u);
  const std::uint64_t before = pager.generation();

  pager.setFilter({std::nullopt, "entry"});
  pager.reset(std::string("c1"), fake.fetch(), {});
  // Setting the filter and resetting advance the generation by one in total, so changing a filter
  // does not count twice.
  EXPECT_EQ(pager.generation(), before + 1);
  EXPECT_EQ(pager.movements().size(), 22u) << "every entry of the register at once";
  EXPECT_FALSE(pager.hasMore());
  EXPECT_FALSE(pager.loadMore(fake.fetch())) << "no paging while filtered";

  // A result of an earlier generation is dropped.
  const std::uint64_t stale = pager.generation();
  pager.setFilter({});
  pager.reset(std::string("c1"), fake.fetch(), {});
  pager.applyAll(stale, {});
  pager.applyPage(stale, fake.movements);
  // The fresh, unfiltered first page holds 30 of the 45. Accepting either the empty list or the
  // full one would move the count away from that.
  EXPECT_EQ(pager.movements().size(), 30u);

  // Nothing shown: no fetch.
  const int fetches = fake.fetches;
  pager.reset(std::nullopt, fake.fetch(), {});
  EXPECT_EQ(fake.fetches, fetches);
  EXPECT_TRUE(pager.movements().empty());
  EXPECT_FALSE(pager.hasMore());
  EXPECT_FALSE(pager.loadMore(fake.fetch()));
}

TEST(CashierMovementPagerTest, AFailedFetchKeepsTheListAndClearsLoading) {
  FakeRegister fake(40);
  CashierMovementPager pager;
  pager.reset(std::string("c1"), fake.fetch(), {});
  // Switched on only after the first page has loaded, so there is a list of 30 that a failed fetch
  // could lose.
  fake.failing = true;
  // The exception reaches the caller, so the pager has to clear its loading state on that path
  // too; otherwise the retry below could not start.
  EXPECT_THROW(pager.loadMore(fake.fetch()), std::runtime_error);
  EXPECT_EQ(pager.movements().size(), 30u);
  EXPECT_TRUE(pager.hasMore()) << "scrolling to the end again retries";
  EXPECT_FALSE(pager.loading());
  fake.failing = false;
  // The retry continues after the 30 movements already held and adds the remaining 10, with
  // nothing skipped or doubled.
  EXPECT_TRUE(pager.loadMore(fake.fetch()));
  EXPECT_EQ(pager.movements().size(), 40u);
}

TEST(CashierMovementPagerTest, OnlyChangesOfTheRegisterShownCountAsChanges) {
  FakeRegister fake(35);
  CashierMovementPager pager;
  pager.reset(std::string("c1"), fake.fetch(), {});
  ASSERT_TRUE(pager.loadMore(fake.fetch()));
  // Another register's movement arrived: this register reads the same.
  EXPECT_FALSE(pager.changedSinceLastLook(fake.movements));
  EXPECT_EQ(pager.movements().size(), 35u);

  fake.movements.insert(fake.movements.begin(), movement("new", "sale", "entry", 900));
  EXPECT_TRUE(pager.changedSinceLastLook(fake.movements));
  // A look remembers what it saw, so the call changes state: asking twice with the same list
  // answers true and then false. Callers must act on the first answer.
  EXPECT_FALSE(pager.changedSinceLastLook(fake.movements)) << "seen once";

  // A movement changed in place by the sync (newer update time).
  fake.movements[3]->updatedAt += std::chrono::seconds(1);
  // Neither the number of movements nor their ids changed here, so a comparison of those alone
  // would miss the update.
  EXPECT_TRUE(pager.changedSinceLastLook(fake.movements));
}

}  // namespace
}  // namespace cashier_screen_rules_test
}  // namespace pdv
