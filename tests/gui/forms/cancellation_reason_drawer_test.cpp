/*
 * Drives the cancellation drawer as a user would and checks what it shows, what it answers and
 * what it leaves behind. Tests seed a store, put the order in the repository where its stored
 * state matters, open the drawer, choose a reason and then confirm or leave. The answer is a
 * pending task that finish() resolves: true after a cancellation, false from the cancel or close
 * button, and nullopt when Escape or a press on the barrier dismisses it. Server replies, fiscal
 * notes and the cash register are scripted through the fixture, and those the drawer reads while
 * loading must be set before it opens or retries.
 */
#include "pdv/widgets/forms/cancellation_reason_drawer.h"

#include <atk/atk.h>

#include "core/repositories/order_repository.h"
#include "pdv/widgets/dialogs/overlay_dialog_port.h"
#include "pdv/widgets/dialogs/widget_context.h"
#include "tests/gui/forms/forms_fixture.h"
#include "tests/gui/support/keyboard.h"
#include "ui/widgets/state_panels.h"

namespace pdv {
namespace cancellation_reason_drawer_test {
namespace {

// Adds to the shared fixture what these tests repeat: building orders and notes, opening the
// drawer and acting on it. The helpers work on drawer_, so a drawer must have been found before
// any of them is called.
class CancellationReasonDrawerTest : public test::FormsFixture {
 protected:
  // The id is made from channel and status, so order("ifood") becomes "order-ifood-open" and
  // order("ifood", "processing") becomes "order-ifood-processing". Replies scripted by order id
  // therefore stay apart within one test. The control "042" is what the drawer's title shows as
  // #042.
  static OrderModel order(const std::string& channel, const std::string& status = "open") {
    OrderModel o;
    o.id = "order-" + channel + "-" + status;
    o.tenantId = "tenant-1";
    o.storeId = "store-1";
    o.saleschannel = channel;
    o.statusCurrent = status;
    o.type = "balcony";
    o.control = "042";
    return o;
  }

  // Returns the task still pending, so the test can act on the drawer before it waits for the
  // answer. A missing drawer is reported with EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  Task<std::optional<bool>> open(OrderModel o) {
    auto task = CancellationReasonDrawer::show(page_, container_, std::move(o));
    settle();
    drawer_ = find<CancellationReasonDrawer>(*host_, "cancellation-drawer");
    EXPECT_NE(drawer_, nullptr);
    return task;
  }

  // Keeps the order of the reasons, which lets tests look for "Outro" at the back.
  std::vector<std::string> descriptions() const {
    std::vector<std::string> out;
    for (const auto& reason : drawer_->reasons()) {
      out.push_back(reason.description);
    }
    return out;
  }

  // Relies on row i showing reason i. It returns right after the click because choosing redraws
  // the list, so neither the rows nor the loop should be used past that point. An unknown
  // description marks the test failed but does not stop it.
  void choose(const std::string& description) {
    const auto& reasons = drawer_->reasons();
    for (std::size_t i = 0; i < reasons.size(); ++i) {
      if (reasons[i].description == description) {
        drawer_->reasonRows().at(i)->clicked();
        settle();
        return;
      }
    }
    ADD_FAILURE() << "no reason " << description;
  }

  // Replaces the whole text through the buffer, with no key presses, so focus plays no part. The
  // ASSERT leaves only this helper; the calling test goes on.
  void typeNote(const std::string& text) {
    ASSERT_NE(drawer_->noteView(), nullptr);
    drawer_->noteView()->get_buffer()->set_text(text);
    settle();
  }

  bool confirmEnabled() { return drawer_->actions().confirmButton().get_sensitive(); }

  static FiscalDocumentModel note(const std::string& status, std::optional<UtcTime> authorizedAt) {
    FiscalDocumentModel document;
    document.statusCurrent = status;
    document.authorizedAt = authorizedAt;
    return document;
  }

