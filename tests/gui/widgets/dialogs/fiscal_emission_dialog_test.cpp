/*
 * Drives the fiscal emission dialog and the fiscal info dialog through their own widgets, against
 * recording services that the tests seed, hold and answer. An emission goes from the question to
 * the document step, then a wait, then a result; an authorised note closes the dialog itself and
 * leaves a toast. Records and refusals must be in place before the dialog is opened, because the
 * dialog reads them on its way. Opening returns a task that ends when the dialog goes away, so a
 * test first closes the dialog or answers the emission and then runs the task to completion. The
 * fixtures build on one another: the keyboard one adds a control to return the focus to, the info
 * one adds a second dialog type.
 */
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"

#include <atk/atk.h>

#include "pdv/fiscal/sync_fiscal_service.h"
#include "tests/gui/support/accessible_reading.h"
#include "tests/gui/support/keyboard.h"
#include "tests/gui/support/screen_fit.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/gui/widgets/dialogs/dialog_fixture.h"
#include "tests/gui/widgets/dialogs/recording_services.h"
#include "tests/pdv/workflow/support/recording_ports.h"

namespace pdv {
namespace fiscal_emission_dialog_test {
namespace {

// Its check digits are right, so confirming with it goes on to the emission. The field shows it
// masked as 529.982.247-25, while services and records carry the bare digits.
constexpr const char* kValidCpf = "52998224725";

// A document of order "o1" in series 1, so number 41 gets the id "doc-41". The rejection code and
// the emission type stay unset; tests that depend on them fill them in afterwards.
FiscalDocumentModel documentNumbered(std::int64_t number, const std::string& status) {
  FiscalDocumentModel document;
  document.id = "doc-" + std::to_string(number);
  document.orderId = "o1";
  document.nNf = number;
  document.serie = 1;
  document.statusCurrent = status;
  return document;
}

// Both defaults matter to the dialog: without a message it falls back on its own text for the
// status, and a contingency without a document is told as no answer from SEFAZ, not as a note
// issued.
FiscalEmissionResult resultOf(FiscalEmissionStatus status, std::string message = {},
                              std::optional<FiscalDocumentModel> document = std::nullopt) {
  return FiscalEmissionResult{status, std::move(message), std::move(document), std::nullopt};
}

// Signed here, but the outgoing queue refused its records.
FiscalEmissionResult notQueuedOf(FiscalEmissionStatus status, FiscalDocumentModel document) {
  // The message and the flag go together: the flag changes the title of the result, the message
  // becomes its detail.
  FiscalEmissionResult result = resultOf(status, SyncFiscalService::kNotQueuedText, document);
  result.notQueued = true;
  return result;
}

// The services are the first base on purpose: bases are built in the order they are declared, so
// the services exist before DialogFixture receives the overrides made from them, and they outlive
// it on the way down.
class FiscalEmissionDialogTest : public test::FiscalDialogServices, public test::DialogFixture {
 protected:
  FiscalEmissionDialogTest() : DialogFixture(fiscalDialogOverrides(*this)) {
    order_.id = "o1";
    order_.statusCurrent = "finished";
    order_.totalPriceCents = 3200;
    // The records hold their own copy. Tests change this stored order and leave `order_` alone,
    // which shows that the dialog works from the record and not only from the order it was handed.
    records_->orders["o1"] = order_.copy();
  }

  // Opens the dialog and hands back its task, which the caller must keep and run to completion
  // after the dialog has closed. A failed check here doesn't stop the test, since a fatal
  // assertion can't be used in a function that returns a value.
  Task<void> open(FiscalEmissionMode mode) {
    auto shown = FiscalEmissionDialog::show(page_, container_, mode, order_.copy());
    settle();
    // Replaced at each opening and not cleared on closing, so `dialog_` is for use only while the
    // dialog last opened is still there.
    dialog_ = dynamic_cast<FiscalEmissionDialog*>(host_->topmost());
    EXPECT_NE(dialog_, nullptr);
    return shown;
  }

  // Through the question and into the CPF/CNPJ step.
  Task<void> openAtDocumentStep(bool print = false) {
    // Whether to print is settled by the button chosen at the question; the later steps don't ask
    // again.
    auto shown = open(FiscalEmissionMode::confirm);
    click(print ? "Emitir e imprimir" : "Emitir");
    EXPECT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::document);
    return shown;
  }

  // Reads the frame of `dialog_`, so it needs a dialog opened through `open` and still showing.
  std::string title() { return dialog_->frame()->titleLabel()->get_text(); }

  // Toasts pile up over a whole test, also across the cases of a loop. Callers therefore look at
  // the last one or compare the count with an earlier one.
  std::vector<std::pair<ToastType, std::string>> toasts() {
    std::vector<std::pair<ToastType, std::string>> out;
    for (const ToastData& toast : container_.read(toastProvider)) {
      out.emplace_back(toast.type, toast.message);
    }
    return out;
  }

