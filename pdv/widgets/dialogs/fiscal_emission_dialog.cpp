/*
 * Takes one order through NFC-e emission in a single dialog, and shows an existing fiscal document
 * with its reprint and emit-again choices in a second one. The emission dialog goes from prompt to
 * document step to result, with waiting steps between, by swapping the frame of one DialogRoot;
 * phase_ and busy_ stop repeated clicks from starting the work twice. Lookups, saves and the
 * emission run in detached static coroutines that receive the dialog pointer and a DialogGuard,
 * and test the guard after their waits before they touch the dialog again. Automatic mode has no
 * prompt and needs start() to get going.
 */
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"

#include <spdlog/spdlog.h>

#include <typeinfo>

#include "core/constants/enums.h"
#include "core/logging/logger.h"
#include "core/utils/currency_utils.h"
#include "core/utils/date_format_utils.h"
#include "core/validation/document_input.h"
#include "pdv/input/input_masks.h"
#include "pdv/ports/print_dispatcher.h"
#include "pdv/printing/print_dispatcher.h"
#include "pdv/widgets/forms/formatted_entry.h"
#include "pdv/workflow/ports/fiscal_port.h"
#include "ui/overlay/overlay_host.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/action_guard.h"
#include "ui/widgets/state_panels.h"

namespace pdv {

namespace {

std::shared_ptr<spdlog::logger> logger() {
  return createLogger("fiscal_dialogs");
}

// Expects normalized text, because the length picks the check: 11 characters are tested as a CPF,
// 14 as a CNPJ, and other lengths fail at once. A masked CPF such as "123.456.789-09" has 14
// characters and would be tested as a CNPJ.
bool isValidDocument(const std::string& characters) {
  return (characters.size() == 11 && DocumentInput::isValidCpf(characters)) ||
         (characters.size() == 14 && DocumentInput::isValidCnpj(characters));
}

Gtk::Box* buttonRow() {
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
  row->set_halign(Gtk::ALIGN_END);
  return row;
}

Gtk::Box* bodyBox(int spacing = 0) {
  auto* box = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, spacing));
  box->get_style_context()->add_class("pdv-dialog-body");
  return box;
}

// Plain functions, not coroutine bodies: GCC 12 mishandles string literals
// initialising temporaries inside coroutine frames.
FiscalEmissionResult unexpectedFailure() {
  FiscalEmissionResult result;
  // The rejected status keeps emit() from printing and leads it to showResult(), so an exception
  // ends in a readable step and not in an endless wait.
  result.status = FiscalEmissionStatus::rejected;
  result.xMotivo = "Erro inesperado ao emitir NFC-e";
  return result;
}

void reportPrintAfterEmission(ToastNotifier& toasts, PrintDispatchResult printed) {
  // Only a print that did not get through is mentioned here. The outcome of the emission itself is
  // reported apart, by reportAuthorized() or the result step.
  switch (printed) {
    case PrintDispatchResult::sent:
    case PrintDispatchResult::queued:
      break;
    case PrintDispatchResult::notConfigured:
      toasts.warning("Nota emitida. Serviço de impressão indisponível — use Reimprimir.");
      break;
    case PrintDispatchResult::noReceiver:
      toasts.warning(
          "Nota emitida. Nenhum computador recebeu a impressão. Ligue \"Receber impressões do "
          "celular\" no PDV do computador. Use Reimprimir.");
      break;
    case PrintDispatchResult::error:
      toasts.warning("Nota emitida, mas a impressão falhou — use Reimprimir.");
      break;
  }
}

void reportAuthorized(ToastNotifier& toasts, const FiscalEmissionResult& result) {
  // Tested first, so that an authorized note whose data could not be recorded gives a warning. The
  // last branch is left for a result that has no document but does not count as missing one, hence
  // no number in its text.
  if (result.documentMissing()) {
    toasts.warning(
        "NFC-e emitida, mas os dados da nota não puderam ser registrados. Sincronize o pedido "
        "antes de cancelar ou reimprimir.");
  } else if (result.document) {
    toasts.success("Nota fiscal emitida com sucesso (#" + std::to_string(result.document->nNf) +
                   ")");
  } else {
    toasts.success("Nota fiscal emitida com sucesso");
  }
}

