#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/models/store/store_address.h"
#include "core/models/store/store_config.h"
#include "core/models/store/store_fiscal.h"
#include "core/models/store/store_opening_hour.h"
#include "core/utils/geo.h"
#include "core/utils/utc_time.h"

namespace pdv {

class FieldKeyProvider;

// One store of a tenant, as the server describes it (resource "stores").
//
// The record has three JSON forms:
// - toJson/fromJson: the server's form, also what the fiscal signer receives;
//   the NFC-e security codes appear in it as plain text;
// - toStorageJson/fromStorageJson: every copy saved on this machine. The
//   security codes are sealed with the field key; without a key they are left
//   out, never written in clear;
// - toDisplayJson: for developer views and logs, the codes masked.
struct StoreModel {
  std::string id;
  std::string tenantId;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> whatsapp;
  bool digitalMenuEnabled = false;
  std::optional<std::string> url;
  std::string tz;
  std::optional<std::int64_t> dailyRevenueGoalCents;
  std::optional<std::string> slug;
  std::string palette;
  std::string colorScheme;
  std::optional<std::string> logo;
  std::optional<std::string> favicon;
  std::optional<std::string> imageDesktop;
  std::optional<std::string> imageMobile;
  std::optional<std::string> video;
  std::optional<std::string> youtube;
  std::optional<StoreAddress> address;
  StoreConfig config;
  std::optional<StoreFiscal> fiscal;
  std::vector<StoreOpeningHour> deliveryOpeningHours;
  std::vector<StoreOpeningHour> balconyOpeningHours;
  bool isActive = false;
  UtcTime createdAt;
  UtcTime updatedAt;

  static StoreModel fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // Reads a locally saved copy. A sealed code that cannot be opened (no key,
  // another key, altered text) reads as absent and is logged without its
  // value; the rest of the store reads as usual.
  static StoreModel fromStorageJson(const boost::json::object& json, const FieldKeyProvider& keys);
  boost::json::object toStorageJson(const FieldKeyProvider& keys) const;

  boost::json::object toDisplayJson() const;

  // The origin of freight zones and distances: the address's location, or
  // nothing when the store has no address or no location.
  std::optional<GeoPoint> point() const;

  // A store without a fiscal block issues no notes.
  bool issuesFiscalNotes() const { return fiscal && fiscal->issuesNotes(); }
};

}  // namespace pdv
