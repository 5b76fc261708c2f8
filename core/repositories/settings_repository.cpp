/*
 * Loads, caches and saves one settings document held as JSON text in the preferences. Setters
 * funnel into save, which takes the current document, applies the changes, stamps the time and
 * hands the result to persist. persist is the one place that writes the text, and it refreshes the
 * cache that getSettings answers from.
 */
#include "core/repositories/settings_repository.h"

#include "core/exceptions/database_exception.h"
#include "core/models/json/json_text.h"

namespace pdv {

namespace {
constexpr std::string_view kEntity = "SettingsModel";
}

// The clock is kept by reference, so it must outlive this object.
SettingsRepository::SettingsRepository(std::shared_ptr<PreferencesStore> preferences,
                                       const Clock& deviceClock)
    : preferences_(std::move(preferences)), clock_(deviceClock) {}

SettingsModel SettingsRepository::getSettings() {
  if (cached_) {
    return *cached_;
  }
  try {
    const auto text = preferences_->getString(kKey);
    if (!text) {
      SettingsModel defaults = SettingsModel::defaults(clock_);
      // persist also fills the cache, so the next call returns at the top. A failed write is
      // reported as a failed query.
      persist(defaults);
      return defaults;
    }
    const boost::json::value json = parseJsonText(*text);
    // get_object below requires an object; an array or a number must be turned away first.
    if (!json.is_object()) {
      throw std::runtime_error("app_settings is not a JSON object");
    }
    cached_ = SettingsModel::fromJson(json.get_object());
    return *cached_;
  } catch (...) {
    throw DatabaseException::queryFailed(kEntity, std::current_exception());
  }
}

void SettingsRepository::persist(const SettingsModel& document) {
  // Text first, cache second: if encoding or writing throws, the cache still holds the previous
  // document.
  preferences_->setString(kKey, toJsonText(document.toJson()));
  cached_ = document;
}

void SettingsRepository::save(SettingsModel::Changes changes) {
  try {
    SettingsModel next = getSettings().copyWith(std::move(changes));
    // Applied after the caller's changes, so the stamp wins. The time is cut down to whole
    // microseconds: 1.2345678 s becomes 1.234567 s.
    next = next.copyWith({.updatedAt = IsoDateTime::utc(
                              std::chrono::floor<std::chrono::microseconds>(clock_.nowUtc()))});
    persist(next);
  } catch (...) {
    throw DatabaseException::saveFailed(kEntity, std::current_exception());
  }
}

void SettingsRepository::setFilterSettings(OrderFilterSettings filterSettings) {
  save({.filterSettings = std::move(filterSettings)});
}

void SettingsRepository::setAdditionPrintTargets(bool printOrder, bool printProduction) {
  save({.additionPrintOrder = printOrder, .additionPrintProduction = printProduction});
}

void SettingsRepository::setAutoAcceptOrders(bool value) {
  save({.autoAcceptOrders = value});
}

void SettingsRepository::setAutoAcceptHolds(std::vector<std::string> categoryIds,
                                            std::vector<std::string> paymentIds) {
  // Designated initializers must follow the declaration order of Changes, which is why payments
  // come before categories here, unlike in the parameters.
  save({.autoAcceptHoldPaymentIds = std::move(paymentIds),
        .autoAcceptHoldCategoryIds = std::move(categoryIds)});
}

void SettingsRepository::setAutoAcceptPrintTargets(bool printOrder, bool printProduction) {
  save({.autoAcceptPrintOrder = printOrder, .autoAcceptPrintProduction = printProduction});
}

void SettingsRepository::setAutoAcceptTableOrders(AutoAcceptTableOrderSettings settings) {
  save({.autoAcceptTableOrders = std::move(settings)});
}

}  // namespace pdv