void reportReprint(ToastNotifier& toasts, PrintDispatchResult result) {
  // Unlike after an emission, sent and queued are announced too, since the print is all the
  // operator asked for.
  switch (result) {
    case PrintDispatchResult::sent:
    case PrintDispatchResult::queued:
      toasts.success("Reimpressão enviada");
      break;
    case PrintDispatchResult::notConfigured:
      toasts.warning("Serviço de impressão indisponível");
      break;
    case PrintDispatchResult::error:
      toasts.error("Erro ao enviar reimpressão");
      break;
    case PrintDispatchResult::noReceiver:
      toasts.error(
          "Nenhum computador recebeu a impressão. Ligue \"Receber impressões do celular\" no PDV "
          "do computador.");
      break;
  }
}

void logWarning(const std::string& text, const std::string& detail) {
  logger()->warn("{}{}", text, detail);
}

}  // namespace

// ---- Emission dialog -------------------------------------------------------

Task<void> FiscalEmissionDialog::show(Gtk::Widget& context, ProviderContainer& container,
                                      FiscalEmissionMode mode, OrderModel order) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return;
  }
  auto* dialog = Gtk::manage(new FiscalEmissionDialog(container, mode, std::move(order)));
  DialogOptions options;
  options.barrierDismissible = false;
  Task<OverlayHost::Result> shown = host->showDialog(dialog, options);
  // Has to come before the co_await, which resumes only when the dialog is done. The answer is
  // dropped because the dialog reports the outcome itself, by toast or result step.
  dialog->start();
  co_await std::move(shown);
}

// order_ is copied from given_, so given_ must be declared before it in the class. given_ keeps
// the order as it was handed in; prepare() starts from it and later replaces order_ with the
// stored version.
FiscalEmissionDialog::FiscalEmissionDialog(ProviderContainer& container, FiscalEmissionMode mode,
                                           OrderModel order)
    : DialogRoot(container), mode_(mode), given_(std::move(order)), order_(given_.copy()) {
  set_name("fiscal-emission-dialog");
  if (mode_ == FiscalEmissionMode::automatic) {
    showWaiting();
  } else {
    showPrompt();
  }
}

void FiscalEmissionDialog::start() {
  if (mode_ != FiscalEmissionMode::automatic) {
    return;
  }
  // After the first frame, so the waiting step is on screen meanwhile.
  Glib::signal_idle().connect_once([this, alive = guard()] {
    // The dialog may have been closed before the idle callback runs, so `this` is used only once
    // the guard confirms it. The false means that automatic emission does not print from here.
    if (alive.alive()) {
      prepare(this, alive, false).detach();
    }
  });
}

// Reads the refused attempt once and caches it in two layers: the outer optional says that the
// lookup was made, the inner one whether an attempt exists. A failed read is logged and cached as
// no attempt, so the prompt still opens with the texts for that case.
const std::optional<FiscalDocumentModel>& FiscalEmissionDialog::previousAttempt() {
  if (!previousAttempt_) {
    std::optional<FiscalDocumentModel> attempt;
    try {
      attempt = container_.read(fiscalPortProvider)->pendingRefusal(given_.id);
    } catch (const std::exception& e) {
      logger()->warn("Reading the refused NFC-e attempt failed: {}", e.what());
    }
    // Assigning an empty attempt still fills the outer optional. That makes the dereference below
    // valid and lets the next call skip the port.
    previousAttempt_ = std::move(attempt);
  }
  return *previousAttempt_;
}

