/*
 * Checks the countdown shown for a dispute against a virtual clock, together with the texts and
 * item cards of a dispute. A test fills in the options, shows the widget in the fixture's host and
 * moves the clock; the ticks then change headline, colour and progress and call the expiry
 * callback. Deadlines come from the same clock, so the expected wording is exact to the second.
 * The text helpers are called directly, while the cards are read back through the labels they
 * show.
 */
#include "pdv/widgets/dispute/dispute_countdown.h"

#include "core/providers/time_providers.h"
#include "pdv/dispute/dispute_texts.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"

namespace pdv {
namespace dispute_countdown_test {
namespace {

using namespace std::chrono_literals;

class DisputeCountdownTest : public test::DialogFixture {
 protected:
  DisputeCountdownTest()
      : DialogFixture({overrideWith(clockProvider, [this](Ref&) {
          // The clock belongs to the fixture, so the shared pointer gets a deleter that does
          // nothing; the default one would try to delete an object it does not own.
          return std::shared_ptr<Clock>(&time_, [](Clock*) {});
        })}) {}

  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()); }

  // Builds the new countdown before the assignment destroys the previous one, so a reference
  // returned by an earlier call dangles after the next.
  DisputeCountdown& show(DisputeCountdown::Options options) {
    countdown_ = std::make_unique<DisputeCountdown>(container_, std::move(options));
    column_.pack_start(*countdown_, false, false);
    host_->setPages(column_);
    column_.show_all();
    settle();
    return *countdown_;
  }

  void advance(std::chrono::milliseconds by) {
    time_.advance(by);
    settle();
  }

  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 8};
  std::unique_ptr<DisputeCountdown> countdown_;
};

TEST_F(DisputeCountdownTest, CountsDownInWordsAndWarnsNearTheEnd) {
  DisputeCountdown::Options options;
  options.deadline = now() + 5min + 1s;
  options.customerName = "  Joana  ";
  int expired = 0;
  options.onExpiry = [&] { ++expired; };
  auto& countdown = show(options);
  EXPECT_EQ(countdown.headlineText(), "Você tem 5 minutos e 1 segundo para responder");
  EXPECT_EQ(countdown.consequenceText(), "Caso não responda, Joana pode recorrer ao iFood");
  EXPECT_EQ(countdown.colour(), AppPalette::accent);
  // Without a start, the fraction is measured against 900 seconds: 5 minutes and 1 second left is
  // 301 / 900, about 0.334.
  EXPECT_NEAR(countdown.progress(), 301.0 / 900.0, 1e-9);
  screenshot("dispute_countdown");

  advance(1s);
  EXPECT_EQ(countdown.headlineText(), "Você tem 5 minutos para responder");
  EXPECT_EQ(countdown.colour(), AppPalette::accent) << "5 minutes 0 seconds is not amber";
  advance(1s);
  EXPECT_EQ(countdown.colour(), Argb{0xFFFBBF24}) << "4 minutes 59 seconds is amber";

  advance(4min + 58s);
  EXPECT_EQ(countdown.headlineText(), "Você tem 1 segundo para responder");
  EXPECT_EQ(expired, 0);
  advance(1s);
  EXPECT_EQ(countdown.headlineText(), "O prazo para resposta expirou");
  EXPECT_EQ(countdown.consequenceText(), "O iFood concluiu a disputa automaticamente.");
  EXPECT_EQ(countdown.colour(), Argb{0xFFF87171});
  EXPECT_EQ(expired, 1);
  EXPECT_FALSE(countdown.ticking());
  advance(10s);
  EXPECT_EQ(expired, 1) << "told once";

  // A new deadline keeps counting but never tells its expiry again.
  options.deadline = now() + 2s;
  countdown.update(options);
  EXPECT_EQ(countdown.headlineText(), "Você tem 2 segundos para responder");
}

