/*
 * Drives the emission handler against recording ports and checks which dialogs open for an order,
 * in what sequence and in which mode. The fixture supplies an order with one payment, a fiscal
 * document and a container whose providers the ports override. A test sets the fiscal port's
 * state, calls emit and then reads what the dialog port recorded. Where both dialogs open, the
 * information comes first and its scripted answer decides whether the emission follows.
 */
#include "pdv/workflow/fiscal_emission_handler.h"

#include <gtest/gtest.h>

#include "tests/pdv/workflow/support/recording_ports.h"
#include "tests/support/main_loop_pump.h"

namespace pdv {
namespace fiscal_emission_handler_test {
namespace {

using test::pumpPending;
using test::pumpUntil;
using test::runToCompletion;

class FiscalEmissionHandlerTest : public ::testing::Test {
 protected:
  static OrderModel order(bool issueInvoice, const std::string& status = "finished") {
    OrderModel o;
    o.id = "order-1";
    o.statusCurrent = status;
    OrderPayment p;
    p.paymentId = "pay-1";
    p.paymentKind = "pix";
    p.issueInvoice = issueInvoice;
    o.payments = std::vector<OrderPayment>{p};
    return o;
  }
  static FiscalDocumentModel note() {
    FiscalDocumentModel d;
    d.id = "doc-1";
    d.orderId = "order-1";
    return d;
  }
  // Blocks until the handler's task ends, so the recorded calls are complete on return. Without a
  // mode the handler falls back to the one stored in the fiscal port.
  void emit(const OrderModel& o, std::optional<FiscalEmissionMode> mode = std::nullopt) {
    runToCompletion(FiscalEmissionHandler::maybeEmit(context_, o, container_, mode));
  }

  // Must stay declared before container_: members are initialised in declaration order, and
  // container_ calls ports_.overrides().
  testing::RecordingPorts ports_;
  ProviderContainer container_{ports_.overrides()};
  std::shared_ptr<testing::FakeUiContext> context_ = std::make_shared<testing::FakeUiContext>();
};

TEST_F(FiscalEmissionHandlerTest, WhatOpensAndInWhichMode) {
  struct Case {
    const char* name;
    bool enabled;
    bool issueInvoice;
    bool hasNote;
    bool emitAgain;
    std::string status;
    FiscalEmissionMode stored;
    std::vector<std::string> calls;
  };
  using M = FiscalEmissionMode;
  const std::vector<Case> cases{
      {"disabled store: nothing, whatever the payments",
       false,
       true,
       true,
       true,
       "finished",
       M::automatic,
       {}},
      {"no invoice asked and no document: nothing",
       true,
       false,
       false,
       false,
       "finished",
       M::automatic,
       {}},
      {"invoice asked: the dialog in the stored mode",
       true,
       true,
       false,
       false,
       "finished",
       M::automatic,
       {"emit:order-1"}},
      {"existing note, closed: only the information",
       true,
       false,
       true,
       false,
       "finished",
       M::confirm,
       {"info:order-1"}},
      {"existing note, emit again",
       true,
       false,
       true,
       true,
       "finished",
       M::forced,
       {"info:order-1", "emit:order-1"}},
      {"canceled order never gets the emission",
       true,
       false,
       true,
       true,
       "canceled",
       M::forced,
       {"info:order-1"}},
  };
  for (const Case& c : cases) {
    // The ports outlive a row, so their state is reset here. The first row's note, for example,
    // would otherwise make the second row open the information.
    ports_.dialogs->calls.clear();
    ports_.dialogs->emissionModes.clear();
    ports_.fiscal->enabled = c.enabled;
    ports_.fiscal->mode = c.stored;
    ports_.fiscal->notes.clear();
    if (c.hasNote) {
      ports_.fiscal->notes["order-1"] = note();
    }
    ports_.dialogs->infoAnswers = {c.emitAgain};
    const OrderModel o = order(c.issueInvoice, c.status);
    // Asked before emit, on the same state. The canceled row still expects true, because the
    // information opens even though the emission does not.
    EXPECT_EQ(FiscalEmissionHandler::wouldOpen(container_, o), !c.calls.empty()) << c.name;
    emit(o);
    EXPECT_EQ(ports_.dialogs->calls, c.calls) << c.name;
    // Rows without an emission record no mode, and front() on an empty vector is undefined.
    if (!ports_.dialogs->emissionModes.empty()) {
      EXPECT_EQ(ports_.dialogs->emissionModes.front(), c.stored) << c.name;
    }
  }
}

TEST_F(FiscalEmissionHandlerTest, AGivenModeWinsAndARefusedAttemptCountsAsADocument) {
  ports_.fiscal->enabled = true;
  ports_.fiscal->mode = FiscalEmissionMode::automatic;
  // The order asks for no invoice and has no note, so the refusal alone makes the information
  // open.
  ports_.fiscal->refusals["order-1"] = note();
  ports_.dialogs->infoAnswers = {true};
  emit(order(false), FiscalEmissionMode::forced);
  EXPECT_EQ(ports_.dialogs->calls, (std::vector<std::string>{"info:order-1", "emit:order-1"}));
  EXPECT_EQ(ports_.dialogs->emissionModes,
            std::vector<FiscalEmissionMode>{FiscalEmissionMode::forced});
}

TEST_F(FiscalEmissionHandlerTest, AScreenLeftDuringTheInformationEndsTheFlow) {
  ports_.fiscal->enabled = true;
  ports_.fiscal->notes["order-1"] = note();
  ports_.dialogs->infoAnswers = {true};
  // The screen goes away while the information is up, so neither the answer true nor the requested
  // invoice leads to an emission.
  ports_.dialogs->onCall = [this](const std::string&) { context_->shown = false; };
  emit(order(true));
  EXPECT_EQ(ports_.dialogs->calls, std::vector<std::string>{"info:order-1"});
}

}  // namespace
}  // namespace fiscal_emission_handler_test
}  // namespace pdv