void FiscalEmissionDialog::showPrompt() {
  phase_ = Phase::prompt;
  const FiscalPromptTexts texts = fiscalPromptTexts(previousAttempt());
  auto* content = bodyBox();
  Gtk::Label* body = makeLabel(texts.body, {"body-medium"});
  content->pack_start(*body, false, false);

  auto* actions = buttonRow();
  // Only confirm mode offers a button that leaves without emitting.
  if (mode_ == FiscalEmissionMode::confirm) {
    auto* back = makeButton("Voltar", "pdv-text");
    back->signal_clicked().connect([this] { closeWith(); });
    actions->pack_start(*back, false, false);
  }
  auto* emit = makeButton("Emitir", "pdv-outlined");
  emit->signal_clicked().connect([this] { chooseEmit(false); });
  actions->pack_start(*emit, false, false);
  auto* emitAndPrint = makeButton("Emitir e imprimir", "pdv-filled", "document-print-symbolic");
  emitAndPrint->signal_clicked().connect([this] { chooseEmit(true); });
  actions->pack_start(*emitAndPrint, false, false);

  AppDialogOptions frame;
  frame.title = texts.title;
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 520;
  frame.maxHeight = 600;
  auto* dialog = Gtk::manage(new AppDialog(std::move(frame)));
  describeDialog(*dialog, *body);
  setFrame(dialog);
}

void FiscalEmissionDialog::chooseEmit(bool print) {
  // setFrame() hides the old step but keeps its buttons alive. The first choice moves phase_ to
  // waiting through showWaiting(), so a second click on either button ends here and prepare() is
  // started once.
  if (phase_ != Phase::prompt) {
    return;
  }
  showWaiting();
  prepare(this, guard(), print).detach();
}

// Loads the stored order and works out which document to suggest. Both are kept in locals during
// the waits, and the dialog's fields are written only after the guard check. A failed lookup is
// logged and the next best source is used, so the document step is reached whatever the records
// return.
Task<void> FiscalEmissionDialog::prepare(FiscalEmissionDialog* self, DialogGuard guard,
                                         bool print) {
  std::shared_ptr<InvoiceDocumentRecords> records =
      self->container_.read(invoiceDocumentRecordsProvider);
  // The fallback when the lookup throws or finds nothing: the dialog then goes on with the order
  // it was given.
  OrderModel stored = self->given_.copy();
  const std::string orderId = stored.id;
  try {
    std::optional<OrderModel> found = co_await records->orderById(orderId);
    if (found) {
      stored = std::move(*found);
    }
  } catch (const std::exception& e) {
    logWarning("Order lookup for the invoice document failed: ", e.what());
  }
  std::string document;
  std::optional<std::string> name;
  // The document on the order wins, then the one in the customer's record, then the customer copy
  // inside the order. For example, with none on the order, none in the record and "12345678909" in
  // the copy, that last one is suggested. A document taken from the order leaves name empty, as it
  // did not come from a customer.
  if (stored.invoiceDocument && !stored.invoiceDocument->empty()) {
    document = *stored.invoiceDocument;
  } else if (stored.customer) {
    std::optional<CustomerModel> customer;
    try {
      customer = co_await records->customerById(stored.customer->id);
    } catch (const std::exception& e) {
      logWarning("Customer lookup for the invoice document failed: ", e.what());
    }
    if (customer && customer->document && !customer->document->empty()) {
      document = *customer->document;
    } else {
      document = stored.customer->document ? *stored.customer->document : std::string();
    }
    // The name is set only along with a document, because it feeds the note that says whose record
    // the suggestion comes from.
    if (!document.empty()) {
      name = customer && !customer->name.empty() ? customer->name : stored.customer->name;
    }
  }
  if (!guard.alive()) {
    co_return;
  }
  // These fields are set before the step is built, since showDocumentStep() reads the suggestions
  // at once. print_ is kept for emit(), which runs after the operator has answered.
  self->order_ = std::move(stored);
  self->print_ = print;
  self->suggestedDocument_ = std::move(document);
  self->suggestedName_ = std::move(name);
  self->showDocumentStep();
}

