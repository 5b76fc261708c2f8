#include "core/models/catalog/campaign_model.h"

#include <date/tz.h>

#include <mutex>
#include <set>

#include "core/logging/logger.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"

namespace pdv {

CampaignModel CampaignModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "CampaignModel");
  CampaignModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.startAt = r.dateTime("start_at");
  out.endAt = r.dateTime("end_at");
  out.recurrence = r.record<CampaignRecurrence>("recurrence");
  out.storeIds = r.textsOr("store_ids");
  out.availabilityIds = r.textsOr("availability_ids");
  out.availabilities = r.recordsOr<CampaignAvailability>("availabilities");
  out.discount = r.record<CampaignDiscountConfig>("discount");
  out.isActive = r.boolean("is_active");
  out.isCurrent = r.boolean("is_current");
  out.stacksWithPaymentDiscount = r.booleanOr("stacks_with_payment_discount", false);
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object CampaignModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .dateTime("start_at", startAt)
      .dateTime("end_at", endAt)
      .record("recurrence", recurrence)
      .texts("store_ids", storeIds)
      .texts("availability_ids", availabilityIds)
      .records("availabilities", availabilities)
      .record("discount", discount)
      .boolean("is_active", isActive)
      .boolean("is_current", isCurrent)
      .boolean("stacks_with_payment_discount", stacksWithPaymentDiscount)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

namespace {

// Campaign ids whose zone was already reported. The list is re-read on every
// clock tick, so without this a bad zone would flood the log.
bool firstWarningFor(const std::string& campaignId) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> warned;
  const std::lock_guard lock(mutex);
  return warned.insert(campaignId).second;
}

// Looked up by name in the loaded zone database; the text never becomes a path.
const date::time_zone* findZone(const CampaignModel& campaign) {
  try {
    return date::locate_zone(campaign.recurrence.tz);
  } catch (const std::exception& e) {
    if (firstWarningFor(campaign.id)) {
      createLogger("CampaignModel")
          ->warn("Campaign {} has unknown time zone \"{}\" ({}); treated as not current",
                 campaign.id, campaign.recurrence.tz, e.what());
    }
    return nullptr;
  }
}

template <typename Key>
std::optional<std::int64_t> firstItemRate(const CampaignDiscountConfig& discount, Key key,
                                          std::string_view id) {
  if (!discount.items) {
    return std::nullopt;
  }
  for (const auto& item : *discount.items) {
    const auto& target = item.*key;
    if (target && *target == id) {
      return item.discountBps;
    }
  }
  return std::nullopt;
}

}  // namespace

bool CampaignModel::isCurrentlyActive(UtcTime now) const {
  if (!isActive) {
    return false;
  }
  if (now < startAt || now > endAt) {
    return false;
  }
  const date::time_zone* zone = findZone(*this);
  if (zone == nullptr) {
    return false;
  }
  const auto wall = zone->to_local(now);
  const auto day = date::floor<date::days>(wall);
  if (!recurrence.days.empty() &&
      !recurrence.isActiveOnDay(static_cast<int>(date::weekday(day).iso_encoding()))) {
    return false;
  }
  if (recurrence.start.empty() || recurrence.end.empty()) {
    return true;
  }
  const date::hh_mm_ss clock(wall - day);
  return recurrence.isActiveAtTime(static_cast<int>(clock.hours().count()),
                                   static_cast<int>(clock.minutes().count()));
}

bool CampaignModel::isAvailableForStore(std::string_view storeId) const {
  for (const auto& row : availabilities) {
    if (row.storeId == storeId && row.isActive) {
      return true;
    }
  }
  return false;
}

std::optional<std::int64_t> CampaignModel::getProductDiscountBps(std::string_view productId) const {
  return firstItemRate(discount, &CampaignItem::productId, productId);
}

std::optional<std::int64_t> CampaignModel::getCategoryDiscountBps(
    std::string_view categoryId) const {
  return firstItemRate(discount, &CampaignItem::categoryId, categoryId);
}

}  // namespace pdv
