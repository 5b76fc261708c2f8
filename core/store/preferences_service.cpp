/*
 * Turns the session, sync and order settings into typed values on top of one shared
 * PreferencesStore. Cursor and activity times sit under keys built from the tenant, the rest under
 * the fixed descriptors in PreferenceKeys. Times and the user object are stored as text and
 * converted here on the way in and out, while booleans and integers pass through as they are. No
 * value is cached, so a getter sees what the last completed write left in the store, even if
 * another owner of the same store made it.
 */
#include "core/store/preferences_service.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <initializer_list>

#include "core/models/json/utc_date_time_converter.h"

namespace pdv {

namespace K = PreferenceKeys;

namespace {

// The parts one after another. Appended into one string sized up front:
// GCC 12 at -O2 reports a false out-of-bounds copy (-Warray-bounds) inside
// libstdc++'s inlined operator+ on a temporary string.
std::string joined(std::initializer_list<std::string_view> parts) {
  // The first pass only adds up the lengths, so the second one appends without growing the string.
  // The parts are views and are copied before the call returns, so they need to live no longer
  // than the call.
  std::size_t size = 0;
  for (std::string_view part : parts) {
    size += part.size();
  }
  std::string out;
  out.reserve(size);
  for (std::string_view part : parts) {
    out.append(part);
  }
  return out;
}

}  // namespace

// The store must not be null: the methods dereference it without a check.
PreferencesService::PreferencesService(std::shared_ptr<PreferencesStore> store)
    : store_(std::move(store)) {}

// Tenant "t1" and resource "orders" give "sync_cursor_t1_orders". Changing this layout orphans the
// cursors already on disk.
std::string PreferencesService::syncCursorKey(std::string_view tenantId,
                                              std::string_view resource) {
  return joined({K::kSyncCursorPrefix, tenantId, "_", resource});
}

// Unlike the cursor prefix, this one does not end in an underscore, so it is added here: "t1"
// gives "sync_last_connection_activity_at_t1".
std::string PreferencesService::lastConnectionActivityKey(std::string_view tenantId) {
  return joined({K::kLastConnectionActivityPrefix, "_", tenantId});
}

std::optional<std::string> PreferencesService::getSyncCursor(std::string_view tenantId,
                                                             std::string_view resource) const {
  return store_->getString(syncCursorKey(tenantId, resource));
}

void PreferencesService::saveSyncCursor(std::string_view tenantId, std::string_view resource,
                                        std::string_view cursor) {
  store_->setString(syncCursorKey(tenantId, resource), cursor);
}

void PreferencesService::clearSyncCursor(std::string_view tenantId, std::string_view resource) {
  store_->remove(syncCursorKey(tenantId, resource));
}

void PreferencesService::clearSyncCursors(std::string_view tenantId) {
  // An empty resource leaves just the part shared by the tenant's cursors, "sync_cursor_t1_". The
  // closing underscore is what keeps "sync_cursor_t10_orders" from matching.
  const std::string prefix = syncCursorKey(tenantId, "");
  std::vector<std::string> doomed;
  // keys() returns a fresh copy, so its strings can be moved out and the store changed afterwards
  // without disturbing this loop.
  for (auto& key : store_->keys()) {
    if (key.starts_with(prefix)) {
      doomed.push_back(std::move(key));
    }
  }
  // One call for the whole list means one file write however many cursors match, and none when no
  // key matched.
  store_->removeAll(doomed);
}

void PreferencesService::saveLastConnectionActivityAt(UtcTime time, std::string_view tenantId) {
  store_->setString(lastConnectionActivityKey(tenantId), UtcDateTimeConverter::toJson(time));
}

std::optional<UtcTime> PreferencesService::getLastConnectionActivityAt(
    std::string_view tenantId) const {
  return getTime(lastConnectionActivityKey(tenantId));
}

void PreferencesService::clearLastConnectionActivityAt(std::string_view tenantId) {
  store_->remove(lastConnectionActivityKey(tenantId));
}

// The object is stored as JSON text inside a string value, not as a nested object. getUserData()
// relies on that: it reads a text first and parses it again.
void PreferencesService::saveUserData(const boost::json::object& user) {
  store_->setString(K::kAuthUserData.name, boost::json::serialize(user));
}

std::optional<boost::json::object> PreferencesService::getUserData() const {
  const auto text = store_->getString(K::kAuthUserData.name);
  if (!text) {
    return std::nullopt;
  }
  // With an error code, malformed text does not throw a parser error. It joins the other bad case,
  // valid JSON such as "[]" that is no object, in one PreferenceTypeError. An absent key has
  // already returned nothing above.
  boost::system::error_code ec;
  auto parsed = boost::json::parse(*text, ec);
  if (ec || !parsed.is_object()) {
    throw PreferenceTypeError("Preference \"auth_user_data\" is not a JSON object");
  }
  return std::move(parsed.get_object());
}

void PreferencesService::saveLastLoginAt(UtcTime time) {
  store_->setString(K::kAuthLastLoginAt.name, UtcDateTimeConverter::toJson(time));
}

std::optional<UtcTime> PreferencesService::getLastLoginAt() const {
  return getTime(K::kAuthLastLoginAt.name);
}

void PreferencesService::saveDeviceId(std::string_view id) {
  store_->setString(K::kAuthDeviceId.name, id);
}

std::optional<std::string> PreferencesService::getDeviceId() const {
  return store_->get(K::kAuthDeviceId);
}

void PreferencesService::saveActiveStoreId(std::string_view id) {
  store_->setString(K::kActiveStoreId.name, id);
}

std::optional<std::string> PreferencesService::getActiveStoreId() const {
  return store_->get(K::kActiveStoreId);
}

void PreferencesService::clearActiveStoreId() {
  store_->remove(K::kActiveStoreId.name);
}

// The text comes back as stored, without a check against the known modes, so the caller has to
// handle an unknown one.
std::optional<std::string> PreferencesService::getPrintPromptModeRaw() const {
  return store_->get(K::kPrintPromptMode);
}

void PreferencesService::savePrintPromptModeRaw(std::string_view mode) {
  store_->setString(K::kPrintPromptMode.name, mode);
}

std::optional<std::string> PreferencesService::getFiscalEmissionModeRaw() const {
  return store_->get(K::kFiscalEmissionMode);
}

void PreferencesService::saveFiscalEmissionModeRaw(std::string_view mode) {
  store_->setString(K::kFiscalEmissionMode.name, mode);
}

// The descriptor already supplies false for an absent key, so value_or() here mainly unwraps the
// optional. A value stored with another type still throws.
bool PreferencesService::getAskToPrintAfterOrder() const {
  return store_->get(K::kPrintAskAfterOrder).value_or(false);
}

void PreferencesService::saveAskToPrintAfterOrder(bool value) {
  store_->setBool(K::kPrintAskAfterOrder.name, value);
}

bool PreferencesService::getConfirmBeforeFinish() const {
  return store_->get(K::kOrderConfirmBeforeFinish).value_or(false);
}

void PreferencesService::saveConfirmBeforeFinish(bool value) {
  store_->setBool(K::kOrderConfirmBeforeFinish.name, value);
}

bool PreferencesService::getBalconyFinishNow() const {
  return store_->get(K::kOrderBalconyFinishNow).value_or(false);
}

void PreferencesService::saveBalconyFinishNow(bool value) {
  store_->setBool(K::kOrderBalconyFinishNow.name, value);
}

std::optional<std::int64_t> PreferencesService::getFiscalNextNumber() const {
  return store_->get(K::kFiscalNextNumber);
}

void PreferencesService::saveFiscalNextNumber(std::int64_t value) {
  store_->setInt(K::kFiscalNextNumber.name, value);
}

std::optional<std::int64_t> PreferencesService::getFiscalSerie() const {
  return store_->get(K::kFiscalSerie);
}

void PreferencesService::saveFiscalSerie(std::int64_t value) {
  store_->setInt(K::kFiscalSerie.name, value);
}

// Two separate saves could leave the new series on disk beside the old next number if the second
// one failed. setInts() puts both into one copy of the values and commits it once.
void PreferencesService::saveFiscalNumbering(std::int64_t serie, std::int64_t nextNumber) {
  store_->setInts({{std::string(K::kFiscalSerie.name), serie},
                   {std::string(K::kFiscalNextNumber.name), nextNumber}});
}

// The active store id and the sync cursors stay. They have their own clear methods.
void PreferencesService::clearAuthData() {
  store_->removeAll({std::string(K::kAuthUserData.name), std::string(K::kAuthLastLoginAt.name),
                     std::string(K::kAuthDeviceId.name)});
}

std::optional<UtcTime> PreferencesService::getTime(std::string_view key) const {
  // The read stands outside the try block on purpose of effect: a value of another type still
  // raises PreferenceTypeError, and only a text that does not convert to a time counts as absent.
  const auto text = store_->getString(key);
  if (!text) {
    return std::nullopt;
  }
  try {
    return UtcDateTimeConverter::fromJson(*text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace pdv