  // The order each opening gets a copy of; it has neither an invoice document nor a customer.
  OrderModel order_;
  FiscalEmissionDialog* dialog_ = nullptr;
};

// Both ways out of the question must leave nothing emitted: "Voltar" in confirm mode, and the
// frame's close control in forced mode, where "Voltar" is missing.
TEST_F(FiscalEmissionDialogTest, TheQuestionOffersVoltarOnlyInConfirmMode) {
  auto confirm = open(FiscalEmissionMode::confirm);
  EXPECT_EQ(title(), "Deseja emitir a nota fiscal deste pedido?");
  EXPECT_TRUE(showsText("Você pode acompanhar todo o processo de emissão pelo serviço fiscal."));
  for (const char* label : {"Voltar", "Emitir", "Emitir e imprimir"}) {
    EXPECT_NE(button(label), nullptr) << label;
  }
  EXPECT_TRUE(unresolvedIcons(*dialog_).empty());
  screenshot("fiscal_emission_prompt");
  click("Voltar");
  test::runToCompletion(std::move(confirm));
  EXPECT_TRUE(fiscal_->emitted.empty());

  auto forced = open(FiscalEmissionMode::forced);
  EXPECT_EQ(button("Voltar"), nullptr);
  EXPECT_NE(button("Emitir"), nullptr);
  dialog_->frame()->closeButton()->clicked();
  test::runToCompletion(std::move(forced));
  EXPECT_TRUE(fiscal_->emitted.empty());
}

// The page beneath has the control the dialog is opened from, as the
// board's "Finalizar" is: the focus goes back to it when the dialog closes.
class FiscalEmissionKeyboardTest : public FiscalEmissionDialogTest {
 protected:
  void SetUp() override {
    FiscalEmissionDialogTest::SetUp();
    // The row goes to the host before `page_` is packed into it: a GTK widget has one parent at a
    // time, and until here `page_` was the host's page.
    host_->setPages(pageRow_);
    pageRow_.pack_start(page_, false, false);
    pageRow_.pack_start(opener_, false, false);
    pageRow_.show_all();
    settle();
    // The window needs the keyboard before the synthetic keys can reach it. The opener takes the
    // focus last, so it is the control that the dialog has to give the focus back to.
    test::giveKeyboardFocus(*window_);
    opener_.grab_focus();
  }
  void TearDown() override {
    // Open dialogs are closed first, while the opener is still in the window.
    FiscalEmissionDialogTest::TearDown();
    // The reverse of SetUp: `page_` leaves the row before the host takes it again. The row is a
    // member of this class and is destroyed before the base's host, so the host must not be left
    // with it as its page.
    pageRow_.remove(page_);
    host_->setPages(page_);
  }

  // The accessible object belongs to the widget, so it is not released here.
  AtkObject* frameReading() {
    return gtk_widget_get_accessible(GTK_WIDGET(dialog_->frame()->gobj()));
  }
  std::string name() { return atk_object_get_name(frameReading()); }
  std::string description() {
    // ATK gives null when no description is set, and a std::string can't be built from null; an
    // absent description reads as empty.
    const char* text = atk_object_get_description(frameReading());
    return text != nullptr ? text : "";
  }
  bool modalDialog() {
    // This call returns a new reference, unlike the accessible itself, so the set is released once
    // the modal state has been read.
    AtkStateSet* states = atk_object_ref_state_set(frameReading());
    const bool modal = atk_state_set_contains_state(states, ATK_STATE_MODAL);
    g_object_unref(states);
    return atk_object_get_role(frameReading()) == ATK_ROLE_DIALOG && modal;
  }
  // The focus is on a control of the step shown.
  bool focusInside() {
    Gtk::Widget* focus = window_->get_focus();
    // Being mapped is part of the test: a control of a step that is no longer shown may still be
    // inside the frame, and focus on it would not count. Focus on the frame itself doesn't count
    // either.
    return focus != nullptr && focus->is_ancestor(*dialog_->frame()) && focus->get_mapped();
  }
  // Settles after each key, so the checks that follow see the focus and the step the key led to.
  void key(guint keyval, GdkModifierType modifiers = GdkModifierType(0)) {
    test::pressKey(*window_, keyval, modifiers);
    settle();
  }

  Gtk::Box pageRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button opener_{"Finalizar"};
};

// Every step of the dialog with the keys, as a screen reader hears it: a
// modal dialog named by its title with its text as the description, the
// focus in it (the question on its first button, "CPF ou CNPJ na nota?" on
// its field, read by its caption) and kept there by Tab. Escape answers
// each step as its close control does: the question closes with nothing
// emitted, "CPF ou CNPJ na nota?" goes on without a document; the wait,
// which has no way out, stays; the result closes. Each time it closes the
// focus is back on the control that opened it.
TEST_F(FiscalEmissionKeyboardTest, EscapeAnswersEachStepAsItsCloseControlDoes) {
  auto asked = open(FiscalEmissionMode::confirm);
  EXPECT_TRUE(modalDialog());
  EXPECT_EQ(name(), "Deseja emitir a nota fiscal deste pedido?");
  EXPECT_EQ(description(), "Você pode acompanhar todo o processo de emissão pelo serviço fiscal.");
  ASSERT_TRUE(focusInside()) << "the question takes the focus";
  EXPECT_EQ(test::focusedName(*window_), "Voltar");
  std::vector<std::string> stops;
  // Four presses make one full round: from "Voltar" over "Emitir", "Emitir e imprimir" and
  // "Fechar" back to "Voltar". A Tab that escaped to the page beneath would break the ring.
  for (int i = 0; i < 4; ++i) {
    key(GDK_KEY_Tab);
    EXPECT_TRUE(focusInside()) << "Tab left the question after " << stops.size() << " stops";
    stops.push_back(test::focusedName(*window_));
  }
  EXPECT_EQ(stops, (std::vector<std::string>{"Emitir", "Emitir e imprimir", "Fechar", "Voltar"}));
  key(GDK_KEY_Escape);
  EXPECT_EQ(host_->openCount(), 0u) << "the question closes";
  // The task is finished and the loop settled before the focus is checked, because the focus goes
  // back as part of the closing.
  test::runToCompletion(std::move(asked));
  settle();
  EXPECT_TRUE(fiscal_->emitted.empty());
  EXPECT_EQ(window_->get_focus(), &opener_)
      << "the focus is back on " << test::focusedName(*window_);

  // Again, "Emitir" chosen with the keys.
  auto shown = open(FiscalEmissionMode::confirm);
  // The focus starts on "Voltar" again, so a single Tab reaches "Emitir" and Space presses it.
  key(GDK_KEY_Tab);
  ASSERT_EQ(test::focusedName(*window_), "Emitir");
  key(GDK_KEY_space);
  ASSERT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::document);
  EXPECT_TRUE(modalDialog());
  EXPECT_EQ(name(), "CPF ou CNPJ na nota?");
  EXPECT_EQ(description(), "Se o cliente não quiser documento na nota, toque em Cancelar.");
  EXPECT_EQ(window_->get_focus(), dialog_->documentEntry()) << "the field is focused at once";
  EXPECT_EQ(test::accessibleName(*dialog_->documentEntry()), "CPF/CNPJ");
  EXPECT_EQ(test::labelledBy(*dialog_->documentEntry()), "CPF/CNPJ");
  for (int i = 0; i < 4; ++i) {
    key(GDK_KEY_Tab);
    EXPECT_TRUE(focusInside()) << "Tab left the step on " << test::focusedName(*window_);
  }
  EXPECT_EQ(window_->get_focus(), dialog_->documentEntry()) << "round the step's four controls";
  // A valid CPF is typed before Escape so that the missing document in the emission proves Escape
  // drops what was typed; with an empty field both keys would look alike.
  test::typeText(*window_, kValidCpf);
  key(GDK_KEY_Escape);
  ASSERT_EQ(fiscal_->emitted.size(), 1u) << "Escape skips the document, as Cancelar does";
  EXPECT_FALSE(fiscal_->emitted[0].invoiceDocument.has_value());
  ASSERT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::waiting);
  EXPECT_TRUE(modalDialog());
  EXPECT_EQ(description(), "Enviando para o serviço, por favor, aguarde…");
  // Escape during the wait must change nothing: the dialog stays open and the emission is still
  // pending, to be answered below.
  key(GDK_KEY_Escape);
  EXPECT_EQ(host_->openCount(), 1u) << "the wait has no way out";
  EXPECT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::waiting);
  fiscal_->answer(resultOf(FiscalEmissionStatus::rejected, "x", documentNumbered(9, "rejected")));
  settle();
  ASSERT_EQ(title(), "A SEFAZ recusou a nota.");
  EXPECT_EQ(name(), "A SEFAZ recusou a nota.");
  EXPECT_TRUE(focusInside()) << "the result takes the focus";
  key(GDK_KEY_Escape);
  test::runToCompletion(std::move(shown));
  settle();
  EXPECT_EQ(host_->openCount(), 0u) << "the result closes on Escape";
  EXPECT_EQ(window_->get_focus(), &opener_)
      << "the focus is back on " << test::focusedName(*window_);
}

