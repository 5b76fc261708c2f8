/*
 * Runs the courier pairing prompt against a fake board and a fake service. A test fills the
 * board's list, before the prompt starts or through set(), which also signals the change; the
 * prompt opens a dialog for a claimed request, and a click on it reaches the service. The tests
 * then read the recorded calls, the toasts, the board's counters and the number of open dialogs.
 * Board, service and the enabled flag must be prepared before startPrompt(), since the prompt
 * reads them from there on.
 */
#include "pdv/widgets/dialogs/courier_pairing_prompt.h"

#include <deque>

#include "pdv/couriers/courier_app_service.h"
#include "pdv/couriers/courier_board.h"
#include "pdv/couriers/courier_pairing_board.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"

namespace pdv {
namespace courier_pairing_prompt_test {
namespace {

// Filling pending directly changes the list silently, as if it had been there before the prompt;
// set() also emits. scheduleLoad() just counts, so no reload ever alters the list behind the
// test's back.
struct FakeBoard : CourierPairingBoard {
  std::vector<CourierPairing> pending;
  Signal<std::vector<CourierPairing>> changed;
  std::vector<std::string> dropped;
  int loads = 0;

  std::vector<CourierPairing> pendingPairings() const override { return pending; }
  Signal<std::vector<CourierPairing>>& pendingPairingsChanged() override { return changed; }
  // Removes the request without emitting, so a drop by itself does not make the prompt look at the
  // list again.
  void dropPairing(const std::string& id) override {
    dropped.push_back(id);
    std::erase_if(pending, [&](const CourierPairing& p) { return p.id == id; });
  }
  void scheduleLoad() override { ++loads; }
  void set(std::vector<CourierPairing> list) {
    pending = std::move(list);
    changed.emit(pending);
  }
};

struct FakeCourierService : CourierAppService {
  std::vector<std::string> calls;  // "approve:<id>" / "reject:<id>"
  // One entry is used up per call, in order. A call succeeds when the queue is empty or its entry
  // is nullopt.
  std::deque<std::optional<CourierAppException>> failures;

  Task<CourierPairing> approvePairing(std::string id) override { return answer("approve:" + id); }
  Task<CourierPairing> rejectPairing(std::string id) override { return answer("reject:" + id); }

 private:
  // A coroutine, so the failure reaches whoever awaits the task. The text is taken by value
  // because a reference to the caller's temporary could dangle once the coroutine suspends.
  // Success returns an empty pairing, so a name in the toast has to come from the request, not
  // from the answer.
  Task<CourierPairing> answer(std::string call) {
    calls.push_back(call);
    std::optional<CourierAppException> failure;
    if (!failures.empty()) {
      failure = failures.front();
      failures.pop_front();
    }
    if (failure) {
      throw *failure;
    }
    co_return CourierPairing{};
  }
};

CourierPairing pairing(const std::string& id, CourierPairingStatus status,
                       std::optional<std::string> name, std::string phone = "11987654321") {
  CourierPairing p;
  p.id = id;
  p.status = status;
  p.account = CourierAccount{"acc-" + id, std::move(phone), std::move(name)};
  return p;
}

class CourierPairingPromptTest : public test::DialogFixture {
 protected:
  // The base is built before this class's members, so board_ and service_ do not exist yet. The
  // lambdas read them later, when a provider is first used; copying the values here would read
  // unbuilt members. For the same reason a test can still change enabled_ before it starts the
  // prompt.
  CourierPairingPromptTest()
      : DialogFixture({
            overrideWith(courierAppEnabledProvider, [this](Ref&) { return enabled_; }),
            overrideWith(courierAppServiceProvider,
                         [this](Ref&) -> std::shared_ptr<CourierAppService> { return service_; }),
            overrideWith(
                courierPairingBoardProvider,
                [this](Ref&) -> std::shared_ptr<CourierPairingBoard> { return board_; }),
        }) {}

  void startPrompt() {
    prompt_ = std::make_unique<CourierPairingPrompt>(container_, child_);
    host_->setPages(*prompt_);
    settle();
  }

  // Returns the first text with the question's fixed words, or an empty string when no such dialog
  // is open.
  std::string dialogText() {
    for (const std::string& text : texts()) {
      if (text.find("quer entrar como motoboy") != std::string::npos) {
        return text;
      }
    }
    return {};
  }

