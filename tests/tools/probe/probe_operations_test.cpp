// The operational records and rules as reviewers reach them: through the
// built pdv-probe, run as a child process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/json/json_text.h"
#include "tests/support/fixtures.h"
#include "tests/support/json_golden.h"
#include "tests/tools/probe/probe_child.h"

namespace probe_operations_test {

namespace {

using Outcome = pdv::test::ProbeOutcome;

// Each case starts pdv-probe anew through this wrapper, then judges it by exit status, standard
// output and standard error. The `read` cases feed a record on standard input and expect its
// normalized JSON back; the `call` cases pass a rule's arguments on the command line and expect
// its result as JSON. Because a case gets its own child process, no case depends on what an
// earlier one did. Successful output ends in a newline, which the expected texts have to include.
Outcome probe(const std::vector<std::string>& args, const std::string& input = "") {
  return pdv::test::runProbeChild(args, input);
}

// Parses and prints the golden again, so the comparison uses the serializer's own layout and not
// the whitespace of the file. Text that isn't valid JSON can't serve as a golden here.
std::string line(const std::string& json) {
  return pdv::toJsonText(pdv::parseJsonText(json)) + "\n";
}

TEST(PdvProbeOperations, ReadsEveryRecordTypeToItsGolden) {
  struct Case {
    const char* type;
    // Path below the `ops` golden directory, without the `.json` that the loop appends.
    const char* golden;
  };
  const Case cases[] = {
      {"SyncQueueItem", "sync/sync_queue_item_full"},
      {"CashierModel", "cashier/cashier_model_closed"},
      {"CashierMovementModel", "cashier/cashier_movement_model_full"},
      {"FiscalDocumentModel", "fiscal/fiscal_document_model_full"},
      {"KitchenTicketModel", "kitchen/kitchen_ticket_model_full"},
      {"NotificationModel", "notification/notification_model_full"},
      {"IfoodCancellationReason", "ifood/ifood_cancellation_reason"},
      {"SettingsModel", "settings/settings_model_full"},
      {"OrderFilterSettings", "settings/order_filter_settings_empty"},
      {"AutoAcceptTableOrderSettings", "settings/auto_accept_table_order_settings_empty"},
      {"PrinterConfig", "printer/printer_config_full"},
      {"Printer", "printer/printer_minimal"},
      {"PrinterStyle", "printer/printer_style_legacy"},
      {"PrinterPrintJob", "printer/printer_print_job"},
      {"BluetoothPrinterConfig", "printer/bluetooth_printer_config_empty"},
      {"BluetoothPrinterModel", "printer/bluetooth_printer_model_full"},
  };
  for (const Case& c : cases) {
    const std::string golden =
        pdv::test::readFile(pdv::test::goldenDir() / "ops" / (std::string(c.golden) + ".json"));
    // The golden is both the input and the expected output, so a key that the reader drops,
    // renames or reformats shows up as a difference.
    const Outcome r = probe({"read", c.type}, golden);
    EXPECT_EQ(r.status, 0) << c.type << ": " << r.err;
    EXPECT_EQ(r.out, line(golden)) << c.type;
  }
  // The nested records are registered on their own too.
  struct Nested {
    const char* type;
    int status;  // of reading {}
  };
  // An empty object tells required keys from optional ones: the ticket item refuses it with status
  // 2, while the other two records can be read with nothing set.
  for (const Nested& n : {Nested{"KitchenTicketItemModel", 2}, Nested{"PrinterSettings", 0},
                          Nested{"PaperSize", 0}}) {
    EXPECT_EQ(probe({"read", n.type}, "{}").status, n.status) << n.type;
  }
}

TEST(PdvProbeOperations, UnknownQueueStatusExitsTwoWithTheSupportedValues) {
  // Apart from the status the record is complete, so the capital S alone causes the refusal:
  // `synced` is supported and `Synced` isn't, which makes the match case-sensitive.
  const Outcome r = probe({"read", "SyncQueueItem"},
                          R"({"id":"i","tenantId":"t","resource":"orders","data":"{}",)"
                          R"("eventId":"e","retryCount":0,"createdAt":"2024-03-01T15:00:00Z",)"
                          R"("priority":100,"status":"Synced"})");
  EXPECT_EQ(r.status, 2);
  // A failed read prints nothing on standard output, so a caller never receives half a record.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("`Synced` is not one of the supported values: pending, synced, failed, "
                       "resolved, discarded"),
            std::string::npos)
      << r.err;
}