// The forced question explains the earlier refusal. The status and the rejection code decide
// whether number 41 is kept, and for a duplicate the emission type decides whether the customer's
// old receipt has to be replaced.
TEST_F(FiscalEmissionDialogTest, ARefusedAttemptExplainsWhichNumberTheNewNoteGets) {
  struct Case {
    const char* status;
    std::optional<std::int64_t> cStat;
    std::optional<std::int64_t> tpEmis;
    std::string body;
  };
  const std::string head = "A tentativa anterior (nº 41, série 1) foi recusada pela SEFAZ.";
  const std::string duplicate =
      " A SEFAZ já tem outra nota naquele número, então ele não pode ser reaproveitado — esta sai "
      "com um número novo.";
  // With code 539 the number is given up, and only emission type 9 adds the sentence about the
  // receipt; type 1 leaves it out. With 204 the note keeps number 41. A denied note gets a new
  // number without the talk of a duplicate.
  const std::vector<Case> cases{
      {"rejected", 539, 9,
       head + duplicate + " O cupom entregue ao cliente não vale mais: entregue o novo."},
      {"rejected", 539, 1, head + duplicate},
      {"rejected", 204, std::nullopt,
       head + " O número continua valendo: esta nota sai com o mesmo nº 41."},
      {"denied", 302, std::nullopt, head + " Esta nota sai com um número novo."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    FiscalDocumentModel attempt = documentNumbered(41, c.status);
    attempt.cStat = c.cStat;
    attempt.tpEmis = c.tpEmis;
    // Overwrites the refusal of the case before, since all the cases use the same order.
    fiscalPort_->refusals["o1"] = attempt;
    auto shown = open(FiscalEmissionMode::forced);
    EXPECT_EQ(title(), "Emitir a nota fiscal novamente?");
    EXPECT_TRUE(showsText(c.body));
    if (c.tpEmis == 9) {
      screenshot("fiscal_emission_prompt_retry");
    }
    host_->closeTop();
    test::runToCompletion(std::move(shown));
  }
}

// The field is filled from the first source that has a document: the order's invoice document,
// then the customer. The note on where it came from appears only with a customer's document,
// because changing it there also changes the customer.
TEST_F(FiscalEmissionDialogTest, TheDocumentStepOffersWhatTheOrderOrItsCustomerHas) {
  struct Case {
    const char* name;
    std::optional<std::string> invoiceDocument;
    std::optional<OrderCustomer> customer;
    std::optional<CustomerModel> stored;
    std::string field;
    std::optional<std::string> note;
  };
  CustomerModel ana;
  ana.id = "c1";
  ana.name = "Ana Souza";
  ana.document = kValidCpf;
  // In the first case all three sources hold something different, "123" and Ana's CPF included,
  // and the invoice document wins. In the second the name shown is the stored "Ana Souza", not the
  // order's "Ana". In the third customer "c9" has no record, so the order's own copy supplies both
  // name and CPF.
  const std::vector<Case> cases{
      {"invoice document", "11222333000181", OrderCustomer{"c1", "Ana", {}, "123"}, ana,
       "11.222.333/0001-81", std::nullopt},
      {"stored customer", std::nullopt, OrderCustomer{"c1", "Ana", {}, std::nullopt}, ana,
       "529.982.247-25", "Do cadastro de Ana Souza. Alterar aqui atualiza o cliente."},
      {"order customer only", std::nullopt, OrderCustomer{"c9", "Bruno", {}, kValidCpf},
       std::nullopt, "529.982.247-25", "Do cadastro de Bruno. Alterar aqui atualiza o cliente."},
      {"nobody", std::nullopt, std::nullopt, std::nullopt, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrderModel stored = order_.copy();
    stored.invoiceDocument = c.invoiceDocument;
    stored.customer = c.customer;
    records_->orders["o1"] = stored;
    // Removes the customer of the previous case, so that each case finds only the record it names.
    records_->customers.clear();
    if (c.stored) {
      records_->customers[c.stored->id] = *c.stored;
    }
    auto shown = openAtDocumentStep();
    EXPECT_EQ(title(), "CPF ou CNPJ na nota?");
    EXPECT_TRUE(showsText("Se o cliente não quiser documento na nota, toque em Cancelar."));
    EXPECT_EQ(dialog_->documentEntry()->get_text(), c.field);
    EXPECT_EQ(dialog_->documentEntry()->get_placeholder_text(), "CPF ou CNPJ");
    if (c.note) {
      EXPECT_TRUE(showsText(*c.note));
      screenshot("fiscal_emission_document");
    }
    // Closing through the host drops the dialog without an answer. That differs from its close
    // control at this step, which goes on without a document; here nothing may be emitted, as
    // checked after the loop.
    host_->closeTop();
    test::runToCompletion(std::move(shown));
  }
  EXPECT_TRUE(fiscal_->emitted.empty());
}

TEST_F(FiscalEmissionDialogTest, TypingIsMaskedAndAnInvalidDocumentStopsTheConfirm) {
  auto shown = openAtDocumentStep();
  Gtk::Entry& field = *dialog_->documentEntry();
  // Typed key by key, as the operator does.
  test::typeKeysInto(field, "Ⓐ⌫-*ç5299822");
  // The signs and the "ç" leave no trace, and the seven digits are grouped as far as they go.
  EXPECT_EQ(field.get_text().raw(), "529.982.2");
  // Eighteen digits are typed; the first fourteen, 11222333000181, stay and the field changes from
  // the CPF grouping to the CNPJ one.
  test::typeKeysInto(field, "Ⓐ112223330001819999");
  EXPECT_EQ(field.get_text().raw(), "11.222.333/0001-81") << "cut to 14 digits";
  // The 9 goes before the fourteen digits already there, which are then cut to fourteen again:
  // 91122233300018, losing the final 1. The grouping is worked out anew over all of them.
  test::typeKeysInto(field, "⇱9");
  EXPECT_EQ(field.get_text().raw(), "91.122.233/3000-18") << "a digit in front";
  // Eleven digits, so it has the shape of a CPF, but 123456789 calls for the check digits 09 and
  // not 01. The length alone would let it through.
  test::typeKeysInto(field, "Ⓐ12345678901");
  EXPECT_EQ(field.get_text().raw(), "123.456.789-01");
  dialog_->confirmDocument();
  settle();
  EXPECT_TRUE(dialog_->documentError()->get_visible());
  EXPECT_EQ(dialog_->documentError()->get_text(), "CPF/CNPJ inválido");
  EXPECT_TRUE(fiscal_->emitted.empty());
  // Not being busy means that the step is still open to a correction after the refusal.
  EXPECT_FALSE(dialog_->busy());
  screenshot("fiscal_emission_document_invalid");
  host_->closeTop();
  test::runToCompletion(std::move(shown));
}

// A CNPJ of the new form typed key by key, in lower case: its letters stay,
// in upper case, and the note is asked for with it; "Confirmar" pressed
// with the real pointer.
TEST_F(FiscalEmissionDialogTest, ACnpjWithLettersIsTypedAndGoesOnTheNote) {
  auto shown = openAtDocumentStep();
  Gtk::Entry& field = *dialog_->documentEntry();
  // The letters among the first twelve characters are kept and raised, giving 12ABC34501DE. The
  // last two places take digits only, so the X between 3 and 5 is dropped and they become 35.
  test::typeKeysInto(field, "Ⓐ12abc34501de3X5");
  EXPECT_EQ(field.get_text().raw(), "12.ABC.345/01DE-35") << "no letter where a check digit goes";
  screenshot("fiscal_emission_document_cnpj_letters");
  Gtk::Button* confirm = button("Confirmar");
  ASSERT_NE(confirm, nullptr);
  pointAt(*confirm, confirm->get_allocated_width() / 2, confirm->get_allocated_height() / 2, true);
  // A press by the real pointer comes back through the display as an event, so the test waits
  // until the emission has been recorded instead of trusting one settle.
  ASSERT_TRUE(test::pumpUntil([&] {
    settle();
    return !fiscal_->emitted.empty();
  }));
  EXPECT_FALSE(dialog_->documentError()->get_visible());
  // The emission and the saved order carry the document without the mask, letters in upper case.
  EXPECT_EQ(fiscal_->emitted[0].invoiceDocument, "12ABC34501DE35");
  ASSERT_EQ(records_->savedOrders.size(), 1u);
  EXPECT_EQ(records_->savedOrders[0].invoiceDocument, "12ABC34501DE35");
  // Authorised with a document: there is no result step to dismiss, so the task ends without any
  // further click.
  fiscal_->answer(resultOf(FiscalEmissionStatus::authorized, "", documentNumbered(124, "issued")));
  test::runToCompletion(std::move(shown));
}

// The same CPF sits in the order's customer and in the customer's record, and the field starts
// from it. Clearing the field has to reach both, as well as the order that is emitted.
TEST_F(FiscalEmissionDialogTest, ConfirmingWritesTheDocumentEverywhereAndEmitsOnce) {
  OrderModel stored = order_.copy();
  stored.customer = OrderCustomer{"c1", "Ana", {}, "39053344705"};
  records_->orders["o1"] = stored;
  CustomerModel ana;
  ana.id = "c1";
  ana.name = "Ana Souza";
  ana.document = "39053344705";
  records_->customers["c1"] = ana;

  auto shown = openAtDocumentStep();
  dialog_->documentEntry()->set_text("");
  click("Confirmar");
  // The step's buttons are gone; pressing them through the dialog anyway
  // starts nothing more.
  dialog_->confirmDocument();
  dialog_->skipDocument();
  settle();
  ASSERT_EQ(fiscal_->emitted.size(), 1u) << "one emission per dialog";
  EXPECT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::waiting);
  EXPECT_TRUE(showsText("Enviando para o serviço, por favor, aguarde…"));
  screenshot("fiscal_emission_waiting");

  // An empty field clears the document of the order and of the customer.
  EXPECT_FALSE(fiscal_->emitted[0].invoiceDocument.has_value());
  // The order is saved once even though it changes in two places, its invoice document and its
  // copy of the customer. This is checked before the service answers, so the writes don't depend
  // on the outcome.
  ASSERT_EQ(records_->savedOrders.size(), 1u);
  EXPECT_FALSE(records_->savedOrders[0].invoiceDocument.has_value());
  EXPECT_FALSE(records_->savedOrders[0].customer->document.has_value());
  ASSERT_EQ(records_->savedCustomers.size(), 1u);
  EXPECT_FALSE(records_->savedCustomers[0].document.has_value());

  fiscal_->answer(resultOf(FiscalEmissionStatus::authorized, "", documentNumbered(123, "issued")));
  test::runToCompletion(std::move(shown));
  EXPECT_EQ(toasts().back(), std::make_pair(ToastType::success,
                                            std::string("Nota fiscal emitida com sucesso (#123)")));
  EXPECT_TRUE(printer_->calls.empty()) << "print was off";
}

// Skipping concerns this emission only: the order sent to the service has no document, while the
// record keeps its CPF and nothing is saved. Confirming an empty field, by contrast, clears the
// stored values.
TEST_F(FiscalEmissionDialogTest, SkippingEmitsWithoutTheDocumentAndKeepsTheStoredOne) {
  OrderModel stored = order_.copy();
  stored.invoiceDocument = kValidCpf;
  records_->orders["o1"] = stored;
  auto shown = openAtDocumentStep();
  click("Cancelar");
  ASSERT_EQ(fiscal_->emitted.size(), 1u);
  EXPECT_FALSE(fiscal_->emitted[0].invoiceDocument.has_value());
  EXPECT_TRUE(records_->savedOrders.empty());
  EXPECT_EQ(records_->orders["o1"].invoiceDocument, kValidCpf);
  // Authorised without a document: a warning instead of the success.
  fiscal_->answer(resultOf(FiscalEmissionStatus::authorized));
  // The dialog closes by itself here too; the absent document changes the toast, not the way out.
  test::runToCompletion(std::move(shown));
  EXPECT_EQ(toasts().back(),
            std::make_pair(ToastType::warning,
                           std::string("NFC-e emitida, mas os dados da nota não puderam ser "
                                       "registrados. Sincronize o pedido antes de cancelar ou "
                                       "reimprimir.")));
}

// Neither reading nor saving the records may hold up a note. The emission must carry the CPF typed
// in the field even though it could not be stored.
TEST_F(FiscalEmissionDialogTest, RecordFailuresAreLoggedAndTheEmissionGoesOn) {
  records_->failReads = true;
  records_->failSaves = true;
  auto shown = openAtDocumentStep();
  // With the reads failing there is nothing to offer, and the step opens with an empty field
  // instead of not opening.
  EXPECT_EQ(dialog_->documentEntry()->get_text(), "");
  dialog_->documentEntry()->set_text(kValidCpf);
  click("Confirmar");
  ASSERT_EQ(fiscal_->emitted.size(), 1u);
  EXPECT_EQ(fiscal_->emitted[0].invoiceDocument, kValidCpf);
  fiscal_->answer(resultOf(FiscalEmissionStatus::timeout));
  settle();
  EXPECT_EQ(title(), "Sem resposta da SEFAZ.");
  click("OK");
  test::runToCompletion(std::move(shown));
}

TEST_F(FiscalEmissionDialogTest, AutomaticModeSkipsTheQuestionAndNeverPrints) {
  auto shown = open(FiscalEmissionMode::automatic);
  settle();
  ASSERT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::document);
  dialog_->documentEntry()->set_text(kValidCpf);
  // Activating the entry is what Enter does in it, and it confirms like the button.
  dialog_->documentEntry()->activate();
  settle();
  ASSERT_EQ(fiscal_->emitted.size(), 1u);
  fiscal_->answer(resultOf(FiscalEmissionStatus::authorized, "", documentNumbered(7, "issued")));
  test::runToCompletion(std::move(shown));
  EXPECT_TRUE(printer_->calls.empty());
}