  // Borrowed from the widget tree under host_, and set anew each time a drawer is opened.
  CancellationReasonDrawer* drawer_ = nullptr;
};

TEST_F(CancellationReasonDrawerTest, CounterOrderOffersTheLocalReasonsAndOtherNeedsANote) {
  seedStore();
  const OrderModel counter = order("pdv");
  // The drawer gets its own copy of the order; the stored one is what the test later reads back as
  // "canceled".
  container_.read(storeRegistryProvider)->orders.upsert(counter);
  auto answer = open(counter);
  EXPECT_EQ(drawer_->titleLabel().get_text(), "Cancelar pedido #042");
  EXPECT_EQ(drawer_->subtitleLabel().get_text(), "Selecione um motivo para cancelar o pedido.");
  EXPECT_FALSE(drawer_->nfceHint().get_visible());
  ASSERT_EQ(drawer_->reasonRows().size(), 10u);
  EXPECT_EQ(descriptions().back(), "Outro");
  EXPECT_FALSE(confirmEnabled());
  EXPECT_TRUE(unresolvedIcons(*host_).empty());

  choose("Outro");
  ASSERT_NE(drawer_->noteView(), nullptr);
  EXPECT_TRUE(shows(drawer_->body(), "Descreva o motivo"));
  EXPECT_TRUE(shows(drawer_->body(), "Mínimo 4 caracteres"));
  // Seven characters are typed but three remain after trimming, one short of the minimum of four.
  // The next note keeps 16 after trimming and passes.
  typeNote("  abc  ");
  EXPECT_FALSE(confirmEnabled()) << "three characters once trimmed";
  typeNote(" cliente desistiu ");
  EXPECT_TRUE(confirmEnabled());
  screenshot("cancellation_drawer_other");

  // A listed reason needs no note, so the note field goes away and confirming is possible at once.
  choose("Item indisponível");
  EXPECT_EQ(drawer_->noteView(), nullptr);
  EXPECT_TRUE(confirmEnabled());
  // Coming back to "Outro" starts with an empty note, so text written earlier cannot be sent
  // unnoticed and confirming is blocked again.
  choose("Outro");
  EXPECT_EQ(drawer_->noteView()->get_buffer()->get_text(), "") << "switching away cleared it";
  EXPECT_FALSE(confirmEnabled());
  typeNote("  fechamos mais cedo ");
  drawer_->actions().confirmButton().clicked();
  EXPECT_EQ(finish(answer), std::optional<bool>(true));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Pedido cancelado"});
  EXPECT_EQ(*acknowledged_, std::vector<std::string>{counter.id});
  const auto stored = container_.read(orderRepositoryProvider)->getById(counter.id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->statusCurrent, "canceled");
  // The cancellation must also be queued as an order change. Searching the serialised record finds
  // the note without tying the test to the field that carries it.
  ASSERT_FALSE(queue_->itemsOf(ResourceType::orders).empty());
  EXPECT_NE(boost::json::serialize(queue_->itemsOf(ResourceType::orders).back().record)
                .find("fechamos mais cedo"),
            std::string::npos)
      << "the trimmed note is the observation";
}

// By the keyboard alone: Tab reaches the reasons, Space chooses one (read as
// a radio button, checked) and the focus stays on it although the list is
// drawn again; "Outro" hands it to its note, named by its caption, and Tab
// leaves the note without typing into it.
TEST_F(CancellationReasonDrawerTest, TheReasonsAreRadioChoicesTheKeyboardReachesAndKeeps) {
  seedStore();
  const OrderModel counter = order("pdv");
  container_.read(storeRegistryProvider)->orders.upsert(counter);
  test::giveKeyboardFocus(*window_);
  auto answer = open(counter);
  // Fetches the rows on every call because a choice redraws them and older pointers may no longer
  // match. Gives -1 when the focus is elsewhere, for example in the note.
  auto rowIndex = [this]() -> int {
    const auto rows = drawer_->reasonRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (window_->get_focus() == rows[i]) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  // Reads the state a screen reader would get, not the drawing. The state set comes with a
  // reference of its own that must be released, while the accessible object is only borrowed.
  auto checked = [](Gtk::Widget& row) {
    AtkObject* accessible = gtk_widget_get_accessible(row.gobj());
    AtkStateSet* states = atk_object_ref_state_set(accessible);
    const bool on = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
    g_object_unref(states);
    return on;
  };
  // The limit of 20 presses turns an unreachable list into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 20 && rowIndex() < 0; ++i) {
    test::pressKey(*window_, GDK_KEY_Tab);
    settle();
  }
  ASSERT_EQ(rowIndex(), 0) << "Tab reaches the first reason";
  EXPECT_EQ(
      atk_object_get_role(gtk_widget_get_accessible(GTK_WIDGET(drawer_->reasonRows()[0]->gobj()))),
      ATK_ROLE_RADIO_BUTTON);
  EXPECT_FALSE(checked(*drawer_->reasonRows()[0]));
  // Each reason is a Tab stop of its own, so one more press moves from row 0 to row 1 without
  // choosing anything.
  test::pressKey(*window_, GDK_KEY_Tab);
  settle();
  ASSERT_EQ(rowIndex(), 1);
  test::pressKey(*window_, GDK_KEY_space);
  settle();
  EXPECT_EQ(rowIndex(), 1) << "the focus stays on the reason chosen";
  EXPECT_TRUE(checked(*drawer_->reasonRows()[1]));
  EXPECT_FALSE(checked(*drawer_->reasonRows()[0]));
  EXPECT_TRUE(confirmEnabled());

  // A counter order has ten reasons, so last is 9 and eight presses lead there from row 1, well
  // within the limit.
  const int last = static_cast<int>(drawer_->reasonRows().size()) - 1;
  for (int i = 0; i < 20 && rowIndex() != last; ++i) {
    test::pressKey(*window_, GDK_KEY_Tab);
    settle();
  }
  ASSERT_EQ(descriptions().back(), "Outro");
  ASSERT_EQ(rowIndex(), last);
  test::pressKey(*window_, GDK_KEY_space);
  settle();
  ASSERT_NE(drawer_->noteView(), nullptr);
  EXPECT_EQ(window_->get_focus(), drawer_->noteView()) << "the note takes the focus";
  EXPECT_STREQ(
      atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(drawer_->noteView()->gobj()))),
      "Descreva o motivo");
  // "loja" has exactly the four characters required, so confirming becomes possible. If Tab were
  // typed into the note, the buffer would hold a fifth character and the comparison below would
  // fail.
  test::typeText(*window_, "loja");
  test::pressKey(*window_, GDK_KEY_Tab);
  settle();
  EXPECT_NE(window_->get_focus(), drawer_->noteView()) << "Tab moves on";
  EXPECT_EQ(drawer_->noteView()->get_buffer()->get_text(), "loja");
  EXPECT_TRUE(confirmEnabled());
  pressEscape();
  EXPECT_EQ(finish(answer), std::nullopt);
}