TEST(PdvProbeOperations, CallsTheRules) {
  struct Case {
    // The rule's name followed by its arguments, without the leading `call`. An argument is itself
    // JSON text, which is why a plain string carries its own quotes inside the raw literal.
    std::vector<std::string> args;
    std::string out;
  };
  // One failed item serves both retry rules. The operator's retry takes retryCount from 5 to 0 and
  // drops lastError; the periodic retry takes it from 5 to 4 and keeps lastError. Both return the
  // item to pending and drop failedAt. The createdAt without a zone stays without one and only
  // gains its milliseconds.
  const std::string item =
      R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e","retryCount":5,)"
      R"("createdAt":"2024-03-01T12:00:00","lastError":"timeout","priority":100,"status":"failed",)"
      R"("failedAt":"2024-03-01T15:10:00.000Z"})";
  const std::string movement =
      R"({"id":"m","tenant_id":"t","store_id":"s","payment_kind":"money","kind":"entry",)"
      R"("operation":"cashier_opening","description":"Abertura","amount_cents":10000,)"
      R"("user_id":"u","user_name":"Ana","created_at":"2024-03-01T15:00:00Z",)"
      R"("updated_at":"2024-03-01T15:00:00Z"})";
  // The key `cash` differs from its kind `money` on purpose. The movement holds only `money`, so
  // it can match `cash` only by looking the key up in this map, and `pix` fails because its kind
  // differs.
  const std::string methods =
      R"({"cash":{"kind":"money","displayName":"Dinheiro"},"pix":{"kind":"pix","displayName":"Pix"}})";
  // The last case leaves lastModified out of the file text. The load then falls back to a default
  // configuration, takes the time passed as second argument as lastModified, and reports the
  // reason along with the request to preserve the file.
  const Case cases[] = {
      {{"SyncQueueItem.priorityFor", R"("store-customers")"}, "50"},
      {{"SyncQueueItem.retryByOperator", item},
       R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e","retryCount":0,)"
       R"("createdAt":"2024-03-01T12:00:00.000","priority":100,"status":"pending"})"},
      {{"SyncQueueItem.retryPeriodically", item},
       R"({"id":"i","tenantId":"t","resource":"orders","data":"{}","eventId":"e","retryCount":4,)"
       R"("createdAt":"2024-03-01T12:00:00.000","lastError":"timeout","priority":100,"status":"pending"})"},
      {{"LogLevel.fromLoggerLevel", R"("critical")"},
       R"({"type":"LogLevel","member":"fatal","position":4})"},
      {{"CashierMovementModel.paymentName", movement}, R"("Dinheiro")"},
      {{"CashierMovementModel.matchesPaymentMethod", movement, R"("cash")", methods}, "true"},
      {{"CashierMovementModel.matchesPaymentMethod", movement, R"("pix")", methods}, "false"},
      {{"FiscalDocumentModel.allowsRetryOnSameNumber",
        R"({"id":"n","tenant_id":"t","store_id":"s","order_id":"o","n_nf":1,"serie":1,)"
        R"("status_current":"rejected","c_stat":539,"created_at":"2024-03-01T15:00:00Z",)"
        R"("updated_at":"2024-03-01T15:00:00Z"})"},
       "false"},
      {{"PrinterPrintJob.create", R"("nfce")", "null"}, R"({"type":"nfce","quantity":1})"},
      {{"PrinterConfigLoad.fromFileText", R"("{\"printers\":[]}")", R"("2024-03-01T15:00:00Z")"},
       R"({"source":"unreadable","fellBack":true,"preserveFileBeforeSave":true,)"
       R"("error":"PrinterConfig: key \"lastModified\": required value is missing",)"
       R"("config":{"version":"1.0.0","lastModified":"2024-03-01T15:00:00.000Z",)"
       R"("settings":{"logLevel":"info","logPath":"%ProgramData%\\Corvel\\logs"},)"
       R"("printers":[],"updateAvailable":false}})"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"call"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = probe(args);
    EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.err;
    EXPECT_EQ(r.out, c.out + "\n") << c.args[0];
  }
}

}  // namespace

}  // namespace probe_operations_test