// A contingency with a document counts as an emitted note, so it is printed, and unlike an
// authorised one it leaves a result on screen. That lets each case check the print, the toast and
// the outcome while the dialog is open.
TEST_F(FiscalEmissionDialogTest, PrintingAfterTheEmissionWarnsOnlyWhenItFails) {
  struct Case {
    PrintDispatchResult printed;
    std::optional<std::string> warning;
  };
  const std::vector<Case> cases{
      {PrintDispatchResult::sent, std::nullopt},
      {PrintDispatchResult::queued, std::nullopt},
      {PrintDispatchResult::notConfigured,
       "Nota emitida. Serviço de impressão indisponível — use Reimprimir."},
      {PrintDispatchResult::noReceiver,
       "Nota emitida. Nenhum computador recebeu a impressão. Ligue \"Receber impressões do "
       "celular\" no PDV do computador. Use Reimprimir."},
      {PrintDispatchResult::error, "Nota emitida, mas a impressão falhou — use Reimprimir."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning.value_or("sent"));
    // The printer is shared by all the cases; clearing its calls lets each one expect exactly one
    // print.
    printer_->calls.clear();
    printer_->result = c.printed;
    // Earlier warnings are still in the list, so a case is judged by what it adds: one toast when
    // printing fails, none when the print was sent or queued.
    const std::size_t before = toasts().size();
    auto shown = openAtDocumentStep(/*print=*/true);
    click("Confirmar");
    fiscal_->answer(
        resultOf(FiscalEmissionStatus::contingency, "", documentNumbered(9, "contingency")));
    settle();
    EXPECT_EQ(printer_->calls, (std::vector<std::vector<PrintType>>{{PrintType::nfce}}));
    const auto all = toasts();
    if (c.warning) {
      ASSERT_EQ(all.size(), before + 1);
      EXPECT_EQ(all.back(), std::make_pair(ToastType::warning, *c.warning));
    } else {
      EXPECT_EQ(all.size(), before);
    }
    EXPECT_EQ(title(), "Nota emitida em contingência.") << "the outcome still shows";
    click("OK");
    test::runToCompletion(std::move(shown));
  }
  // A refused note is not printed.
  printer_->calls.clear();
  // Printing was asked for at the question here as well, so the empty list of calls comes from the
  // refusal and not from the choice of button.
  auto refused = openAtDocumentStep(true);
  click("Confirmar");
  fiscal_->answer(resultOf(FiscalEmissionStatus::rejected, "x", documentNumbered(9, "rejected")));
  settle();
  EXPECT_TRUE(printer_->calls.empty());
  click("OK");
  test::runToCompletion(std::move(refused));
}