// The list for a 99 order is chosen from its delivery type while the order is open. These orders
// are never confirmed, so they need not be stored.
TEST_F(CancellationReasonDrawerTest, NinetyNineReasonsFollowTheDeliveryTypeAndTheStatus) {
  seedStore();
  struct Case {
    std::optional<std::int64_t> deliveryType;
    std::string status;
    std::size_t count;
    std::string subtitle;
    std::string other;
  };
  // A missing delivery type gives the same nine reasons as type 1, and type 2 gives twelve. A
  // finished order gets ten even with type 2, along with the subtitle of a counter order and
  // another code for the last reason: the status decides before the delivery type.
  const std::vector<Case> cases{
      {1, "open", 9, "O motivo será enviado para a 99.", "1080"},
      {std::nullopt, "open", 9, "O motivo será enviado para a 99.", "1080"},
      {2, "open", 12, "O motivo será enviado para a 99.", "1080"},
      {2, "finished", 10, "Selecione um motivo para cancelar o pedido.", "99"},
  };
  for (const auto& c : cases) {
    // The -1 only labels a missing delivery type in failure output, as in "open -1"; the order
    // itself keeps it empty.
    SCOPED_TRACE(c.status + " " + std::to_string(c.deliveryType.value_or(-1)));
    OrderModel o = order("food99", c.status);
    o.food99 = OrderFood99{};
    o.food99->deliveryType = c.deliveryType;
    auto answer = open(o);
    EXPECT_EQ(drawer_->reasonRows().size(), c.count);
    EXPECT_EQ(drawer_->subtitleLabel().get_text(), c.subtitle);
    EXPECT_EQ(drawer_->reasons().back().cancelCodeId, c.other);
    if (c.count == 12) {
      screenshot("cancellation_drawer_food99");
    }
    // Each drawer is closed before the next round, so the lookup in open() cannot find the
    // previous one.
    drawer_->actions().cancelButton().clicked();
    EXPECT_EQ(finish(answer), std::optional<bool>(false));
  }
}

