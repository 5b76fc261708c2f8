#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/preferences_store.h"
#include "core/utils/utc_time.h"

namespace pdv {

// The only code that knows the preference keys of the session, sync and
// order settings. Catches nothing: a failure of the store (a write that
// cannot reach the disk, a value stored with another type) reaches the
// caller. Every write is on disk when the call returns.
class PreferencesService {
 public:
  explicit PreferencesService(std::shared_ptr<PreferencesStore> store);

  static std::string syncCursorKey(std::string_view tenantId, std::string_view resource);
  static std::string lastConnectionActivityKey(std::string_view tenantId);

  std::optional<std::string> getSyncCursor(std::string_view tenantId,
                                           std::string_view resource) const;
  void saveSyncCursor(std::string_view tenantId, std::string_view resource,
                      std::string_view cursor);
  void clearSyncCursor(std::string_view tenantId, std::string_view resource);
  // Every cursor of the tenant ("sync_cursor_t1_…", never "sync_cursor_t10_…").
  void clearSyncCursors(std::string_view tenantId);

  void saveLastConnectionActivityAt(UtcTime time, std::string_view tenantId);
  // Nothing when absent or unreadable.
  std::optional<UtcTime> getLastConnectionActivityAt(std::string_view tenantId) const;
  void clearLastConnectionActivityAt(std::string_view tenantId);

  void saveUserData(const boost::json::object& user);
  // PreferenceTypeError when the stored text is not a JSON object.
  std::optional<boost::json::object> getUserData() const;

  void saveLastLoginAt(UtcTime time);
  std::optional<UtcTime> getLastLoginAt() const;

  void saveDeviceId(std::string_view id);
  std::optional<std::string> getDeviceId() const;

  void saveActiveStoreId(std::string_view id);
  std::optional<std::string> getActiveStoreId() const;
  void clearActiveStoreId();

  std::optional<std::string> getPrintPromptModeRaw() const;
  void savePrintPromptModeRaw(std::string_view mode);
  std::optional<std::string> getFiscalEmissionModeRaw() const;
  void saveFiscalEmissionModeRaw(std::string_view mode);

  bool getAskToPrintAfterOrder() const;
  void saveAskToPrintAfterOrder(bool value);
  bool getConfirmBeforeFinish() const;
  void saveConfirmBeforeFinish(bool value);
  bool getBalconyFinishNow() const;
  void saveBalconyFinishNow(bool value);

  std::optional<std::int64_t> getFiscalNextNumber() const;
  void saveFiscalNextNumber(std::int64_t value);
  std::optional<std::int64_t> getFiscalSerie() const;
  void saveFiscalSerie(std::int64_t value);
  // The series and the next number in one write: a failure stores neither.
  void saveFiscalNumbering(std::int64_t serie, std::int64_t nextNumber);

  // Removes the stored user, last sign-in time and device id in one write.
  void clearAuthData();

  PreferencesStore& store() { return *store_; }

 private:
  std::optional<UtcTime> getTime(std::string_view key) const;

  std::shared_ptr<PreferencesStore> store_;
};

}  // namespace pdv