// Title and detail are worked out from the status, from whether there is a document, from the
// not-queued flag and from the message. A message of the service replaces the dialog's own detail.
TEST_F(FiscalEmissionDialogTest, EveryOtherOutcomeIsShownWithItsTitleAndDetail) {
  struct Case {
    FiscalEmissionResult result;
    std::string title;
    std::string detail;
  };
  const auto doc = documentNumbered(5, "contingency");
  // The pairs to watch: a contingency without a document reads as no answer, with one as a note
  // issued, and the not-queued flag changes the title again. A message of only spaces counts as
  // empty and gets the general advice, while " Certificado vencido " is shown trimmed.
  const std::vector<Case> cases{
      {resultOf(FiscalEmissionStatus::contingency), "A SEFAZ não respondeu.",
       "O número fica reservado e a conferência é automática. Pode emitir de novo: será no mesmo "
       "número."},
      {resultOf(FiscalEmissionStatus::contingencyAmbiguous), "A SEFAZ não respondeu.",
       "O número fica reservado e a conferência é automática. Pode emitir de novo: será no mesmo "
       "número."},
      {resultOf(FiscalEmissionStatus::contingency, "", doc), "Nota emitida em contingência.",
       "Ela vale para o cliente e será enviada à SEFAZ automaticamente."},
      {resultOf(FiscalEmissionStatus::contingencyAmbiguous, "", doc),
       "Nota emitida em contingência.",
       "Esta nota já vale para o cliente. A tentativa anterior se resolve sozinha."},
      {notQueuedOf(FiscalEmissionStatus::contingency, doc),
       "Nota emitida em contingência, mas fora da fila de envio.",
       SyncFiscalService::kNotQueuedText},
      {notQueuedOf(FiscalEmissionStatus::contingencyAmbiguous, doc),
       "Nota emitida em contingência, mas fora da fila de envio.",
       SyncFiscalService::kNotQueuedText},
      {resultOf(FiscalEmissionStatus::serviceDown, SyncFiscalService::kStillRunningText),
       "A nota não foi emitida.", SyncFiscalService::kStillRunningText},
      {resultOf(FiscalEmissionStatus::rejected, "Rejeição 778: NCM inválido"),
       "A SEFAZ recusou a nota.", "Rejeição 778: NCM inválido"},
      {resultOf(FiscalEmissionStatus::rejected), "A SEFAZ recusou a nota.",
       "Corrija o que ela apontou e emita de novo. O número não foi perdido."},
      {resultOf(FiscalEmissionStatus::denied), "Uso denegado pela SEFAZ.",
       "A venda não pode ser faturada nesta nota. Fale com a contabilidade."},
      {resultOf(FiscalEmissionStatus::configError, "   "), "Não foi possível emitir a nota.",
       "Confira no painel o certificado e as configurações fiscais da loja."},
      {resultOf(FiscalEmissionStatus::configError, " Certificado vencido "),
       "Não foi possível emitir a nota.", "Certificado vencido"},
      {resultOf(FiscalEmissionStatus::dataError), "Não foi possível montar a nota.",
       "O suporte já foi avisado. Não adianta tentar de novo agora."},
      {resultOf(FiscalEmissionStatus::timeout), "Sem resposta da SEFAZ.",
       "A nota pode ter saído, então o número fica reservado para ela. A conferência é "
       "automática."},
      {resultOf(FiscalEmissionStatus::serviceDown), "A nota não foi emitida.",
       "Sem conexão. O número fica reservado: emita de novo quando voltar."},
      {resultOf(FiscalEmissionStatus::serviceDown, "Serviço fiscal indisponível"),
       "A nota não foi emitida.", "Serviço fiscal indisponível"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title + " / " + c.detail);
    auto shown = openAtDocumentStep();
    // Skipping the document is the shortest way to a pending emission; the document has no part in
    // what the result says.
    click("Cancelar");
    fiscal_->answer(c.result);
    settle();
    ASSERT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::result);
    EXPECT_EQ(title(), c.title);
    auto* detail = named<Gtk::Label>("fiscal-result-detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->get_text(), c.detail);
    EXPECT_TRUE(unresolvedIcons(*dialog_).empty());
    // The conditions on the pictures each pick one case out of the table: of the two refusals only
    // the one with a message, and of the two not-queued notes only the plain contingency.
    if (c.result.status == FiscalEmissionStatus::rejected && !c.result.xMotivo.empty()) {
      screenshot("fiscal_emission_result_rejected");
    }
    if (c.result.notQueued && c.result.status == FiscalEmissionStatus::contingency) {
      screenshot("fiscal_emission_result_not_queued");
    }
    if (c.result.xMotivo == SyncFiscalService::kStillRunningText) {
      screenshot("fiscal_emission_result_still_running");
    }
    click("OK");
    test::runToCompletion(std::move(shown));
  }
  // An empty message of a refusal... falls back; a throwing service is a
  // refusal with its own message.
  fiscal_->throws = true;
  // The service fails by itself this time, so the dialog reaches its result without an answer from
  // the test.
  auto thrown = openAtDocumentStep();
  click("Cancelar");
  settle();
  EXPECT_EQ(title(), "A SEFAZ recusou a nota.");
  EXPECT_EQ(named<Gtk::Label>("fiscal-result-detail")->get_text(),
            "Erro inesperado ao emitir NFC-e");
  // The result can be left by the close control as well as by "OK".
  dialog_->frame()->closeButton()->clicked();
  test::runToCompletion(std::move(thrown));
}

