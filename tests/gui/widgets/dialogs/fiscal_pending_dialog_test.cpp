/*
 * Drives FiscalPendingDialog through a provider container whose backlog, sync queue and clock
 * belong to the fixture. A test puts records into the backlog, either before opening or through an
 * invalidation while the dialog is up, lets the main loop settle and then reads labels by widget
 * name or visible text. Button presses end in the fake queue, the toast list or the real GTK
 * clipboard. The closing test needs no window: it checks the time wording on fixed values.
 */
#include "pdv/widgets/dialogs/fiscal_pending_dialog.h"

#include "core/providers/repository_providers.h"
#include "core/providers/time_providers.h"
#include "core/sync/sync_queue_service.h"
#include "core/utils/local_time_zone.h"
#include "pdv/display/date_time_display.h"
#include "pdv/fiscal/fiscal_pending_texts.h"
#include "pdv/shell/chrome_launchers.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"

namespace pdv {
namespace fiscal_pending_dialog_test {
namespace {

using namespace std::chrono_literals;

// Stands in for the real queue. Only the retry does anything: it counts the call and answers with
// `connected`, which a test flips between clicks to get either toast.
struct RetryingQueue : SyncQueueService {
  bool connected = true;
  int retries = 0;
  Task<std::string> enqueue(boost::json::object, ResourceType) override { co_return ""; }
  Task<void> removeItem(std::string) override { co_return; }
  void forgetTenant(const std::string&) override {}
  Task<bool> retryResourceKeepingHistory() override {
    ++retries;
    co_return connected;
  }
};

class FiscalPendingDialogTest : public test::DialogFixture {
 protected:
  // The base is built before `health_` and `queue_`, so these lambdas may only run once
  // construction is over; they read the members at call time. The clock pointer has an empty
  // deleter because `time_` is a fixture member and must not be deleted through the shared_ptr.
  FiscalPendingDialogTest()
      : DialogFixture({
            overrideWith(fiscalTransmissionHealthProvider, [this](Ref&) { return health_; }),
            overrideWith(syncQueueServiceProvider,
                         [this](Ref&) -> std::shared_ptr<SyncQueueService> { return queue_; }),
            overrideWith(clockProvider,
                         [this](Ref&) { return std::shared_ptr<Clock>(&time_, [](Clock*) {}); }),
            fiscalPendingDialogLauncherOverride(),
        }) {}

  UtcTime now() const { return std::chrono::floor<std::chrono::microseconds>(time_.nowUtc()); }

  // Numbers records in call order: the first is ev-1, order-1, nº 101, the second ev-2, order-2,
  // nº 102. The clipboard test spells these values out, so adding or reordering calls there
  // changes its expected report.
  FiscalPendingTransmission item(FiscalPendingKind kind, std::chrono::minutes age,
                                 std::int64_t retries = 0, std::string status = "pending") {
    FiscalPendingTransmission t;
    t.eventId = "ev-" + std::to_string(++counter_);
    t.orderId = "order-" + std::to_string(counter_);
    t.serie = "1";
    t.nNf = std::to_string(100 + counter_);
    t.createdAt = now() - age;
    t.retryCount = retries;
    t.status = std::move(status);
    t.kind = kind;
    return t;
  }

  // Changing `health_` alone would leave the provider with its earlier value; the invalidation
  // makes it read the member again, and settling lets an open dialog redraw before the caller
  // looks at it.
  void setHealth(std::vector<FiscalPendingTransmission> items) {
    health_.items = std::move(items);
    container_.invalidate(fiscalTransmissionHealthProvider);
    settle();
  }

  // Hands back the still pending task of the dialog. The caller closes the dialog first and runs
  // the task to completion afterwards.
  Task<void> open() {
    auto shown = FiscalPendingDialog::show(page_, container_);
    settle();
    return shown;
  }

  std::string labelText(const std::string& name) {
    auto* label = named<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : std::string("<none>");
  }

