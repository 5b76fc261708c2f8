#include "tests/e2e/support/fiscal_steps.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/async/task.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/fiscal_document_repository.h"
#include "core/store/preferences_service.h"
#include "pdv/fiscal/fiscal_cli_paths.h"
#include "pdv/fiscal/fiscal_contingency_signer.h"
#include "tests/e2e/support/checkout_driver.h"
#include "tests/e2e/support/day_helpers.h"
#include "tests/e2e/support/demo_sign_in.h"
#include "tests/support/build_paths.h"

namespace pdv::test {

using namespace std::chrono_literals;

StandinProcess startFiscalServer(const std::string& token, const std::string& password,
                                 const StandinProcessOptions& options) {
  ::setenv(kDemoFiscalVariable, "1", 1);
  struct Unset {
    ~Unset() { ::unsetenv(kDemoFiscalVariable); }
  } unset;
  return StandinProcess(token, password, options);
}

std::filesystem::path installFakeFiscalSigner(const std::filesystem::path& home) {
  const std::filesystem::path folder = home / ".local" / "share" / "Corvel" / "FiscalCli";
  std::filesystem::create_directories(folder);
  // The fake signer is built beside the fake print client.
  std::filesystem::copy_file(
      std::filesystem::path(fakePrintClientProgram()).parent_path() / "fake-fiscal-cli",
      folder / "FiscalCli");
  return folder;
}

bool canSignOffline(RunningApp& app) {
  std::shared_ptr<FiscalContingencySigner> signer =
      app.container().read(fiscalContingencySignerProvider);
  if (!signer) {
    return false;
  }
  Task<bool> asking = signer->canSign(kDemoFiscalStoreId);
  return app.waitUntil([&] { return asking.isReady(); }) && asking.get();
}

std::optional<FiscalDocumentModel> noteOf(RunningApp& app, const std::string& orderId) {
  auto note = app.container().read(fiscalDocumentRepositoryProvider)->noteForOrder(orderId);
  return note ? std::optional<FiscalDocumentModel>(*note) : std::nullopt;
}

bool waitForAuthorisedNote(RunningApp& app, const std::string& orderId) {
  return app.waitUntil([&] {
    const std::optional<FiscalDocumentModel> note = noteOf(app, orderId);
    return app.shown<FiscalEmissionDialog>() == nullptr && note && note->statusCurrent == "issued";
  });
}

// The button inside `root` that reads `text` (its own label or one inside).
Gtk::Button* buttonIn(Gtk::Widget& root, const std::string& text) {
  Gtk::Button* found = nullptr;
  RunningApp::visit(root, [&](Gtk::Widget& widget) {
    auto* button = dynamic_cast<Gtk::Button*>(&widget);
    if (found != nullptr || button == nullptr || !button->get_mapped()) {
      return;
    }
    bool reads = button->get_label() == text;
    RunningApp::visit(*button, [&](Gtk::Widget& inner) {
      auto* label = dynamic_cast<Gtk::Label*>(&inner);
      reads = reads || (label != nullptr && label->get_text() == text);
    });
    if (reads) {
      found = button;
    }
  });
  return found;
}

std::string labelNamed(Gtk::Widget& root, const std::string& name) {
  std::string text;
  RunningApp::visit(root, [&](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget);
        label != nullptr && label->get_name() == name) {
      text = label->get_text();
    }
  });
  return text;
}

bool showsLabel(Gtk::Widget& root, const std::string& text) {
  bool found = false;
  RunningApp::visit(root, [&](Gtk::Widget& widget) {
    auto* label = dynamic_cast<Gtk::Label*>(&widget);
    found = found || (label != nullptr && label->get_mapped() && label->get_text() == text);
  });
  return found;
}

FiscalEmissionDialog* emissionAt(RunningApp& app, FiscalEmissionDialog::Phase phase) {
  FiscalEmissionDialog* dialog = nullptr;
  app.waitUntil([&] {
    dialog = app.shown<FiscalEmissionDialog>();
    return dialog != nullptr && dialog->phase() == phase && !dialog->busy();
  });
  return dialog != nullptr && dialog->phase() == phase ? dialog : nullptr;
}

bool emitWithoutDocument(RunningApp& app, const std::string& shot) {
  FiscalEmissionDialog* dialog = emissionAt(app, FiscalEmissionDialog::Phase::prompt);
  if (dialog == nullptr) {
    app.screenshot(shot + "_no_prompt");
    ADD_FAILURE() << "no NFC-e question after finishing: " << shownTextLine(app);
    return false;
  }
  app.screenshot(shot + "_prompt");
  Gtk::Button* emit = buttonIn(*dialog, "Emitir");
  if (emit == nullptr) {
    ADD_FAILURE() << "no \"Emitir\": " << shownTextLine(app);
    return false;
  }
  emit->clicked();
  dialog = emissionAt(app, FiscalEmissionDialog::Phase::document);
  if (dialog == nullptr) {
    ADD_FAILURE() << "no CPF/CNPJ step: " << shownTextLine(app);
    return false;
  }
  app.screenshot(shot + "_document");
  Gtk::Button* skip = buttonIn(*dialog, "Cancelar");
  if (skip == nullptr) {
    ADD_FAILURE() << "no way to leave the CPF out: " << shownTextLine(app);
    return false;
  }
  skip->clicked();
  return true;
}