TEST_F(CancellationReasonDrawerTest, IfoodReasonsComeFromTheServerPerOrder) {
  seedStore();
  OrderModel ifood = order("ifood");
  container_.read(storeRegistryProvider)->orders.upsert(ifood);
  // Must be in place before open(), which starts the request for this order's reasons.
  calls_->setReasonsReply(
      ifood.id,
      boost::json::object{
          {"reasons",
           boost::json::array{
               boost::json::object{{"description", "Pedido duplicado"}, {"cancelCodeId", "501"}},
               boost::json::object{{"description", "Outro"}, {"cancelCodeId", "99"}}}}});
  auto answer = open(ifood);
  // The reasons arrive asynchronously; until loading ends there is no list to compare.
  ASSERT_TRUE(waitFor([&] { return !drawer_->loading(); }));
  EXPECT_EQ(lastRpc("ifood-cancellation-reasons").at("orderId"), boost::json::value(ifood.id));
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"Pedido duplicado", "Outro"}));
  EXPECT_EQ(drawer_->subtitleLabel().get_text(), "O motivo será exibido para o cliente no iFood.");
  screenshot("cancellation_drawer_ifood");
  choose("Pedido duplicado");
  drawer_->actions().confirmButton().clicked();
  EXPECT_EQ(finish(answer), std::optional<bool>(true));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Cancelamento solicitado ao iFood"});
  // Confirming only asks iFood to cancel, so the order rests at "canceling" rather than
  // "canceled", in line with the toast.
  EXPECT_EQ(container_.read(orderRepositoryProvider)->getById(ifood.id)->statusCurrent,
            "canceling");
}

TEST_F(CancellationReasonDrawerTest, IfoodReasonsMissingOrFailingShowTheirPlaceholders) {
  seedStore();
  const OrderModel empty = order("ifood");
  // A "reasons" value that is not an array counts as having no reasons and leads to the empty
  // placeholder, not to the error one.
  calls_->setReasonsReply(empty.id, boost::json::object{{"reasons", "nenhum"}});
  {
    auto answer = open(empty);
    ASSERT_TRUE(waitFor([&] { return !drawer_->loading(); }));
    EXPECT_TRUE(shows(drawer_->body(), "Sem motivos disponíveis"));
    EXPECT_TRUE(shows(drawer_->body(), "Este pedido não pode ser cancelado aqui no momento."));
    EXPECT_FALSE(confirmEnabled());
    drawer_->closeButton().clicked();
    EXPECT_EQ(finish(answer), std::optional<bool>(false));
  }
  OrderModel failing = order("ifood", "processing");
  // The message given by the server is shown to the user word for word.
  calls_->failReasons(failing.id, "upstream", "Pedido não encontrado no iFood");
  auto answer = open(failing);
  ASSERT_TRUE(waitFor([&] { return !drawer_->loading(); }));
  EXPECT_EQ(drawer_->errorMessage(), "Pedido não encontrado no iFood");
  auto* error = find<ErrorState>(drawer_->body(), "cancellation-error");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->messageLabel().get_text(), "Pedido não encontrado no iFood");
  screenshot("cancellation_drawer_error");
  // The failure has to be lifted and the new reply set before the retry click, since the click
  // starts the next request.
  calls_->clearReasonsFailure(failing.id);
  calls_->setReasonsReply(
      failing.id, boost::json::object{
                      {"reasons", boost::json::array{boost::json::object{
                                      {"description", "Loja fechada"}, {"cancelCodeId", "502"}}}}});
  error->retryButton().clicked();
  // Asking for reasons as well keeps the wait from ending on the failed state, where loading is
  // already false.
  ASSERT_TRUE(waitFor([&] { return !drawer_->loading() && !drawer_->reasons().empty(); }));
  // One request for the first order, one that failed and one from the retry.
  EXPECT_EQ(rpcCount("ifood-cancellation-reasons"), 3u);
  EXPECT_EQ(descriptions(), std::vector<std::string>{"Loja fechada"});

  // A malformed reason is a loading failure of its own.
  calls_->setReasonsReply(
      failing.id,
      boost::json::object{
          {"reasons", boost::json::array{boost::json::object{{"description", "sem código"}}}}});
  drawer_->retry();
  ASSERT_TRUE(waitFor([&] { return !drawer_->loading(); }));
  // With no server message to show, the drawer falls back to a general text, and the log names the
  // order.
  EXPECT_EQ(drawer_->errorMessage(), "Não foi possível carregar os motivos. Tente novamente.");
  EXPECT_TRUE(logs_.contains(spdlog::level::err,
                             "Failed to load cancellation reasons for order " + failing.id));
  pressEscape();
  EXPECT_EQ(finish(answer), std::nullopt) << "dismissed";
  // A press on the dimmed barrier left of the drawer dismisses it too.
  auto pressed = open(failing);
  pointAt(*window_, 40, 400, true, false);
  EXPECT_EQ(finish(pressed), std::nullopt) << "dismissed by the barrier";
}