// Signed here, but neither the queue nor the disk took it: the result says
// so, and what to do, in full; the operator gets there and out with the
// mouse.
TEST_F(FiscalEmissionDialogTest, ANoteHeldOnlyInMemoryIsToldAsSuch) {
  window_->resize(1280, 800);
  settle();
  auto shown = open(FiscalEmissionMode::confirm);
  pressWithPointer("Emitir");
  ASSERT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::document);
  pressWithPointer("Cancelar");
  ASSERT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::waiting);
  // Both flags are set, and the title must be the one for a note not saved, which takes precedence
  // over the title for a note outside the queue.
  FiscalEmissionResult held =
      resultOf(FiscalEmissionStatus::contingency, SyncFiscalService::kNotSavedText,
               documentNumbered(100, "contingency"));
  held.notQueued = true;
  held.notSaved = true;
  fiscal_->answer(held);
  settle();

  ASSERT_EQ(dialog_->phase(), FiscalEmissionDialog::Phase::result);
  EXPECT_EQ(title(), "Nota emitida em contingência, mas não gravada neste caixa.");
  auto* detail = named<Gtk::Label>("fiscal-result-detail");
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->get_text(), SyncFiscalService::kNotSavedText);
  // The comparison above would still hold if the constant lost a piece of advice, since both sides
  // would change together. Looking for the phrases one by one keeps them in the text.
  for (const char* advice :
       {"Não feche o aplicativo", "Libere espaço no disco", "pasta de dados", "Chame o suporte"}) {
    EXPECT_NE(detail->get_text().raw().find(advice), std::string::npos) << advice;
  }
  // A long text that was cut with dots or split inside a word would still match when read from the
  // label, so the layout is checked separately.
  EXPECT_TRUE(test::ellipsizedLabels(*dialog_).empty());
  EXPECT_TRUE(test::wordsBrokenInside(*dialog_).empty());
  EXPECT_TRUE(unresolvedIcons(*dialog_).empty());
  screenshot("fiscal_emission_result_not_saved");
  pressWithPointer("OK");
  test::runToCompletion(std::move(shown));
  EXPECT_EQ(host_->topmost(), nullptr);
}