  FiscalTransmissionHealth health_;
  std::shared_ptr<RetryingQueue> queue_ = std::make_shared<RetryingQueue>();
  int counter_ = 0;
};

TEST_F(FiscalPendingDialogTest, AnEmptyBacklogIsAllSentWithTheHintAndNoButtons) {
  auto shown = open();
  EXPECT_EQ(labelText("fiscal-pending-title"), "Tudo enviado");
  EXPECT_TRUE(showsText("Nenhuma nota emitida neste caixa está esperando para subir."));
  EXPECT_TRUE(showsText(
      "Quando a SEFAZ não responde, o caixa emite a nota por conta própria e ela fica guardada "
      "aqui até ser transmitida. Esta tela mostra essa espera."));
  EXPECT_EQ(button("Tentar enviar agora"), nullptr);
  EXPECT_EQ(button("Copiar para o suporte"), nullptr);
  screenshot("fiscal_pending_empty");
  host_->closeTop();
  test::runToCompletion(std::move(shown));
}

// Opens through the launcher provider instead of calling `show`, so no task is held here and
// settling after the close is enough.
TEST_F(FiscalPendingDialogTest, TheChromeFiscalIndicatorOpensThisDialog) {
  const auto launch = container_.read(fiscalPendingDialogLauncherProvider);
  ASSERT_TRUE(launch);
  launch(page_);
  settle();
  EXPECT_EQ(labelText("fiscal-pending-title"), "Tudo enviado");
  host_->closeTop();
  settle();
}

// One dialog stays open through every backlog below, so each expectation also proves that the
// previous title and deadline were replaced.
TEST_F(FiscalPendingDialogTest, TheCardFollowsTheBacklogWhileOpen) {
  auto shown = open();
  // Waiting records that are not signed notes: amber, counting 0 notes.
  setHealth(
      {item(FiscalPendingKind::numbering, 10min), item(FiscalPendingKind::noteIdentity, 5min)});
  EXPECT_EQ(labelText("fiscal-pending-title"), "0 notas emitidas em contingência");
  EXPECT_EQ(labelText("fiscal-pending-deadline"), "<none>");

  // The limit is 24h from creation: an age of 19h45min leaves 4h15min, still above the critical
  // threshold.
  setHealth({item(FiscalPendingKind::signedNote, 20h - 15min)});
  EXPECT_EQ(labelText("fiscal-pending-title"), "1 nota emitida em contingência");
  EXPECT_EQ(labelText("fiscal-pending-deadline"), "A mais antiga precisa subir em 4h15min.");
  screenshot("fiscal_pending_contingency");

  // Exactly four hours left is critical.
  setHealth({item(FiscalPendingKind::signedNote, 20h), item(FiscalPendingKind::signedNote, 1h)});
  // The title counts both notes while the deadline follows the older one: 24h - 20h = 4h, written
  // without a minutes part.
  EXPECT_EQ(labelText("fiscal-pending-title"), "2 notas não conseguiram subir");
  EXPECT_EQ(labelText("fiscal-pending-deadline"), "A mais antiga precisa subir em 4h.");

  // At 25h the deadline has passed, so a fixed sentence replaces the remaining time. The "failed"
  // status adds "envio pausado" after the count of attempts.
  setHealth({item(FiscalPendingKind::signedNote, 25h, 3, "failed")});
  EXPECT_EQ(labelText("fiscal-pending-title"), "1 nota não conseguiu subir");
  EXPECT_EQ(labelText("fiscal-pending-deadline"),
            "A nota mais antiga passou do prazo de 24 horas para transmissão. Chame o suporte.");
  EXPECT_TRUE(showsText("3 tentativas sem sucesso · envio pausado"));
  screenshot("fiscal_pending_critical");

  setHealth({});
  EXPECT_EQ(labelText("fiscal-pending-title"), "Tudo enviado");
  host_->closeTop();
  test::runToCompletion(std::move(shown));
}

// The backlog is in place before the dialog opens, so no invalidation is needed.
TEST_F(FiscalPendingDialogTest, RetryReportsTheConnectionAndCopyPutsTheReportOnTheClipboard) {
  auto signed1 = item(FiscalPendingKind::signedNote, 2h, 1);
  signed1.lastError = "Rejeição 999: erro não catalogado";
  // Without a series the report heading falls back to "Nota fiscal", even though `nNf` still holds
  // 102, and the missing order prints as "-".
  auto numbering = item(FiscalPendingKind::numbering, 30min);
  numbering.orderId.clear();
  numbering.serie.clear();
  health_.items = {signed1, numbering};
  auto shown = open();
  EXPECT_TRUE(showsText("1 tentativa sem sucesso"));
  EXPECT_TRUE(showsText("Rejeição 999: erro não catalogado"));
  EXPECT_TRUE(showsText("Nota fiscal"));
  EXPECT_TRUE(unresolvedIcons(*host_->topmost()).empty());

  click("Tentar enviar agora");
  EXPECT_EQ(container_.read(toastProvider).back().message, "Reenviando…");
  EXPECT_EQ(container_.read(toastProvider).back().type, ToastType::info);
  // The same button now gets false from the queue, which selects the offline message. Toasts pile
  // up, hence `back()`.
  queue_->connected = false;
  click("Tentar enviar agora");
  EXPECT_EQ(container_.read(toastProvider).back().message,
            "Sem conexão. As notas sobem sozinhas quando a internet voltar.");
  EXPECT_EQ(queue_->retries, 2);

  click("Copiar para o suporte");
  EXPECT_EQ(container_.read(toastProvider).back().message, "Copiado");
  // Dates go through the same formatter and local time zone as the dialog's report, so the
  // comparison holds whatever zone the machine is set to. The second record has no error and
  // therefore no "Erro" line.
  const std::string expected =
      "Notas fiscais aguardando envio\n"
      "---\n"
      "Série 1 · nº 101 · Nota em contingência (com XML)\n"
      "Emitida em: " +
      DateTimeDisplayExtensions::localDateTime(signed1.createdAt, now(), &localTimeZone()) +
      "\n"
      "Tentativas: 1\n"
      "Pedido: order-1\n"
      "Evento: ev-1\n"
      "Erro: Rejeição 999: erro não catalogado\n"
      "---\n"
      "Nota fiscal · Registro de numeração\n"
      "Emitida em: " +
      DateTimeDisplayExtensions::localDateTime(numbering.createdAt, now(), &localTimeZone()) +
      "\n"
      "Tentativas: 0\n"
      "Pedido: -\n"
      "Evento: ev-2\n";
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), expected);
  host_->closeTop();
  test::runToCompletion(std::move(shown));
}

// Units are cut, not rounded: 59min59s reads "59min" and 3h5min59s reads "3h5min". Zero minutes
// vanish after a whole hour but stay when nothing else is left, as in "0min".
TEST(FiscalPendingTextsTest, TimeLeftAndAgeReadInWholeUnits) {
  struct Case {
    std::chrono::milliseconds left;
    const char* text;
  };
  const std::vector<Case> cases{
      {59min + 59s, "59min"}, {2h, "2h"}, {3h + 5min + 59s, "3h5min"}, {0ms, "0min"}};
  for (const Case& c : cases) {
    EXPECT_EQ(fiscalTimeLeft(c.left), c.text);
  }
  // A fixed instant keeps the ages exact. Less than a minute ago and a time in the future both
  // read "Agora", and hours turn into days at exactly 24h.
  const UtcTime now{std::chrono::seconds(1'734'190'000)};
  EXPECT_EQ(DateTimeDisplayExtensions::timeAgo(now - 30s, now), "Agora");
  EXPECT_EQ(DateTimeDisplayExtensions::timeAgo(now + 1h, now), "Agora");
  EXPECT_EQ(DateTimeDisplayExtensions::timeAgo(now - (59min + 59s), now), "59min");
  EXPECT_EQ(DateTimeDisplayExtensions::timeAgo(now - 3h, now), "3h");
  EXPECT_EQ(DateTimeDisplayExtensions::timeAgo(now - 24h, now), "1d");
}

}  // namespace
}  // namespace fiscal_pending_dialog_test
}  // namespace pdv
