#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pdv {

// One key of the preferences store with its type and the value a reader
// gets while it is absent (nothing where the owner decides at run time).
// Owners read and write their keys only through these descriptors, so each
// key has one name, one type and one default across the application.
struct BoolPreference {
  std::string_view name;
  std::optional<bool> defaultValue;
};

struct IntPreference {
  std::string_view name;
  std::optional<std::int64_t> defaultValue;
};

struct TextPreference {
  std::string_view name;
  std::optional<std::string_view> defaultValue;
};

namespace PreferenceKeys {

// Session, sync and order settings (served by PreferencesService).
inline constexpr std::string_view kSyncCursorPrefix = "sync_cursor_";
inline constexpr std::string_view kLastConnectionActivityPrefix =
    "sync_last_connection_activity_at";
inline constexpr TextPreference kAuthUserData{"auth_user_data", std::nullopt};
inline constexpr TextPreference kAuthLastLoginAt{"auth_last_login_at", std::nullopt};
inline constexpr TextPreference kAuthDeviceId{"auth_device_id", std::nullopt};
inline constexpr TextPreference kActiveStoreId{"active_store_id", std::nullopt};
// Readers treat absent or unknown texts as "allCopies" / "confirm".
inline constexpr TextPreference kPrintPromptMode{"print_prompt_mode", std::nullopt};
inline constexpr TextPreference kFiscalEmissionMode{"fiscal_emission_mode", std::nullopt};
inline constexpr BoolPreference kPrintAskAfterOrder{"print_ask_after_order", false};
inline constexpr BoolPreference kOrderConfirmBeforeFinish{"order_confirm_before_finish", false};
inline constexpr BoolPreference kOrderBalconyFinishNow{"order_balcony_finish_now", false};
inline constexpr IntPreference kFiscalNextNumber{"fiscal_next_number", std::nullopt};
inline constexpr IntPreference kFiscalSerie{"fiscal_serie", std::nullopt};

// The log settings (LogPersistenceService). The level is its position in
// debug, info, warning, error, fatal.
inline constexpr IntPreference kLogMinLevel{"log_min_level", 1};
inline constexpr IntPreference kLogTtlDays{"log_ttl_days", 3};

// Keys of other owners, kept here so no name is used twice.
inline constexpr TextPreference kAppSettings{"app_settings", std::nullopt};
inline constexpr TextPreference kBtPrinterConfig{"bt_printer_config", std::nullopt};
inline constexpr TextPreference kBtPrinterDevice{"bt_printer_device", std::nullopt};
inline constexpr BoolPreference kCompactPaymentChips{"compact_payment_chips", std::nullopt};
inline constexpr BoolPreference kAudioNotificationEnabled{"audio_notification_enabled", true};
inline constexpr TextPreference kAudioNotificationOptionId{"audio_notification_option_id",
                                                           "corvel-classic.mp3"};
inline constexpr BoolPreference kInboxEnabled{"inbox_enabled", true};
inline constexpr TextPreference kInboxSoundOptionId{"inbox_sound_option_id", "cristal.mp3"};
inline constexpr IntPreference kInboxMediaRetentionDays{"inbox_media_retention_days", std::nullopt};
inline constexpr BoolPreference kRemotePrintReceiveEnabled{"remote_print_receive_enabled", false};
inline constexpr TextPreference kBluetoothPrinterLayout{"bluetooth_printer_layout", std::nullopt};
inline constexpr TextPreference kBluetoothPrinterStyle{"bluetooth_printer_style", std::nullopt};
inline constexpr BoolPreference kDeveloperModeUnlocked{"developer_mode_unlocked", false};
// 0 system, 1 light, 2 dark.
inline constexpr IntPreference kThemeMode{"theme_mode", std::nullopt};
inline constexpr BoolPreference kRememberEmail{"remember_email", false};
inline constexpr TextPreference kSavedEmail{"saved_email", ""};
inline constexpr TextPreference kLastTenantSlug{"last_tenant_slug", ""};
// "company" after a company sign-in; anything else (or absent) is not.
inline constexpr TextPreference kLastLoginMode{"last_login_mode", std::nullopt};

}  // namespace PreferenceKeys

}  // namespace pdv
