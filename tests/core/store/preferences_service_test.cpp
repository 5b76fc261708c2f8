/*
 * Exercises PreferencesService together with the PreferencesStore beneath it, over a real JSON
 * file in a temporary home. Service and store share one object, so a test can plant raw text
 * through the store and read it through the service, or save through the service and inspect the
 * raw key. Tests that care about durability open a second store on the same path, which can only
 * know what reached the file. The cases cover defaults, round trips, time conversion, the reach of
 * each clearing call, and what a failed write leaves behind.
 */
#include "core/store/preferences_service.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <filesystem>
#include <variant>

#include "core/models/json/utc_date_time_converter.h"
#include "core/store/preference_keys.h"
#include "tests/support/temp_home.h"

namespace pdv {
namespace preferences_service_test {
namespace {

namespace K = PreferenceKeys;

class PreferencesServiceTest : public ::testing::Test {
 protected:
  // Declaration order matters here: store_ opens a path taken from home_, and service_ receives
  // store_. Destruction runs the other way, so home_ outlives both.
  test::TempHome home_;
  std::shared_ptr<PreferencesStore> store_ =
      PreferencesStore::open(home_.path() / "preferences.json");
  // Shares ownership of store_ instead of opening the file again, so a change made through either
  // one is visible through the other.
  PreferencesService service_{store_};
};

// Runs against a store nobody has written to, so each read yields the key's default, or nothing
// when it has none. A case with {} expects the monostate alternative, meaning absent.
TEST_F(PreferencesServiceTest, EveryKeyHasItsNameTypeAndDefault) {
  using Default = std::variant<std::monostate, bool, std::int64_t, std::string>;
  struct KeyCase {
    std::string_view name;
    Default expected;  // monostate: absent until the owner writes it
    // Type erasure lets one array hold readers for text, bool and integer keys, whose key types
    // differ.
    std::function<Default(const PreferencesStore&)> read;
  };
  // Builds a reader for one key. The key is captured by value, so the reader stays usable after
  // this call returns. An empty optional turns into monostate, which keeps "absent" apart from any
  // stored value.
  auto text = [](TextPreference key) {
    return [key](const PreferencesStore& s) -> Default {
      const auto v = s.get(key);
      return v ? Default(*v) : Default();
    };
  };
  auto flag = [](BoolPreference key) {
    return [key](const PreferencesStore& s) -> Default {
      const auto v = s.get(key);
      return v ? Default(*v) : Default();
    };
  };
  auto number = [](IntPreference key) {
    return [key](const PreferencesStore& s) -> Default {
      const auto v = s.get(key);
      return v ? Default(*v) : Default();
    };
  };
  const KeyCase cases[] = {
      {"auth_user_data", {}, text(K::kAuthUserData)},
      {"auth_last_login_at", {}, text(K::kAuthLastLoginAt)},
      {"auth_device_id", {}, text(K::kAuthDeviceId)},
      {"active_store_id", {}, text(K::kActiveStoreId)},
      {"print_prompt_mode", {}, text(K::kPrintPromptMode)},
      {"fiscal_emission_mode", {}, text(K::kFiscalEmissionMode)},
      {"print_ask_after_order", false, flag(K::kPrintAskAfterOrder)},
      {"order_confirm_before_finish", false, flag(K::kOrderConfirmBeforeFinish)},
      {"order_balcony_finish_now", false, flag(K::kOrderBalconyFinishNow)},
      {"fiscal_next_number", {}, number(K::kFiscalNextNumber)},
      {"fiscal_serie", {}, number(K::kFiscalSerie)},
      {"log_min_level", std::int64_t{1}, number(K::kLogMinLevel)},
      {"log_ttl_days", std::int64_t{3}, number(K::kLogTtlDays)},
      {"app_settings", {}, text(K::kAppSettings)},
      {"bt_printer_config", {}, text(K::kBtPrinterConfig)},
      {"bt_printer_device", {}, text(K::kBtPrinterDevice)},
      {"compact_payment_chips", {}, flag(K::kCompactPaymentChips)},
      {"audio_notification_enabled", true, flag(K::kAudioNotificationEnabled)},
      {"audio_notification_option_id", std::string("corvel-classic.mp3"),
       text(K::kAudioNotificationOptionId)},
      {"inbox_enabled", true, flag(K::kInboxEnabled)},
      {"inbox_sound_option_id", std::string("cristal.mp3"), text(K::kInboxSoundOptionId)},
      {"inbox_media_retention_days", {}, number(K::kInboxMediaRetentionDays)},
      {"remote_print_receive_enabled", false, flag(K::kRemotePrintReceiveEnabled)},
      {"bluetooth_printer_layout", {}, text(K::kBluetoothPrinterLayout)},
      {"bluetooth_printer_style", {}, text(K::kBluetoothPrinterStyle)},
      {"developer_mode_unlocked", false, flag(K::kDeveloperModeUnlocked)},
      {"theme_mode", {}, number(K::kThemeMode)},
      {"remember_email", false, flag(K::kRememberEmail)},
      {"saved_email", std::string(""), text(K::kSavedEmail)},
      {"last_tenant_slug", std::string(""), text(K::kLastTenantSlug)},
      {"last_login_mode", {}, text(K::kLastLoginMode)},
  };
  for (const auto& c : cases) {
    // All cases share the one expectation below, so the trace is what tells which key failed.
    SCOPED_TRACE(std::string(c.name));
    // Variant equality compares the active alternative before the value. An absent flag
    // (monostate) therefore differs from a flag that defaults to false, and a default of the wrong
    // type fails as well.
    EXPECT_EQ(c.read(*store_), c.expected);
  }

  // The typed getters of the service agree with the table.
  EXPECT_FALSE(service_.getAskToPrintAfterOrder());
  EXPECT_FALSE(service_.getConfirmBeforeFinish());
  EXPECT_FALSE(service_.getBalconyFinishNow());
  // Comparing with nullopt checks that the caller can tell "never set" from a real number such as
  // 0.
  EXPECT_EQ(service_.getFiscalNextNumber(), std::nullopt);
  EXPECT_EQ(service_.getFiscalSerie(), std::nullopt);
  EXPECT_EQ(service_.getDeviceId(), std::nullopt);
  EXPECT_EQ(service_.getUserData(), std::nullopt);
  EXPECT_EQ(service_.getLastLoginAt(), std::nullopt);
  EXPECT_EQ(service_.getActiveStoreId(), std::nullopt);
  EXPECT_EQ(service_.getPrintPromptModeRaw(), std::nullopt);
  EXPECT_EQ(service_.getFiscalEmissionModeRaw(), std::nullopt);
  // Cursor and connection activity keys are built from the arguments, so they have no fixed entry
  // in the table above.
  EXPECT_EQ(service_.getSyncCursor("t1", "orders"), std::nullopt);
  EXPECT_EQ(service_.getLastConnectionActivityAt("t1"), std::nullopt);

  // A stored value wins over the default and keeps its type.
  store_->setBool("inbox_enabled", false);
  // Written by raw name and read by typed key, which ties the two together. The default is true,
  // so a read that ignored the stored value would return true here.
  EXPECT_EQ(store_->get(K::kInboxEnabled), false);
}

// Saves through one service and reads through another whose store is opened afresh. The first
// store is still alive at that point, so the setters themselves must have written the file;
// nothing may wait for destruction.
TEST_F(PreferencesServiceTest, SettersRoundTripUnderTheirKeys) {
  // The three flags default to false, so saving true makes a lost write visible.
  service_.saveAskToPrintAfterOrder(true);
  service_.saveConfirmBeforeFinish(true);
  service_.saveBalconyFinishNow(true);
  service_.saveFiscalNextNumber(1234);
  service_.saveFiscalSerie(2);
  service_.saveDeviceId("dev-1");
  service_.saveActiveStoreId("s-9");
  service_.savePrintPromptModeRaw("chooseCopies");
  service_.saveFiscalEmissionModeRaw("forced");
  service_.saveSyncCursor("t1", "orders", "c-77");
  service_.saveUserData(boost::json::parse(R"({"id":"u1","tenant":{"id":"t1"}})").as_object());

  // Everything reached the file: a fresh store sees it all.
  PreferencesService reread(PreferencesStore::open(home_.path() / "preferences.json"));
  EXPECT_TRUE(reread.getAskToPrintAfterOrder());
  EXPECT_TRUE(reread.getConfirmBeforeFinish());
  EXPECT_TRUE(reread.getBalconyFinishNow());
  EXPECT_EQ(reread.getFiscalNextNumber(), 1234);
  EXPECT_EQ(reread.getFiscalSerie(), 2);
  EXPECT_EQ(reread.getDeviceId(), "dev-1");
  EXPECT_EQ(reread.getActiveStoreId(), "s-9");
  EXPECT_EQ(reread.getPrintPromptModeRaw(), "chooseCopies");
  EXPECT_EQ(reread.getFiscalEmissionModeRaw(), "forced");
  EXPECT_EQ(reread.getSyncCursor("t1", "orders"), "c-77");
  // Pins the raw key layout: prefix, tenant, then resource, joined by underscores. Changing it
  // would orphan cursors already saved under the old names.
  EXPECT_EQ(reread.store().getString("sync_cursor_t1_orders"), "c-77");
  const auto user = reread.getUserData();
  // Stops the test before the dereference below, which is undefined on an empty optional.
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->at("tenant").at("id").as_string(), "t1");

