/*
 * Turns outgoing queue items into typed pending transmissions and works out which of them need
 * attention. fromQueueItem decodes the payload and settles the kind; the deadline tests then build
 * on each other, from remaining up to isAlerting, and the health queries apply them across the
 * item list. The time is an argument throughout, so a caller that passes the same now to several
 * queries gets answers that agree. An empty list has no alert and nothing critical.
 */
#include "pdv/ports/fiscal_transmission_health.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cmath>
#include <memory>

#include "core/logging/logger.h"
#include "core/models/store/store_model.h"

namespace pdv {

namespace {

namespace json = boost::json;

// Serie and number arrive as text or as a number.
std::string fieldText(const json::object& payload, std::string_view key) {
  // A missing key, a null, a boolean or a nested value all end as "", the same as an empty text,
  // so callers cannot tell them apart.
  const json::value* value = payload.if_contains(key);
  if (value == nullptr) {
    return {};
  }
  if (value->is_string()) {
    return std::string(value->as_string());
  }
  // The parser stores a whole number as int64 when it fits and as uint64 only above that range, so
  // both are tried.
  if (value->is_int64()) {
    return std::to_string(value->as_int64());
  }
  if (value->is_uint64()) {
    return std::to_string(value->as_uint64());
  }
  // The fraction is cut off, so 42.0 and 42.9 both give "42". The bound stays below the int64
  // limit of about 9.22e18, because casting a larger double is undefined.
  if (value->is_double() && std::isfinite(value->as_double()) &&
      std::abs(value->as_double()) < 9.0e18) {
    return std::to_string(static_cast<std::int64_t>(value->as_double()));
  }
  return {};
}

// None when the text is not a JSON object (logged with the kind of fault,
// never the payload).
std::optional<json::object> fiscalQueuePayload(const std::string& data) {
  // With an error code the parser reports malformed text without throwing. Valid JSON such as [1]
  // sets no error, hence the fixed wording for that case.
  boost::system::error_code error;
  json::value parsed = json::parse(data, error);
  if (error || !parsed.is_object()) {
    createLogger("FiscalTransmissionHealth")
        ->warn("Fiscal queue payload is not valid JSON: {}",
               error ? error.message() : std::string("not an object"));
    return std::nullopt;
  }
  return std::move(parsed.as_object());
}

}  // namespace

std::optional<FiscalPendingTransmission> FiscalPendingTransmission::from(
    const SyncQueueItem& item) {
  // Checked before decoding, so an item of another resource never causes the payload warning.
  if (item.resource != "fiscal-documents") {
    return std::nullopt;
  }
  return fromQueueItem(item);
}

FiscalPendingTransmission FiscalPendingTransmission::fromQueueItem(const SyncQueueItem& item) {
  const std::optional<json::object> decoded = fiscalQueuePayload(item.data);
  const json::object payload = decoded.value_or(json::object{});
  FiscalPendingTransmission out;
  // Taken from the decoding and not from an empty payload: a valid {} is readable, although its
  // fields come out empty too.
  out.unreadable = !decoded;
  out.eventId = item.eventId;
  out.orderId = fieldText(payload, "order_id");
  out.serie = fieldText(payload, "serie");
  out.nNf = fieldText(payload, "n_nf");
  out.createdAt = item.createdAt.toUtc();
  out.retryCount = item.retryCount;
  out.status = std::string(item.status.wire());
  out.lastError = item.lastError.value_or("");
  if (fieldText(payload, "status") == "contingency") {
    // Only the presence of a non-null value is tested, not its content. A contingency payload with
    // "xml_base64": null becomes noteIdentity; any status other than contingency becomes
    // numbering, even with XML in it.
    const json::value* xml = payload.if_contains("xml_base64");
    out.kind = xml != nullptr && !xml->is_null() ? FiscalPendingKind::signedNote
                                                 : FiscalPendingKind::noteIdentity;
  } else {
    out.kind = FiscalPendingKind::numbering;
  }
  return out;
}

std::chrono::milliseconds FiscalPendingTransmission::remaining(UtcTime now) const {
  // For a note created at 10:00, three hours are left at 07:00 the next day; at 11:00 the
  // difference is minus one hour and the result is zero.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline() - now);
  return std::max(left, std::chrono::milliseconds::zero());
}

// The exact deadline already counts as expired, since nothing is left then. The other kinds never
// expire, however old they are.
bool FiscalPendingTransmission::isExpired(UtcTime now) const {
  return kind == FiscalPendingKind::signedNote && remaining(now).count() == 0;
}

bool FiscalPendingTransmission::isCritical(UtcTime now) const {
  // These flags come before the kind test because an unreadable payload reads as a numbering
  // record, which the next test would dismiss.
  if (unreadable || notQueued) {
    return true;
  }
  if (kind != FiscalPendingKind::signedNote) {
    return false;
  }
  // A note created at 08:00 becomes critical at 04:00 the next day, with exactly 4 h left. Two
  // retries or the status "failed" make it critical at any age.
  return isRefused() || isExpired(now) || remaining(now) <= kCriticalWindow;
}

// The three tests joined by || form the whole condition of the ?: choice. A readable, queued
// numbering record with five retries and status "pending" does not alert; it does once the status
// is "failed".
bool FiscalPendingTransmission::isAlerting(UtcTime now) const {
  // For a signed note the conditions that need attention are the critical
  // ones; the other kinds have no deadline of their own.
  return kind == FiscalPendingKind::signedNote || unreadable || notQueued ? isCritical(now)
                                                                          : isFailed();
}

std::string FiscalPendingTransmission::label() const {
  if (serie.empty() || nNf.empty()) {
    return "Nota fiscal";
  }
  return "Série " + serie + " · nº " + nNf;
}

std::vector<FiscalPendingTransmission> FiscalTransmissionHealth::signedNotes() const {
  std::vector<FiscalPendingTransmission> out;
  std::copy_if(items.begin(), items.end(), std::back_inserter(out),
               [](const auto& item) { return item.kind == FiscalPendingKind::signedNote; });
  return out;
}

std::optional<FiscalPendingTransmission> FiscalTransmissionHealth::oldest() const {
  std::optional<FiscalPendingTransmission> found;
  for (const auto& item : items) {
    // Goes by createdAt and not by list position; the strict comparison keeps the earlier item in
    // the list when two times are equal.
    if (item.kind == FiscalPendingKind::signedNote &&
        (!found || item.createdAt < found->createdAt)) {
      found = item;
    }
  }
  return found;
}

std::vector<FiscalPendingTransmission> FiscalTransmissionHealth::alerting(UtcTime now) const {
  std::vector<FiscalPendingTransmission> out;
  std::copy_if(items.begin(), items.end(), std::back_inserter(out),
               [now](const auto& item) { return item.isAlerting(now); });
  return out;
}

bool FiscalTransmissionHealth::hasAlert(UtcTime now) const {
  return std::any_of(items.begin(), items.end(),
                     [now](const auto& item) { return item.isAlerting(now); });
}

// Narrower than hasAlert: a failed numbering record alerts without being critical, while whatever
// is critical also alerts.
bool FiscalTransmissionHealth::isCritical(UtcTime now) const {
  return std::any_of(items.begin(), items.end(),
                     [now](const auto& item) { return item.isCritical(now); });
}

const Provider<FiscalTransmissionHealth> fiscalTransmissionHealthProvider{
    "fiscalTransmissionHealthProvider", [](Ref&) { return FiscalTransmissionHealth{}; }};

}  // namespace pdv