TEST_F(CancellationReasonDrawerTest, RecentNfceIsCancelledWithTheOrderAndTheDrawerHoldsMeanwhile) {
  seedStore();
  const OrderModel counter = order("pdv");
  container_.read(storeRegistryProvider)->orders.upsert(counter);
  // Authorised five minutes ago, the note can still be cancelled together with the order, so no
  // hint is shown.
  fiscal_->notes[counter.id] = note("issued", deviceNowUtc() - std::chrono::minutes(5));
  // The fiscal fake keeps the request in held until the test completes it, which freezes the
  // drawer while it is submitting.
  fiscal_->hold = true;
  auto answer = open(counter);
  EXPECT_FALSE(drawer_->nfceHint().get_visible());
  choose("O pedido está duplicado");
  drawer_->actions().confirmButton().clicked();
  ASSERT_TRUE(waitFor([&] { return fiscal_->held.has_value(); }));
  EXPECT_TRUE(drawer_->submitting());
  EXPECT_TRUE(drawer_->submittingLayer().get_visible());
  EXPECT_FALSE(drawer_->closeButton().get_sensitive());
  EXPECT_FALSE(drawer_->actions().cancelButton().get_sensitive());
  screenshot("cancellation_drawer_submitting");
  // Both ways out are tried although the button is already disabled: clicked() emits the signal
  // directly, so the drawer itself has to ignore it.
  pressEscape();
  drawer_->actions().cancelButton().clicked();
  EXPECT_EQ(host_->openCount(), 1u) << "no dismissal while cancelling";
  EXPECT_EQ(fiscal_->cancelCalls.size(), 1u);
  fiscal_->held->complete(FiscalCancellationResult{FiscalCancellationStatus::cancelled, {}, {}});
  EXPECT_EQ(finish(answer), std::optional<bool>(true));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Pedido e NFC-e cancelados"});
}

TEST_F(CancellationReasonDrawerTest, RefusedNfceCancellationKeepsTheDrawerOpen) {
  seedStore();
  const OrderModel counter = order("pdv");
  container_.read(storeRegistryProvider)->orders.upsert(counter);
  fiscal_->notes[counter.id] = note("issued", deviceNowUtc() - std::chrono::minutes(1));
  // The results are used in order, one per attempt. The first carries a message, which becomes the
  // toast; the second has none, so the toast falls back to a general text.
  fiscal_->cancelResults.push_back(
      FiscalCancellationResult{FiscalCancellationStatus::rejected, "Rejeição 501", {}});
  fiscal_->cancelResults.push_back(
      FiscalCancellationResult{FiscalCancellationStatus::timeout, std::nullopt, {}});
  auto answer = open(counter);
  choose("Item indisponível");
  drawer_->actions().confirmButton().clicked();
  ASSERT_TRUE(waitFor([&] { return !drawer_->submitting() && !toastTexts().empty(); }));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Rejeição 501"});
  EXPECT_TRUE(logs_.contains(spdlog::level::warn,
                             "NFC-e cancellation rejected for order " + counter.id + ": rejected"));
  // Confirming again without choosing shows that the reason survives a refusal.
  drawer_->actions().confirmButton().clicked();
  ASSERT_TRUE(waitFor([&] { return toastTexts().size() == 2; }));
  EXPECT_EQ(toastTexts().back(), "Não foi possível cancelar a NFC-e");
  // The note goes first: while its cancellation is refused, the stored order stays open.
  EXPECT_EQ(container_.read(orderRepositoryProvider)->getById(counter.id)->statusCurrent, "open");
  EXPECT_EQ(host_->openCount(), 1u);
  drawer_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(answer), std::optional<bool>(false));
}