std::string emitForTheNewOrder(RunningApp& app, const std::unordered_set<std::string>& before,
                               const std::string& shot) {
  // The question comes once the order is stored.
  const bool asked = emissionAt(app, FiscalEmissionDialog::Phase::prompt) != nullptr;
  const std::string order = asked ? newOrderSince(app, before) : std::string();
  return emitWithoutDocument(app, shot) ? order : std::string();
}

std::string sellAndEmit(RunningApp& app, const std::string& productId, const std::string& shot) {
  const std::unordered_set<std::string> before = storedOrderIds(app);
  const std::string tab = startSaleAtCheckout(app, productId);
  if (tab.empty()) {
    ADD_FAILURE() << "no sale at the checkout";
    return {};
  }
  PaymentPanel* panel = payInCash(app, tab, shot + "_checkout");
  if (panel == nullptr || !finishFromCheckout(app, *panel)) {
    return {};
  }
  return emitForTheNewOrder(app, before, shot);
}

void acceptContingencyOutcome(RunningApp& app, const std::string& orderId, const std::string& shot,
                              std::optional<FiscalDocumentModel>& note) {
  FiscalEmissionDialog* outcome = emissionAt(app, FiscalEmissionDialog::Phase::result);
  ASSERT_NE(outcome, nullptr) << "no outcome shown: " << shownTextLine(app);
  EXPECT_TRUE(showsLabel(*outcome, "Nota emitida em contingência.")) << shownTextLine(app);
  EXPECT_EQ(labelNamed(*outcome, "fiscal-result-detail"),
            "Ela vale para o cliente e será enviada à SEFAZ automaticamente.");
  app.screenshot(shot);
  note = noteOf(app, orderId);
  ASSERT_TRUE(note.has_value()) << "the contingency note is stored";
  EXPECT_EQ(note->statusCurrent, "contingency");
  EXPECT_EQ(note->tpEmis.value_or(0), 9);
  Gtk::Button* ok = buttonIn(*outcome, "OK");
  ASSERT_NE(ok, nullptr);
  ok->clicked();
  ASSERT_TRUE(app.waitUntil([&] {
    return app.shown<FiscalEmissionDialog>() == nullptr && !app.location().starts_with("/orders/");
  })) << "the finished sale's tab closes: "
      << app.location();
  int queuedNotes = 0;
  for (const SyncQueueItem& item : unsentItems(app)) {
    queuedNotes +=
        item.resource == "fiscal-documents" && item.data.find(orderId) != std::string::npos;
  }
  EXPECT_EQ(queuedNotes, 2) << "the contingency record and the signed note wait in the queue";
}

void scriptContingencySignature(RunningApp& app) {
  std::shared_ptr<PreferencesService> preferences =
      app.container().read(preferencesServiceProvider);
  const std::int64_t serie = preferences->getFiscalSerie().value_or(0);
  const std::int64_t number = preferences->getFiscalNextNumber().value_or(0);
  char key[96];
  std::snprintf(key, sizeof key, "3526121234567800019565%03lld%09lld9%08d%d",
                static_cast<long long>(serie), static_cast<long long>(number), 12345678, 0);
  const boost::json::object reply{{"outcome", "signed"},
                                  {"document",
                                   {{"status", "contingency"},
                                    {"key", key},
                                    {"serie", serie},
                                    {"n_nf", number},
                                    {"c_nf", "12345678"},
                                    {"tp_emis", 9},
                                    {"xml_base64", "PE5GZT5jb250aW5nw6puY2lhPC9ORmU+"}}},
                                  {"message", "Assinada em contingência"}};
  std::ofstream(FiscalCliPaths::pluginDir() / "scenario.json") << boost::json::serialize(
      boost::json::object{{"emit", {{"stdout", boost::json::serialize(reply) + "\n"}}}});
}

void expectSignedOnceFor(const std::filesystem::path& signerFolder, const std::string& orderId) {
  std::vector<boost::json::object> signings;
  std::ifstream calls(signerFolder / "calls.jsonl");
  for (std::string line; std::getline(calls, line);) {
    const boost::json::object call = boost::json::parse(line).as_object();
    if (call.at("mode") == "emit") {
      signings.push_back(call);
    }
  }
  ASSERT_EQ(signings.size(), 1u);
  const boost::json::object request =
      boost::json::parse(signings.front().at("input").as_string()).as_object();
  EXPECT_EQ(jsonText(request.at("order").as_object(), "id"), orderId);
  EXPECT_EQ(jsonText(request.at("certificate").as_object(), "content_base64"),
            kDemoFiscalCertificate);
}

}  // namespace pdv::test