  bool enabled_ = true;
  std::shared_ptr<FakeBoard> board_ = std::make_shared<FakeBoard>();
  std::shared_ptr<FakeCourierService> service_ = std::make_shared<FakeCourierService>();
  Gtk::Label child_{"Seção aberta"};
  // Declared last and so destroyed first, while the child it wraps and the board it listens to
  // still exist.
  std::unique_ptr<CourierPairingPrompt> prompt_;
};

// p0 is still open and is passed over. p1 shows its name without the outer spaces, followed by the
// phone; p2 has no name and shows the phone alone.
TEST_F(CourierPairingPromptTest, ClaimedRequestsAreShownOneAfterTheOther) {
  board_->pending = {pairing("p0", CourierPairingStatus::open, "Zé"),
                     pairing("p1", CourierPairingStatus::claimed, "  Carlos Lima "),
                     pairing("p2", CourierPairingStatus::claimed, std::nullopt)};
  startPrompt();
  ASSERT_EQ(host_->openCount(), 1u) << "one dialog at a time";
  EXPECT_EQ(dialogText(), "Carlos Lima · (11) 98765-4321 quer entrar como motoboy");
  auto* frame = dynamic_cast<DialogRoot*>(host_->topmost())->frame();
  EXPECT_EQ(frame->titleLabel()->get_text(), "Novo motoboy");
  screenshot("courier_pairing_approval");
  click("Aprovar");
  EXPECT_EQ(service_->calls, (std::vector<std::string>{"approve:p1"}));
  EXPECT_EQ(toastTexts().back(), "Carlos Lima agora é motoboy da loja");
  EXPECT_EQ(board_->loads, 1);

  // No set() came in between: the prompt moves on to p2 by itself once p1 is decided.
  ASSERT_EQ(host_->openCount(), 1u) << "the next claimed request follows";
  EXPECT_EQ(dialogText(), "(11) 98765-4321 quer entrar como motoboy");
  click("Recusar");
  EXPECT_EQ(service_->calls.back(), "reject:p2");
  EXPECT_EQ(toastTexts().size(), 1u) << "no toast for a rejection";
  EXPECT_EQ(board_->loads, 2);
  EXPECT_EQ(host_->openCount(), 0u) << "an open request is never shown";
}

TEST_F(CourierPairingPromptTest, FinalFailuresDropTheRequestOthersOfferItAgain) {
  struct Case {
    int status;
    std::string message;
    std::string toast;
    bool dropped;
  };
  // 410, 404 and 409 are final: each has its own wording and the request is dropped. Status 0 and
  // 500 show the exception's message as it is and keep the request.
  const std::vector<Case> cases{
      {410, "Gone", "O QR venceu. Gere outro em Adicionar motoboy.", true},
      {404, "Not found", "Esse pedido de entrada não existe mais", true},
      {409, "Conflict", "Esse pedido de entrada já foi decidido", true},
      {0, "Sem conexão", "Sem conexão", false},
      {500, "Erro 500", "Erro 500", false},
  };
  startPrompt();
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    // A fresh id for each case, p0 to p4, so that what happened to one request cannot hide the
    // next.
    const std::string id = "p" + std::to_string(index++);
    service_->failures.push_back(CourierAppException(c.status, std::nullopt, c.message));
    board_->set({pairing(id, CourierPairingStatus::claimed, "Ana")});
    settle();
    ASSERT_EQ(host_->openCount(), 1u);
    click("Aprovar");
    EXPECT_EQ(toastTexts().back(), c.toast);
    // The emptiness test guards back(), which is undefined on an empty vector. For p3 the last
    // dropped id is still p2, so the comparison gives false, as the case expects.
    EXPECT_EQ(!board_->dropped.empty() && board_->dropped.back() == id, c.dropped);
    if (!c.dropped) {
      // The next change of the board's list offers it again.
      EXPECT_EQ(host_->openCount(), 0u);
      board_->set({pairing(id, CourierPairingStatus::claimed, "Ana")});
      settle();
      ASSERT_EQ(host_->openCount(), 1u);
      // The single queued failure is used up, so this call succeeds and closes the dialog, leaving
      // none open for the next case.
      click("Recusar");
    }
  }
}

// Unlike a failed call, closing counts as the operator's answer for this id: the same request in a
// later list opens nothing, and neither the service nor a reload is called.
TEST_F(CourierPairingPromptTest, ClosingWithoutADecisionNeverOffersItAgain) {
  startPrompt();
  board_->set({pairing("p1", CourierPairingStatus::claimed, "Ana")});
  settle();
  ASSERT_EQ(host_->openCount(), 1u);
  dynamic_cast<DialogRoot*>(host_->topmost())->frame()->closeButton()->clicked();
  settle();
  EXPECT_TRUE(service_->calls.empty());
  EXPECT_EQ(board_->loads, 0);
  board_->set({pairing("p1", CourierPairingStatus::claimed, "Ana")});
  settle();
  EXPECT_EQ(host_->openCount(), 0u);
}

TEST_F(CourierPairingPromptTest, NothingIsShownWhileTheStoreDoesNotUseTheCourierApp) {
  enabled_ = false;
  board_->pending = {pairing("p1", CourierPairingStatus::claimed, "Ana")};
  startPrompt();
  // Covers the second way in: the list was there at the start, and now it is signalled as well.
  // Both must stay silent.
  board_->set(board_->pending);
  settle();
  EXPECT_EQ(host_->openCount(), 0u);
}

// A name of nothing but spaces counts as missing. The eleven digits are split 2, 5 and 4: 11,
// 98765, 4321.
TEST(CourierAccountLabelTest, NameElseFormattedPhone) {
  EXPECT_EQ(courierAccountLabel(CourierAccount{"a", "11987654321", std::string(" Bia ")}), "Bia");
  EXPECT_EQ(courierAccountLabel(CourierAccount{"a", "11987654321", std::string("   ")}),
            "(11) 98765-4321");
  EXPECT_EQ(courierAccountLabel(CourierAccount{"a", "11987654321", std::nullopt}),
            "(11) 98765-4321");
}

}  // namespace
}  // namespace courier_pairing_prompt_test
}  // namespace pdv