TEST_F(DisputeCountdownTest, APassedDeadlineShowsTheEndAndTellsItOnTheFirstTick) {
  DisputeCountdown::Options options;
  // The start lies 5 minutes before the deadline and the deadline is 1 minute past, so progress
  // would be negative unless it stopped at 0.
  options.deadline = now() - 1min;
  options.start = now() - 6min;
  options.pendingNote = "Caso não responda, a 99 recusa o cancelamento automaticamente";
  options.expiredNote = "O prazo de resposta acabou: a 99 recusou automaticamente";
  int expired = 0;
  options.onExpiry = [&] { ++expired; };
  auto& countdown = show(options);
  EXPECT_EQ(countdown.headlineText(), "O prazo para resposta expirou");
  EXPECT_EQ(countdown.consequenceText(),
            "O prazo de resposta acabou: a 99 recusou automaticamente");
  EXPECT_EQ(countdown.progress(), 0.0);
  EXPECT_EQ(expired, 0);
  advance(1s);
  EXPECT_EQ(expired, 1);
  screenshot("dispute_countdown_expired");

  DisputeCountdown::Options pending = options;
  pending.deadline = now() + 3min;
  // A name of spaces only counts as no name, which shows once the note is gone: the sentence then
  // says "o cliente".
  pending.customerName = "   ";
  auto& other = show(pending);
  EXPECT_EQ(other.consequenceText(),
            "Caso não responda, a 99 recusa o cancelamento automaticamente");
  pending.pendingNote.reset();
  other.update(pending);
  EXPECT_EQ(other.consequenceText(), "Caso não responda, o cliente pode recorrer ao iFood");
}

TEST(DisputeTextsTest, RemainingTimeInWords) {
  struct Case {
    std::chrono::milliseconds left;
    const char* words;
  };
  // Hours are joined by minutes only, so 1 h 5 min 30 s loses its seconds and 1 h 59 s is just "1
  // hora". Parts of zero are left out unless nothing else remains, and fractions are cut: 500 ms
  // reads as "0 segundos".
  const std::vector<Case> cases{
      {1h + 5min + 30s, "1 hora e 5 minutos"},
      {14min + 3s, "14 minutos e 3 segundos"},
      {2h, "2 horas"},
      {45s, "45 segundos"},
      {500ms, "0 segundos"},
      {0ms, "0 segundos"},
      {1min + 1s, "1 minuto e 1 segundo"},
      {1h, "1 hora"},
      {1h + 59s, "1 hora"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(disputeRemainingInWords(c.left), c.words) << c.left.count();
  }
  EXPECT_EQ(disputeProgress(450s, 900s), 0.5);
  // A total of zero gives 0 instead of a division by zero, and 20 of 15 minutes is capped at 1.
  EXPECT_EQ(disputeProgress(10s, 0s), 0.0);
  EXPECT_EQ(disputeProgress(20min, 15min), 1.0);
}

TEST(DisputeTextsTest, ReasonsAreTranslatedAndUnknownCodesKeptAsGiven) {
  // Codes match without regard to case or surrounding spaces; an unknown one is trimmed but keeps
  // its own capitals.
  EXPECT_EQ(translateDisputeReason(std::string("  item_cold ")), "Item chegou frio");
  EXPECT_EQ(translateDisputeReason(std::string("MISSING_ITEMS")), "Item incompleto");
  EXPECT_EQ(translateDisputeReason(std::string("Other")), "Outros motivos");
  EXPECT_EQ(translateDisputeReason(std::string("  Cliente_Mudou ")), "Cliente_Mudou");
  EXPECT_EQ(translateDisputeReason(std::string("")), "");
  EXPECT_EQ(translateDisputeReason(std::nullopt), "");
}

class DisputeItemCardTest : public test::DialogFixture {};

TEST_F(DisputeItemCardTest, MissingValuesShowDashesAndTheKindOfLine) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 8);
  column.set_margin_start(16);
  column.set_margin_end(16);
  DisputeItemCard bare(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
  DisputeItemCard full(2, 3590, std::string("ITEM_COLD"), std::string("Pizza grande calabresa"),
                       false);
  // The last argument marks a complement: it replaces the default name "Item" and adds a closing
  // "complemento" label.
  DisputeItemCard complement(1, 500, std::nullopt, std::nullopt, true);
  column.pack_start(bare, false, false);
  column.pack_start(full, false, false);
  column.pack_start(complement, false, false);
  host_->setPages(column);
  column.show_all();
  settle();
  EXPECT_EQ(texts(&bare), (std::vector<std::string>{"—", "Item", "—"}));
  const auto fullTexts = texts(&full);
  ASSERT_EQ(fullTexts.size(), 4u);
  EXPECT_EQ(fullTexts[0], "2x");
  EXPECT_EQ(fullTexts[1], "Pizza grande calabresa");
  EXPECT_EQ(fullTexts[3], "Item chegou frio");
  const auto complementTexts = texts(&complement);
  EXPECT_EQ(complementTexts[1], "Complemento");
  EXPECT_EQ(complementTexts.back(), "complemento");
  screenshot("dispute_item_cards");
}

}  // namespace
}  // namespace dispute_countdown_test
}  // namespace pdv