// The wait has no way out for the operator, but the host itself can go. The dialog's task must
// then end although the service has not answered, and the late answer must not raise even the
// success toast.
TEST_F(FiscalEmissionDialogTest, AnEmissionEndingAfterTheHostWentAwayShowsNothing) {
  auto shown = openAtDocumentStep();
  click("Cancelar");
  host_.reset();
  test::runToCompletion(std::move(shown));
  fiscal_->answer(resultOf(FiscalEmissionStatus::authorized, "", documentNumbered(1, "issued")));
  settle();
  EXPECT_TRUE(toasts().empty());
  // TearDown closes dialogs through `host_`, so there has to be a host again.
  host_ = std::make_unique<OverlayHost>(container_, time_);
}

// `dialog_` stays null in these tests because the info dialog is of another type. They go through
// `info_` and `infoTitle`, not through `title`, which would read the null pointer.
class FiscalEmissionInfoDialogTest : public FiscalEmissionDialogTest {
 protected:
  // The task gives true when the operator asks for the note to be emitted again and false for the
  // other ways of closing. The status is that of the order, not of the document: a cancelled order
  // takes the emission button away.
  Task<bool> openInfo(FiscalDocumentModel document, std::string orderStatus = "finished") {
    OrderModel order = order_.copy();
    order.statusCurrent = std::move(orderStatus);
    auto shown = FiscalEmissionInfoDialog::show(page_, container_, std::move(document), order);
    settle();
    info_ = dynamic_cast<FiscalEmissionInfoDialog*>(host_->topmost());
    EXPECT_NE(info_, nullptr);
    return shown;
  }
  std::string infoTitle() { return info_->frame()->titleLabel()->get_text(); }

  FiscalEmissionInfoDialog* info_ = nullptr;
};