void FiscalEmissionDialog::showDocumentStep() {
  phase_ = Phase::document;
  auto* content = bodyBox();
  Gtk::Label* hint =
      makeLabel("Se o cliente não quiser documento na nota, toque em Cancelar.", {"body-medium"});
  content->pack_start(*hint, false, false);
  auto* caption = makeLabel("CPF/CNPJ", {"label-medium"});
  caption->set_margin_top(16);
  caption->set_margin_bottom(4);
  content->pack_start(*caption, false, false);
  // The pointer is kept for confirmDocument(). It stays usable after the step changes, because
  // setFrame() hides the old frame and does not remove it.
  documentEntry_ = Gtk::manage(new Gtk::Entry());
  documentEntry_->set_name("invoice-document");
  documentEntry_->set_placeholder_text("CPF ou CNPJ");
  // A CNPJ may carry letters.
  documentEntry_->set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  documentEntry_->set_icon_from_icon_name("contact-new-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  documentEntry_->set_text(InputMasks::formatDocument(suggestedDocument_));
  // Digits (and a CNPJ's letters), at most 14, masked as CPF or CNPJ, caret
  // at the end.
  attachFormatter(*documentEntry_,
                  std::shared_ptr<const TextInputFormatter>(
                      std::shared_ptr<const TextInputFormatter>{}, &InputMasks::document()),
                  nullptr);
  documentEntry_->signal_activate().connect([this] { confirmDocument(); });
  content->pack_start(*documentEntry_, false, false);
  labelField(*caption, *documentEntry_);
  documentError_ = makeLabel("", {"pdv-field-error", "body-small"});
  documentError_->set_name("invoice-document-error");
  documentError_->set_margin_top(4);
  // setFrame() calls show_all(), which would otherwise reveal the empty error label.
  // confirmDocument() shows it explicitly when needed.
  documentError_->set_no_show_all(true);
  content->pack_start(*documentError_, false, false);
  if (suggestedName_) {
    auto* note =
        makeLabel("Do cadastro de " + *suggestedName_ + ". Alterar aqui atualiza o cliente.",
                  {"body-small", "pdv-outline-text"});
    note->set_lines(3);
    note->set_ellipsize(Pango::ELLIPSIZE_END);
    note->set_margin_top(4);
    content->pack_start(*note, false, false);
  }

  auto* actions = buttonRow();
  auto* cancel = makeButton("Cancelar", "pdv-text");
  // Turns down the document, not the emission: skipDocument() goes on to emit().
  cancel->signal_clicked().connect([this] { skipDocument(); });
  actions->pack_start(*cancel, false, false);
  auto* confirm = makeButton("Confirmar", "pdv-filled");
  confirm->signal_clicked().connect([this] { confirmDocument(); });
  actions->pack_start(*confirm, false, false);

  AppDialogOptions frame;
  frame.title = "CPF ou CNPJ na nota?";
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 520;
  frame.maxHeight = 600;
  // Closing this step counts as Cancelar, so the note is still emitted, without a document.
  frame.onClose = [this] { skipDocument(); };
  auto* dialog = Gtk::manage(new AppDialog(std::move(frame)));
  describeDialog(*dialog, *hint);
  setFrame(dialog);
  // Must follow setFrame(), which moves the focus to the first control of the new frame. Grabbing
  // the focus can select the whole text of a GTK entry; setting the position afterwards drops that
  // selection and puts the caret at the end.
  documentEntry_->grab_focus();
  documentEntry_->set_position(-1);
}

void FiscalEmissionDialog::confirmDocument() {
  if (busy_ || documentEntry_ == nullptr) {
    return;
  }
  const std::string document = DocumentInput::normalized(documentEntry_->get_text().raw());
  // An empty field is a valid answer and clears the document in confirmAndEmit(). Invalid input
  // returns before busy_ is set, so the operator can correct it and confirm again.
  if (!document.empty() && !isValidDocument(document)) {
    documentError_->set_text("CPF/CNPJ inválido");
    documentError_->show();
    return;
  }
  // Set before the coroutine starts, so that Enter followed by a click on Confirmar, or a late
  // Cancelar, cannot begin a second emission. It is not cleared afterwards, because the steps that
  // follow never return to the document step.
  busy_ = true;
  confirmAndEmit(this, guard(), document).detach();
}

// Emits without a document, as confirming an empty field does, but saves nothing. confirmAndEmit()
// would also write the cleared document to the order and the customer's record.
void FiscalEmissionDialog::skipDocument() {
  if (busy_) {
    return;
  }
  busy_ = true;
  if (order_.invoiceDocument && !order_.invoiceDocument->empty()) {
    // A copy without the document; the stored order keeps it.
    OrderModel withoutDocument = order_.copy();
    withoutDocument.invoiceDocument.reset();
    order_ = std::move(withoutDocument);
  }
  emit(this, guard()).detach();
}

// Stores the confirmed document on the order and the customer, then emits. Failed saves are only
// logged: emit() works from order_, which already carries the new document, so the note does not
// depend on the records being written.
Task<void> FiscalEmissionDialog::confirmAndEmit(FiscalEmissionDialog* self, DialogGuard guard,
                                                std::string digits) {
  self->showWaiting();
  std::shared_ptr<InvoiceDocumentRecords> records =
      self->container_.read(invoiceDocumentRecordsProvider);
  // Empty input becomes nullopt, so an empty string is never stored as a document. "12345678909"
  // is stored as it is, in the order, its customer copy and the customer's record alike.
  const std::optional<std::string> written =
      digits.empty() ? std::nullopt : std::optional<std::string>(digits);
  self->order_.invoiceDocument = written;
  if (self->order_.customer) {
    self->order_.customer->document = written;
  }
  // The waits below use this copy, so they need nothing from the dialog, which may be closed
  // meanwhile.
  const OrderModel toSave = self->order_.copy();
  try {
    co_await records->saveOrder(toSave);
  } catch (const std::exception& e) {
    logWarning("Saving the invoice document on the order failed: ", e.what());
  }
  // Has its own try block, so a failed order save does not keep the customer's record from being
  // updated.
  if (toSave.customer) {
    try {
      std::optional<CustomerModel> customer = co_await records->customerById(toSave.customer->id);
      // A missing document compares as an empty string, and the record is saved only on a real
      // change. With no document in the record and empty digits nothing is written; with
      // "12345678909" in the record and empty digits the document is cleared and saved.
      if (customer && (customer->document ? *customer->document : std::string()) != digits) {
        customer->document = written;
        co_await records->saveCustomer(std::move(*customer));
      }
    } catch (const std::exception& e) {
      logWarning("Updating the customer document failed: ", e.what());
    }
  }
  // If the dialog was closed during the saves, no emission is started, though whatever was saved
  // stays saved.
  if (!guard.alive()) {
    co_return;
  }
  co_await emit(self, guard);
}

Task<void> FiscalEmissionDialog::emit(FiscalEmissionDialog* self, DialogGuard guard) {
  // Builds the waiting step when coming from skipDocument(). After confirmAndEmit() it is already
  // on screen and the call does nothing.
  self->showWaiting();
  // The container, the order and the print flag are taken before the first wait, because the print
  // and its toast below run even if the dialog has been closed by then. The container therefore
  // has to outlive the dialog.
  ProviderContainer& container = self->container_;
  const OrderModel order = self->order_.copy();
  const bool print = self->print_;
  FiscalEmissionResult result;
  try {
    std::shared_ptr<FiscalService> fiscal = container.read(fiscalServiceProvider);
    result = co_await fiscal->emit(order.copy());
  } catch (const std::exception& e) {
    // The log gets only the type of the exception, not its message, and the operator sees the
    // general text from unexpectedFailure().
    logWarning("NFC-e emission failed unexpectedly: ", typeid(e).name());
    result = unexpectedFailure();
  }
  // Printing is not limited to authorized: a result with a document prints unless its status is
  // one of these three. A status added to the enum later would count as printable until it is
  // listed here.
  const bool printable = result.status != FiscalEmissionStatus::rejected &&
                         result.status != FiscalEmissionStatus::configError &&
                         result.status != FiscalEmissionStatus::dataError;
  if (print && result.document && printable) {
    PrintDispatchResult printed = PrintDispatchResult::error;
    try {
      std::shared_ptr<PrintDispatcher> printer = container.read(printDispatcherProvider);
      std::vector<PrintType> note{PrintType::nfce};
      std::set<std::string> noLines;
      printed = co_await printer->printOrder(order.copy(), std::move(note), std::move(noLines));
    } catch (const std::exception&) {
      // A failed print becomes a warning toast and leaves the emission result as it is.
      printed = PrintDispatchResult::error;
    }
    reportPrintAfterEmission(toastsOf(container), printed);
  }
  // Tested only after the print, so closing the dialog does not lose the paper copy. From here on
  // the dialog itself is needed.
  if (!guard.alive()) {
    co_return;
  }
  // An authorized note closes the dialog and leaves just the toast. Other statuses stay on screen
  // in the result step until the operator presses OK.
  if (result.status == FiscalEmissionStatus::authorized) {
    reportAuthorized(toastsOf(container), result);
    self->closeWith();
    co_return;
  }
  self->showResult(result);
}

void FiscalEmissionDialog::showWaiting() {
  // A repeated call keeps the step that is already shown. The frame test covers the first call
  // from the constructor, when no frame exists yet whatever phase_ holds.
  if (phase_ == Phase::waiting && frame() != nullptr) {
    return;
  }
  phase_ = Phase::waiting;
  auto* content = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16));
  content->get_style_context()->add_class("pdv-dialog-body");
  auto* ring = Gtk::manage(new CorvelLoading());
  ring->start();
  content->pack_start(*ring, false, false);
  Gtk::Label* waiting = makeLabel("Enviando para o serviço, por favor, aguarde…", {"body-medium"});
  content->pack_start(*waiting, true, true);
  AppDialogOptions frame;
  frame.content = content;
  frame.maxWidth = 520;
  frame.maxHeight = 600;
  auto* dialog = Gtk::manage(new AppDialog(std::move(frame)));
  describeDialog(*dialog, *waiting);
  // Comes before the close button is hidden, since setFrame() ends in show_all() and would bring
  // the button back.
  setFrame(dialog);
  // A plain wait: no way out while the service works.
  dialog->closeButton()->hide();
}

