// Every operational record against its golden file under tests/golden/ops:
// the reader input under tests/fixtures/ops (where there is one, with the
// nulls, reals, legacy and unknown keys the writer normalises away) is
// written as the golden JSON, and the golden JSON reads and writes back
// unchanged.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/time/virtual_time.h"
#include "core/models/cashier/cashier_model.h"
#include "core/models/cashier/cashier_movement_model.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/ifood/ifood_cancellation_reason.h"
#include "core/models/json/json_text.h"
#include "core/models/json/utc_date_time_converter.h"
#include "core/models/kitchen/kitchen_ticket_model.h"
#include "core/models/notification/notification_model.h"
#include "core/models/printer/bluetooth_printer_config.h"
#include "core/models/printer/bluetooth_printer_model.h"
#include "core/models/printer/printer.h"
#include "core/models/printer/printer_config.h"
#include "core/models/printer/printer_print_job.h"
#include "core/models/printer/printer_style.h"
#include "core/models/settings/auto_accept_table_order_settings.h"
#include "core/models/settings/order_filter_settings.h"
#include "core/models/settings/settings_model.h"
#include "core/models/sync/sync_queue_item.h"
#include "tests/support/fixtures.h"
#include "tests/support/json_golden.h"

namespace pdv {
namespace ops_golden_test {
namespace {

boost::json::object parseObject(const std::string& text) {
  return test::parseJson(text).as_object();
}

using RoundTrip = std::function<boost::json::object(const boost::json::object&)>;

template <typename T>
RoundTrip roundTripOf() {
  return [](const boost::json::object& json) { return T::fromJson(json).toJson(); };
}

struct GoldenCase {
  const char* fixture;  // under tests/golden/ops, without ".json"
  RoundTrip roundTrip;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.fixture;
}

class OpsGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(OpsGoldenTest, ReadsInputAndWritesGoldenStably) {
  const GoldenCase& c = GetParam();
  const std::string rel = std::string("ops/") + c.fixture + ".json";

  if (std::filesystem::exists(test::sourceDir() / "tests" / "fixtures" / rel)) {
    test::expectJsonEqualsGolden(c.roundTrip(parseObject(test::readFixture(rel))), rel);
  }
  const boost::json::object golden = parseObject(test::readFile(test::goldenDir() / rel));
  const boost::json::object rewritten = c.roundTrip(golden);
  test::expectJsonEqualsGolden(rewritten, rel);
  // Byte for byte in the form the files are written in.
  EXPECT_EQ(toJsonText(c.roundTrip(rewritten)), toJsonText(golden));
}

INSTANTIATE_TEST_SUITE_P(
    Records, OpsGoldenTest,
    ::testing::Values(
        GoldenCase{"sync/sync_queue_item_full", roundTripOf<SyncQueueItem>()},
        GoldenCase{"sync/sync_queue_item_minimal", roundTripOf<SyncQueueItem>()},
        GoldenCase{"cashier/cashier_model_open", roundTripOf<CashierModel>()},
        GoldenCase{"cashier/cashier_model_closed", roundTripOf<CashierModel>()},
        GoldenCase{"cashier/cashier_movement_model_full", roundTripOf<CashierMovementModel>()},
        GoldenCase{"cashier/cashier_movement_model_minimal", roundTripOf<CashierMovementModel>()},
        GoldenCase{"fiscal/fiscal_document_model_full", roundTripOf<FiscalDocumentModel>()},
        GoldenCase{"fiscal/fiscal_document_model_minimal", roundTripOf<FiscalDocumentModel>()},
        GoldenCase{"kitchen/kitchen_ticket_model_minimal", roundTripOf<KitchenTicketModel>()},
        GoldenCase{"kitchen/kitchen_ticket_model_full", roundTripOf<KitchenTicketModel>()},
        GoldenCase{"notification/notification_model_minimal", roundTripOf<NotificationModel>()},
        GoldenCase{"notification/notification_model_full", roundTripOf<NotificationModel>()},
        GoldenCase{"ifood/ifood_cancellation_reason", roundTripOf<IfoodCancellationReason>()},
        GoldenCase{"settings/settings_model_only_id", roundTripOf<SettingsModel>()},
        GoldenCase{"settings/settings_model_full", roundTripOf<SettingsModel>()},
        GoldenCase{"settings/settings_model_defaults", roundTripOf<SettingsModel>()},
        GoldenCase{"settings/order_filter_settings_empty", roundTripOf<OrderFilterSettings>()},
        GoldenCase{"settings/auto_accept_table_order_settings_empty",
                   roundTripOf<AutoAcceptTableOrderSettings>()},
        GoldenCase{"printer/printer_config_minimal", roundTripOf<PrinterConfig>()},
        GoldenCase{"printer/printer_config_full", roundTripOf<PrinterConfig>()},
        GoldenCase{"printer/printer_config_defaults", roundTripOf<PrinterConfig>()},
        GoldenCase{"printer/printer_minimal", roundTripOf<Printer>()},
        GoldenCase{"printer/printer_style_legacy", roundTripOf<PrinterStyle>()},
        GoldenCase{"printer/printer_print_job", roundTripOf<PrinterPrintJob>()},
        GoldenCase{"printer/bluetooth_printer_config_empty", roundTripOf<BluetoothPrinterConfig>()},
        GoldenCase{"printer/bluetooth_printer_model_empty", roundTripOf<BluetoothPrinterModel>()},
        GoldenCase{"printer/bluetooth_printer_model_full", roundTripOf<BluetoothPrinterModel>()}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      std::string name = info.param.fixture;
      for (char& ch : name) {
        if (ch == '/') {
          ch = '_';
        }
      }
      return name;
    });

// The defaults of both local documents, written as they are first saved,
// stamped by the device clock they are given.
TEST(OpsGoldenDefaults, LocalDocumentsWriteTheirDefaults) {
  const UtcTime now = UtcDateTimeConverter::fromJson("2024-03-01T15:00:00Z");
  test::expectJsonEqualsGolden(SettingsModel::defaults(now).toJson(),
                               "ops/settings/settings_model_defaults.json");
  test::expectJsonEqualsGolden(PrinterConfig::defaults(now).toJson(),
                               "ops/printer/printer_config_defaults.json");

  const VirtualTime clock(now);
  test::expectJsonEqualsGolden(SettingsModel::defaults(clock).toJson(),
                               "ops/settings/settings_model_defaults.json");
  test::expectJsonEqualsGolden(PrinterConfig::defaults(clock).toJson(),
                               "ops/printer/printer_config_defaults.json");
}

}  // namespace
}  // namespace ops_golden_test
}  // namespace pdv