// Each case checks that buttons are absent as well as present, then leaves by the button that
// decides the answer: the emission button gives true, "Fechar" gives false.
TEST_F(FiscalEmissionInfoDialogTest, EachStatusHasItsTitleAndItsButtons) {
  struct Case {
    std::string status;
    std::optional<std::int64_t> cStat;
    std::string title;
    bool reprint;
    std::optional<std::string> action;
  };
  // Only a rejected note has an action, and its code chooses both title and button: 539 needs a
  // new number, 778 is simply emitted again. A discarded attempt can be neither reprinted nor
  // emitted.
  const std::vector<Case> cases{
      {"canceled", std::nullopt, "Nota fiscal cancelada", true, std::nullopt},
      {"issued", std::nullopt, "Nota fiscal autorizada", true, std::nullopt},
      {"contingency", std::nullopt, "Nota fiscal em contingência", true, std::nullopt},
      {"denied", std::nullopt, "Nota fiscal denegada", true, std::nullopt},
      {"invalidated", std::nullopt, "Numeração inutilizada", true, std::nullopt},
      {"discarded", std::nullopt, "Tentativa descartada", false, std::nullopt},
      {"rejected", 539, "Número já usado na SEFAZ", false, "Emitir com número novo"},
      {"rejected", 778, "Nota fiscal recusada", false, "Emitir novamente"},
      {"processing", std::nullopt, "Nota fiscal sem autorização", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    FiscalDocumentModel document = documentNumbered(88, c.status);
    document.cStat = c.cStat;
    auto shown = openInfo(document);
    EXPECT_EQ(infoTitle(), c.title);
    EXPECT_EQ(button("Reimprimir") != nullptr, c.reprint);
    // In this table the reason and the action appear together, because the order is finished. They
    // are separate rules: a cancelled order still shows the reason but offers no action.
    EXPECT_EQ(named<Gtk::Label>("fiscal-reason") != nullptr, c.action.has_value());
    EXPECT_NE(button("Fechar"), nullptr);
    EXPECT_TRUE(unresolvedIcons(*info_).empty());
    if (c.action) {
      EXPECT_NE(button(*c.action), nullptr);
      // The expected text comes from the same source the dialog should use, so this checks that
      // the right code is passed on, not the wording.
      EXPECT_EQ(named<Gtk::Label>("fiscal-reason")->get_text(),
                FiscalMessages::forRejectionCStat(c.cStat));
      if (c.cStat == 778) {
        screenshot("fiscal_info_rejected");
      }
      click(*c.action);
      EXPECT_TRUE(test::runToCompletion(std::move(shown)));
    } else {
      click("Fechar");
      EXPECT_FALSE(test::runToCompletion(std::move(shown)));
    }
  }
}

// The refusal is still explained, but there is nothing left to do about it: no emission for a
// cancelled order, no reprint for a rejected note. Closing through the host answers false, as
// "Fechar" does.
TEST_F(FiscalEmissionInfoDialogTest, ARejectedNoteOfACancelledOrderCannotBeEmittedAgain) {
  FiscalDocumentModel document = documentNumbered(12, "rejected");
  auto shown = openInfo(document, "canceled");
  EXPECT_NE(named<Gtk::Label>("fiscal-reason"), nullptr);
  EXPECT_EQ(button("Emitir novamente"), nullptr);
  EXPECT_EQ(button("Reimprimir"), nullptr);
  host_->closeTop();
  EXPECT_FALSE(test::runToCompletion(std::move(shown)));
}

TEST_F(FiscalEmissionInfoDialogTest, AnAuthorisedNoteShowsItsDataCopiesItsKeyAndReprints) {
  FiscalDocumentModel document = documentNumbered(1234, "issued");
  // Forty-four digits, shown in eleven groups of four to be read aloud or compared; the copy taken
  // from it must be without the spaces.
  document.key = "35241212345678000190650010000012341000012345";
  document.protocol = "135240000012345";
  document.vTotTribCents = 1250;
  // Only the captions of the two times are checked, so the test doesn't depend on the time zone it
  // runs in.
  document.issuedAt = UtcTime(std::chrono::seconds(1734190000));
  document.authorizedAt = UtcTime(std::chrono::seconds(1734190060));
  auto shown = openInfo(document);
  EXPECT_TRUE(showsText("1234 · Série 1"));
  EXPECT_TRUE(showsText("135240000012345"));
  EXPECT_TRUE(showsText("Tributos"));
  EXPECT_TRUE(showsText("Emissão"));
  EXPECT_TRUE(showsText("Autorização"));
  // The document has no cancellation time, and a row without a value must not appear.
  EXPECT_FALSE(showsText("Cancelamento"));
  EXPECT_EQ(named<Gtk::Label>("fiscal-access-key")->get_text(),
            "3524 1212 3456 7800 0190 6500 1000 0012 3410 0001 2345");
  screenshot("fiscal_info_authorized");

  click("Copiar chave");
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), *document.key);
  EXPECT_EQ(toasts().back(), std::make_pair(ToastType::info, std::string("Chave copiada")));

  struct Case {
    PrintDispatchResult result;
    ToastType type;
    std::string message;
  };
  // A queued reprint is reported like one that was sent. A print that no computer received is an
  // error here, whereas right after an emission it is a warning, since there the note itself went
  // well.
  const std::vector<Case> cases{
      {PrintDispatchResult::sent, ToastType::success, "Reimpressão enviada"},
      {PrintDispatchResult::queued, ToastType::success, "Reimpressão enviada"},
      {PrintDispatchResult::notConfigured, ToastType::warning, "Serviço de impressão indisponível"},
      {PrintDispatchResult::error, ToastType::error, "Erro ao enviar reimpressão"},
      {PrintDispatchResult::noReceiver, ToastType::error,
       "Nenhum computador recebeu a impressão. Ligue \"Receber impressões do celular\" no PDV do "
       "computador."},
  };
  // The dialog stays open through all the reprints. Each must have ended before the next press, or
  // that press would do nothing and the number of calls at the end would fall short.
  for (const Case& c : cases) {
    printer_->result = c.result;
    click("Reimprimir");
    EXPECT_EQ(toasts().back(), std::make_pair(c.type, c.message));
    EXPECT_FALSE(info_->reprinting());
  }
  EXPECT_EQ(printer_->calls.size(), cases.size());
  EXPECT_EQ(printer_->calls.back(), (std::vector<PrintType>{PrintType::nfce}));
  click("Fechar");
  EXPECT_FALSE(test::runToCompletion(std::move(shown)));
}

TEST_F(FiscalEmissionInfoDialogTest, AReprintRunsOnceAtATimeAndItsButtonWaitsForIt) {
  auto shown = openInfo(documentNumbered(1234, "issued"));
  // The printer now keeps each call pending until the test completes it, which makes the time
  // during a reprint observable.
  printer_->hold = true;
  click("Reimprimir");
  EXPECT_TRUE(info_->reprinting());
  Gtk::Button* running = button("Reimprimir");
  ASSERT_NE(running, nullptr);
  EXPECT_FALSE(running->get_sensitive());
  // Calling `clicked` emits the signal even on an insensitive button, so this tests the dialog's
  // own guard and not just the greyed button.
  running->clicked();
  settle();
  EXPECT_EQ(printer_->calls.size(), 1u) << "a second press while printing does nothing";
  EXPECT_TRUE(toasts().empty());

  printer_->held.front().complete(PrintDispatchResult::queued);
  settle();
  EXPECT_FALSE(info_->reprinting());
  EXPECT_TRUE(button("Reimprimir")->get_sensitive());
  EXPECT_EQ(toasts().back(),
            std::make_pair(ToastType::success, std::string("Reimpressão enviada")));

  // Closed while printing: the late outcome shows nothing.
  click("Reimprimir");
  // The task answers at once although the second print is still pending: closing doesn't wait for
  // the printer.
  click("Fechar");
  EXPECT_FALSE(test::runToCompletion(std::move(shown)));
  const std::size_t toastCount = toasts().size();
  // The outcome comes when the dialog is already gone. Even an error must then be dropped without
  // a toast, so the count taken just before has to stay the same.
  printer_->held.back().complete(PrintDispatchResult::error);
  settle();
  EXPECT_EQ(toasts().size(), toastCount);
  EXPECT_EQ(printer_->calls.size(), 2u);
}

}  // namespace
}  // namespace fiscal_emission_dialog_test
}  // namespace pdv
