#pragma once
// The NFC-e part of a day as the operator meets it: the emission dialog a
// finished sale opens, answered with "Emitir" and no CPF on the note; the
// store's certificate cached for contingency; the fake signer installed
// under HOME and told what to answer next.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/models/fiscal/fiscal_document_model.h"
#include "pdv/widgets/dialogs/fiscal_emission_dialog.h"
#include "tests/e2e/support/running_app.h"
#include "tests/e2e/support/standin_process.h"

namespace pdv::test {

// The stand-in server issues notes for the demo store when started with
// this set to "1".
inline constexpr const char* kDemoFiscalVariable = "STANDIN_DEMO_FISCAL";
inline constexpr const char* kDemoFiscalStoreId = "22222222-2222-4222-8222-222222222222";
// What the stand-in server hands out as the store's certificate.
inline constexpr const char* kDemoFiscalCertificate = "MIIDEMOCERTIFICADOA1";

// The stand-in server process with the demo store issuing notes.
StandinProcess startFiscalServer(const std::string& token, const std::string& password,
                                 const StandinProcessOptions& options);

// Puts the fake fiscal signer where the program looks for it under `home`
// (beside the print client); returns its folder (calls.jsonl records every
// call, scenario.json scripts the next answer).
std::filesystem::path installFakeFiscalSigner(const std::filesystem::path& home);

// The terminal could sign a note for the demo store on its own: the signer
// is installed and the store's certificate is cached.
bool canSignOffline(RunningApp& app);

// The terminal's current note of an order.
std::optional<FiscalDocumentModel> noteOf(RunningApp& app, const std::string& orderId);

// Waits until the emission dialog has gone and the order's note is the one
// the server issued; false when it does not come to that.
bool waitForAuthorisedNote(RunningApp& app, const std::string& orderId);

// Within `root`: the mapped button that reads `text` (its own label or one
// inside), the text of the label named `name`, whether a mapped label
// reads `text`.
Gtk::Button* buttonIn(Gtk::Widget& root, const std::string& text);
std::string labelNamed(Gtk::Widget& root, const std::string& name);
bool showsLabel(Gtk::Widget& root, const std::string& text);

// The emission dialog once it has settled in `phase`; nullptr otherwise.
FiscalEmissionDialog* emissionAt(RunningApp& app, FiscalEmissionDialog::Phase phase);

// The NFC-e question a finished sale opens, answered: "Emitir" (no print),
// then no CPF on the note. Screenshots `shot`_prompt and `shot`_document;
// false (a non-fatal failure) when a step is missing.
bool emitWithoutDocument(RunningApp& app, const std::string& shot);

// Once a sale is finished: its NFC-e question, answered as above. The one
// order stored since `before`; empty after a (non-fatal) failure.
std::string emitForTheNewOrder(RunningApp& app, const std::unordered_set<std::string>& before,
                               const std::string& shot);

// One `productId` at the counter, paid exactly in cash and finished from
// the checkout, its NFC-e emitted as above. The new order's id; empty after
// a (non-fatal) failure. The dialog is left at its outcome.
std::string sellAndEmit(RunningApp& app, const std::string& productId, const std::string& shot);

// The outcome of a sale's note signed here while the server is away: "Nota
// emitida em contingência." (screenshot `shot`), the note stored in
// contingency (in `note`), "OK", the sale's tab closed, and the contingency
// record and the signed note waiting in the queue (fatal failures on the
// way).
void acceptContingencyOutcome(RunningApp& app, const std::string& orderId, const std::string& shot,
                              std::optional<FiscalDocumentModel>& note);

// What the fake signer answers next: a note signed in contingency under
// the number the terminal reserves next.
void scriptContingencySignature(RunningApp& app);

// The signer in `signerFolder` was asked to sign once, for `orderId`, with
// the certificate the server handed out while the terminal was online
// (non-fatal failures).
void expectSignedOnceFor(const std::filesystem::path& signerFolder, const std::string& orderId);

}  // namespace pdv::test