  // Clearing removes the value, so the getter reports nothing instead of the earlier "s-9".
  reread.clearActiveStoreId();
  EXPECT_EQ(reread.getActiveStoreId(), std::nullopt);
}

// Both saved times go through the same conversion: the offset is applied and the text ends in Z
// with milliseconds kept, so reading it back gives an equal instant.
TEST_F(PreferencesServiceTest, TimesAreStoredAsUtcTextAndReadLeniently) {
  // 09:15 in São Paulo is 12:15 UTC.
  const UtcTime local = UtcDateTimeConverter::fromJson("2024-05-01T09:15:30.250-03:00");
  service_.saveLastConnectionActivityAt(local, "t1");
  service_.saveLastLoginAt(local);
  EXPECT_EQ(store_->getString("sync_last_connection_activity_at_t1"), "2024-05-01T12:15:30.250Z");
  EXPECT_EQ(store_->getString("auth_last_login_at"), "2024-05-01T12:15:30.250Z");
  EXPECT_EQ(service_.getLastConnectionActivityAt("t1"), local);
  EXPECT_EQ(service_.getLastLoginAt(), local);

  // Text that is no time reads as "no last login" instead of throwing, unlike stored user data,
  // where bad text is an error.
  store_->setString("auth_last_login_at", "ontem");
  EXPECT_EQ(service_.getLastLoginAt(), std::nullopt);
  service_.clearLastConnectionActivityAt("t1");
  EXPECT_EQ(service_.getLastConnectionActivityAt("t1"), std::nullopt);
}

TEST_F(PreferencesServiceTest, ClearSyncCursorsTouchesOnlyThatTenant) {
  service_.saveSyncCursor("t1", "orders", "a");
  service_.saveSyncCursor("t1", "products", "b");
  // "t10" starts with "t1", so this cursor catches a prefix match that omits the separator:
  // sync_cursor_t10_orders begins with sync_cursor_t1 but not with sync_cursor_t1_.
  service_.saveSyncCursor("t10", "orders", "c");
  service_.saveSyncCursor("t2", "orders", "d");
  service_.saveActiveStoreId("s1");
  service_.clearSyncCursors("t1");
  EXPECT_EQ(service_.getSyncCursor("t1", "orders"), std::nullopt);
  EXPECT_EQ(service_.getSyncCursor("t1", "products"), std::nullopt);
  EXPECT_EQ(service_.getSyncCursor("t10", "orders"), "c");
  EXPECT_EQ(service_.getSyncCursor("t2", "orders"), "d");
  EXPECT_EQ(service_.getActiveStoreId(), "s1");

  // The single form needs both tenant and resource and drops just that pair.
  service_.clearSyncCursor("t2", "orders");
  EXPECT_EQ(service_.getSyncCursor("t2", "orders"), std::nullopt);
}

// Clearing the login data drops the user, the last login time and the device id. Sync cursors and
// the selected store must survive it, so those keys have to stay out of the cleared set.
TEST_F(PreferencesServiceTest, ClearAuthDataLeavesCursorsAndStore) {
  service_.saveUserData(boost::json::object{{"id", "u1"}});
  service_.saveLastLoginAt(UtcDateTimeConverter::fromJson("2024-01-01T00:00:00Z"));
  service_.saveDeviceId("dev");
  service_.saveSyncCursor("t1", "orders", "c");
  service_.saveActiveStoreId("s1");
  service_.clearAuthData();
  EXPECT_EQ(service_.getDeviceId(), std::nullopt);
  EXPECT_EQ(service_.getUserData(), std::nullopt);
  EXPECT_EQ(service_.getLastLoginAt(), std::nullopt);
  EXPECT_EQ(service_.getSyncCursor("t1", "orders"), "c");
  EXPECT_EQ(service_.getActiveStoreId(), "s1");
}

TEST_F(PreferencesServiceTest, StoredUserThatIsNotAnObjectFails) {
  // Valid JSON of the wrong shape and text that is no JSON at all must both surface as
  // PreferenceTypeError, so callers handle one exception type.
  store_->setString("auth_user_data", "[1,2]");
  EXPECT_THROW(service_.getUserData(), PreferenceTypeError);
  store_->setString("auth_user_data", "not json");
  EXPECT_THROW(service_.getUserData(), PreferenceTypeError);
}

// The series and the next number go together: a failed write keeps both
// the file and the values in memory as they were.
TEST_F(PreferencesServiceTest, TheFiscalNumberingIsOneWrite) {
  // Starts from a known pair, so a half-applied save would show up as a mix such as series 2 with
  // number 50.
  service_.saveFiscalNumbering(1, 50);
  const std::filesystem::path file = home_.path() / "preferences.json";
  // A directory sitting on the temporary file's path cannot be opened for writing, which makes the
  // next save fail without touching the real file.
  std::filesystem::create_directory(file.string() + ".tmp");
  EXPECT_ANY_THROW(service_.saveFiscalNumbering(2, 900));
  // The service's getters show the values in memory; the freshly opened stores below show the
  // file.
  EXPECT_EQ(service_.getFiscalSerie(), 1);
  EXPECT_EQ(service_.getFiscalNextNumber(), 50);
  EXPECT_EQ(PreferencesStore::open(file)->getInt("fiscal_serie"), 1);
  EXPECT_EQ(PreferencesStore::open(file)->getInt("fiscal_next_number"), 50);

  // The directory is empty, so a plain remove is enough. The same save must then succeed, which
  // shows that the failure left the service usable.
  std::filesystem::remove(file.string() + ".tmp");
  service_.saveFiscalNumbering(2, 900);
  EXPECT_EQ(PreferencesStore::open(file)->getInt("fiscal_serie"), 2);
  EXPECT_EQ(PreferencesStore::open(file)->getInt("fiscal_next_number"), 900);
}

}  // namespace
}  // namespace preferences_service_test
}  // namespace pdv