TEST_F(CancellationReasonDrawerTest,
       NfceThatCannotBeCancelledIsExplainedAndFinishedOrdersUseTheRegister) {
  seedStore();
  OrderModel finished = order("pdv", "finished");
  finished.totalPriceCents = 0;
  container_.read(storeRegistryProvider)->orders.upsert(finished);
  // A contingency note has no authorisation time yet. It brings up the hint but does not block
  // cancelling the order.
  fiscal_->notes[finished.id] = note("contingency", std::nullopt);
  ports_.cashRegister->enabled = true;
  CashierModel cashier;
  cashier.id = "cash-1";
  ports_.cashRegister->open = cashier;
  auto answer = open(finished);
  ASSERT_TRUE(drawer_->nfceHint().get_visible());
  EXPECT_TRUE(shows(drawer_->nfceHint(),
                    "Esta venda tem NFC-e em contingência, que ainda não chegou à SEFAZ. Não há "
                    "como cancelar na SEFAZ o que ela ainda não recebeu: a nota será transmitida e "
                    "cancelada automaticamente depois."));
  screenshot("cancellation_drawer_nfce_hint");
  choose("A loja só abrirá mais tarde");
  drawer_->actions().confirmButton().clicked();
  // Waits for either ending, so a refused cancellation also ends the wait and the checks below
  // report it.
  ASSERT_TRUE(waitFor([&] { return answer.isReady() || !drawer_->submitting(); }));
  // Cancelling a finished order looks up the register once, for the order's store and the current
  // user.
  ASSERT_EQ(ports_.cashRegister->loads.size(), 1u);
  EXPECT_EQ(ports_.cashRegister->loads[0],
            (std::pair<std::string, std::string>{"store-1", "user-1"}));
  EXPECT_TRUE(fiscal_->cancelCalls.empty()) << "a contingency note is not cancelled with it";
  EXPECT_EQ(finish(answer), std::optional<bool>(true));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Pedido cancelado"});
}

TEST_F(CancellationReasonDrawerTest, TheWorkflowsDialogPortOpensTheDrawerAndAnswersItsOutcome) {
  seedStore();
  const OrderModel counter = order("pdv");
  container_.read(storeRegistryProvider)->orders.upsert(counter);
  // The port opens the drawer itself, so open() is bypassed and drawer_ is set by hand.
  OverlayDialogPort port(container_);
  auto back = port.cancellationReason(WidgetContext::of(page_), counter);
  settle();
  drawer_ = find<CancellationReasonDrawer>(*host_, "cancellation-drawer");
  ASSERT_NE(drawer_, nullptr);
  EXPECT_EQ(drawer_->titleLabel().get_text(), "Cancelar pedido #042");
  drawer_->actions().cancelButton().clicked();
  EXPECT_EQ(finish(back), std::optional<bool>(false));

  auto cancelled = port.cancellationReason(WidgetContext::of(page_), counter);
  settle();
  // The second request builds a new drawer; without this lookup choose() would still act on the
  // one already closed.
  drawer_ = find<CancellationReasonDrawer>(*host_, "cancellation-drawer");
  ASSERT_NE(drawer_, nullptr);
  choose("Item indisponível");
  drawer_->actions().confirmButton().clicked();
  EXPECT_EQ(finish(cancelled), std::optional<bool>(true));
  EXPECT_EQ(toastTexts(), std::vector<std::string>{"Pedido cancelado"});
}

}  // namespace
}  // namespace cancellation_reason_drawer_test
}  // namespace pdv