void FiscalEmissionDialog::showResult(const FiscalEmissionResult& result) {
  phase_ = Phase::result;
  const FiscalResultView view = fiscalResultView(result);
  auto* content = bodyBox();
  auto* detail = makeLabel(view.detail, {"body-medium"});
  detail->set_name("fiscal-result-detail");
  // Lets the operator select and copy the message.
  detail->set_selectable(true);
  content->pack_start(*detail, false, false);
  auto* actions = buttonRow();
  auto* ok = makeButton("OK", "pdv-filled");
  ok->signal_clicked().connect([this] { closeWith(); });
  actions->pack_start(*ok, false, false);
  AppDialogOptions frame;
  frame.title = view.title;
  frame.icon = makeIcon(view.iconName, 24, view.colour);
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 520;
  frame.maxHeight = 600;
  auto* dialog = Gtk::manage(new AppDialog(std::move(frame)));
  describeDialog(*dialog, *detail);
  setFrame(dialog);
}

// ---- Information dialog ------------------------------------------------------

Task<bool> FiscalEmissionInfoDialog::show(Gtk::Widget& context, ProviderContainer& container,
                                          FiscalDocumentModel document, OrderModel order) {
  OverlayHost* host = OverlayHost::of(context);
  if (host == nullptr) {
    co_return false;
  }
  auto* dialog =
      Gtk::manage(new FiscalEmissionInfoDialog(container, std::move(document), std::move(order)));
  Task<OverlayHost::Result> shown = host->showDialog(dialog);
  OverlayHost::Result answer = co_await std::move(shown);
  // True only when the dialog was closed with a true bool. No answer, another type and an explicit
  // false all give false, and the type test keeps std::any_cast from throwing.
  co_return answer && answer->type() == typeid(bool) && std::any_cast<bool>(*answer);
}

