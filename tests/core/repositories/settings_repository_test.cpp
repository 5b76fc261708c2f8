/*
 * Checks two repositories that keep JSON documents in a preferences store, here an in-memory one.
 * Reading settings for the first time writes the defaults, and each setter builds on the stored
 * document, so one that cannot be read has to block writing as well.
 */
#include "core/repositories/settings_repository.h"

#include <gtest/gtest.h>

#include "base/time/virtual_time.h"
#include "core/exceptions/database_exception.h"
#include "core/models/json/json_text.h"
#include "core/repositories/bluetooth_printer_repository.h"

namespace pdv {
namespace settings_repository_test {
namespace {

using namespace std::chrono_literals;

TEST(SettingsRepositoryTest, DefaultsAreStoredOnceAndSettersBuildOnEachOther) {
  VirtualTime time;
  auto prefs = PreferencesStore::inMemory();
  SettingsRepository repo(prefs, time);
  const SettingsModel first = repo.getSettings();
  ASSERT_TRUE(prefs->getString("app_settings").has_value());
  const auto stored = parseJsonText(*prefs->getString("app_settings")).as_object();
  EXPECT_EQ(stored.at("id"), "settings");
  EXPECT_EQ(stored.at("additionPrintOrder"), false);
  EXPECT_EQ(stored.at("filterSettings").at("dayStartHour"), 0);

  time.advance(1min);
  repo.setAutoAcceptOrders(false);
  // Must keep the change made by the setter before it, which a setter starting from defaults would
  // undo.
  repo.setAdditionPrintTargets(true, false);
  // A second repository over the same preferences shows that the values were stored and not merely
  // remembered by the first.
  SettingsRepository reopened(prefs, time);
  const SettingsModel now = reopened.getSettings();
  EXPECT_FALSE(now.autoAcceptOrders);
  EXPECT_TRUE(now.additionPrintOrder);
  EXPECT_FALSE(now.additionPrintProduction);
  EXPECT_NE(toJsonText(now.toJson()), toJsonText(first.toJson()));
}

TEST(SettingsRepositoryTest, CorruptDocumentIsReportedAndNeverOverwritten) {
  VirtualTime time;
  auto prefs = PreferencesStore::inMemory();
  prefs->setString("app_settings", "[not an object]");
  SettingsRepository repo(prefs, time);
  try {
    repo.getSettings();
    ADD_FAILURE() << "no error";
  } catch (const DatabaseException& e) {
    EXPECT_EQ(e.code(), DatabaseException::kQueryFailed);
    EXPECT_EQ(e.message(), "Falha ao consultar SettingsModel");
  }
  // A setter has to read the document before changing it. That read fails here, is reported as a
  // failed save, and leaves the text as it was.
  try {
    repo.setAutoAcceptOrders(false);
    ADD_FAILURE() << "no error";
  } catch (const DatabaseException& e) {
    EXPECT_EQ(e.code(), DatabaseException::kSaveFailed);
  }
  EXPECT_EQ(prefs->getString("app_settings"), "[not an object]");
}

TEST(SettingsRepositoryTest, BluetoothChoiceFallsBackToDefaults) {
  auto prefs = PreferencesStore::inMemory();
  BluetoothPrinterRepository repo(prefs);
  EXPECT_EQ(toJsonText(repo.getConfig().toJson()),
            toJsonText(BluetoothPrinterConfig::defaults().toJson()));
  EXPECT_FALSE(repo.getDevice().has_value());
  // Valid JSON but not an object, so reading throws instead of reporting no device; removing it
  // still works.
  prefs->setString("bt_printer_device", "42");
  EXPECT_THROW(repo.getDevice(), std::runtime_error);
  repo.removeDevice();
  EXPECT_FALSE(repo.getDevice().has_value());
}

}  // namespace
}  // namespace settings_repository_test
}  // namespace pdv