FiscalEmissionInfoDialog::FiscalEmissionInfoDialog(ProviderContainer& container,
                                                   FiscalDocumentModel document, OrderModel order)
    : DialogRoot(container), document_(std::move(document)), order_(std::move(order)) {
  set_name("fiscal-info-dialog");
  const FiscalInfoView view = fiscalInfoView(document_);
  auto* content = bodyBox(12);
  content->pack_start(*makeLabel(view.description, {"body-medium", "pdv-muted"}), false, false);

  // actionLabel steers three parts of this dialog: when it is set, the reason banner appears here
  // and the emit-again button may appear below, while the reprint button is left out.
  if (view.actionLabel) {
    auto* banner = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    styleWidget(*banner, "padding: 12px; border-radius: 8px; background-color: " +
                             argbToCss(view.tint, 10) + ";");
    banner->pack_start(*makeIcon("dialog-information-symbolic", 18, view.tint), false, false);
    auto* reason = makeLabel(FiscalMessages::forRejectionCStat(document_.cStat), {"body-small"});
    reason->set_name("fiscal-reason");
    reason->set_selectable(true);
    banner->pack_start(*reason, true, true);
    content->pack_start(*banner, false, false);
  }

  auto addRow = [content](const std::string& caption, const std::string& value) {
    auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
    auto* captionLabel = makeLabel(caption, {"body-small", "pdv-muted"});
    // A fixed minimum width without wrapping lines up the values of the rows in one column.
    captionLabel->set_line_wrap(false);
    captionLabel->set_size_request(110, -1);
    row->pack_start(*captionLabel, false, false);
    auto* valueLabel = makeLabel(value, {"body-medium"});
    valueLabel->set_selectable(true);
    row->pack_start(*valueLabel, true, true);
    content->pack_start(*row, false, false);
  };
  addRow("Número", std::to_string(document_.nNf) + " · Série " + std::to_string(document_.serie));
  const std::pair<const char*, std::optional<UtcTime>> dates[] = {
      {"Emissão", document_.issuedAt},
      {"Autorização", document_.authorizedAt},
      {"Cancelamento", document_.canceledAt}};
  for (const auto& [caption, when] : dates) {
    // Dates that are not set get no row, so a note that was never cancelled shows no
    // "Cancelamento".
    if (when) {
      addRow(caption, DateFormatUtils::formatDateTime(*when));
    }
  }
  if (document_.protocol && !document_.protocol->empty()) {
    addRow("Protocolo", *document_.protocol);
  }
  // Zero and missing are treated alike: neither gets a row.
  if (document_.vTotTribCents && *document_.vTotTribCents > 0) {
    addRow("Tributos", CurrencyUtils::format(*document_.vTotTribCents));
  }
  // Folds a missing key into an empty one, so a single test decides on both the key text here and
  // the copy button below.
  const std::string key = document_.key.value_or("");
  if (!key.empty()) {
    content->pack_start(*makeLabel("Chave de acesso", {"body-small", "pdv-muted"}), false, false);
    auto* keyLabel = makeLabel(groupedAccessKey(key), {"body-medium", "pdv-mono"});
    keyLabel->set_name("fiscal-access-key");
    keyLabel->set_selectable(true);
    content->pack_start(*keyLabel, false, false);
  }

  auto* actions = buttonRow();
  if (!key.empty()) {
    auto* copy = makeButton("Copiar chave", "pdv-text", "edit-copy-symbolic");
    // The handler holds its own copy of the plain key, so the clipboard gets it without the
    // grouping used for display.
    copy->signal_clicked().connect([this, key] {
      copyToClipboard(key);
      toastsOf(container_).show("Chave copiada", ToastType::info);
    });
    actions->pack_start(*copy, false, false);
  }
  // A reprint is offered only for a document that needs no new emission and was not discarded.
  if (!view.actionLabel && view.status != FiscalInfoStatus::discarded) {
    // The guard keeps one reprint at a time and shows it running.
    reprintGuard_ = Gtk::manage(
        new ActionGuard([this](bool busy, const ActionGuard::Guard& run) -> Gtk::Widget* {
          auto* button = Gtk::manage(new Gtk::Button());
          button->set_name("fiscal-reprint");
          button->get_style_context()->add_class("pdv-text");
          auto* inner = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8));
          // The builder makes a new button for the busy state it is given: a loading icon while a
          // reprint runs, the printer icon otherwise.
          if (busy) {
            inner->pack_start(*Gtk::manage(new InlineLoadingIcon(16)), false, false);
          } else {
            auto* icon = Gtk::manage(new Gtk::Image());
            icon->set_from_icon_name("document-print-symbolic", Gtk::ICON_SIZE_BUTTON);
            inner->pack_start(*icon, false, false);
          }
          inner->pack_start(*Gtk::manage(new Gtk::Label("Reimprimir")), false, false);
          button->add(*inner);
          std::optional<ActionGuard::Callback> onPress =
              run([this] { return reprint(this, guard()); });
          // When run() hands back no callback there is nothing to start, so the button is greyed
          // out instead of ignoring clicks.
          if (onPress) {
            button->signal_clicked().connect(*onPress);
          } else {
            button->set_sensitive(false);
          }
          return button;
        }));
    actions->pack_start(*reprintGuard_, false, false);
  }
  auto* close = makeButton("Fechar", "pdv-text");
  close->signal_clicked().connect([this] { closeWith(std::any(false)); });
  actions->pack_start(*close, false, false);
  // A canceled order keeps its banner but cannot be emitted again. The button only closes with
  // true; this dialog emits nothing itself and leaves that to the caller of show().
  if (view.actionLabel &&
      OrderStatusValue::fromString(order_.statusCurrent) != OrderStatusValue::canceled) {
    auto* again = makeButton(*view.actionLabel, "pdv-filled", "emblem-documents-symbolic");
    again->signal_clicked().connect([this] { closeWith(std::any(true)); });
    actions->pack_start(*again, false, false);
  }

  AppDialogOptions frame;
  frame.title = view.title;
  frame.icon = makeIcon(view.iconName, 24, view.tint);
  frame.content = content;
  frame.actions = actions;
  frame.maxWidth = 560;
  frame.maxHeight = 520;
  setFrame(Gtk::manage(new AppDialog(std::move(frame))));
}

// Sends the order's NFC-e to the printer again without a new emission. The container reference is
// taken before the wait and an exception is turned into the error result, so both kinds of failure
// end in the same toast.
Task<void> FiscalEmissionInfoDialog::reprint(FiscalEmissionInfoDialog* self, DialogGuard guard) {
  ProviderContainer& container = self->container_;
  PrintDispatchResult result = PrintDispatchResult::error;
  try {
    std::shared_ptr<PrintDispatcher> printer = container.read(printDispatcherProvider);
    std::vector<PrintType> note{PrintType::nfce};
    std::set<std::string> noLines;
    result = co_await printer->printOrder(self->order_.copy(), std::move(note), std::move(noLines));
  } catch (const std::exception&) {
    result = PrintDispatchResult::error;
  }
  // Unlike the print in emit(), the outcome is not announced once the dialog is closed; the print
  // request itself has already been made.
  if (!guard.alive()) {
    co_return;
  }
  reportReprint(toastsOf(container), result);
}

}  // namespace pdv
