/*
 * Converts a whole store between its struct and three JSON forms: plain, storage and display. The
 * storage form is the plain one with a pass over kSecretPaths, which seals each code on the way
 * out and opens it on the way in, before the ordinary reader sees the object. Both directions find
 * the codes through holderOf and build the cipher context through contextOf, so they have to keep
 * using the same paths and names. A missing key or an unreadable code costs only that code, never
 * the rest of the store.
 */
#include "core/models/store/store_model.h"

#include <array>
#include <string_view>

#include "core/logging/logger.h"
#include "core/models/json/record_reader.h"
#include "core/models/json/record_writer.h"
#include "core/utils/field_cipher.h"

namespace pdv {

namespace {

// Where the two security codes sit inside the store's JSON.
struct SecretPath {
  // Changing a name changes the context, and copies sealed under the old one no longer open.
  std::string_view name;                    // also the cipher's context
  std::array<std::string_view, 3> parents;  // objects to walk through, "" ends
  std::string_view key;
};

// The parents and keys must match what the toJson methods of StoreFiscal, StoreNfce and
// StoreNfceTechResponsible write. If a key were renamed only there, the lookup would find nothing
// and the code would be saved in plain text without a warning.
constexpr std::array<SecretPath, 2> kSecretPaths{{
    {"csc", {"fiscal", "nfce", ""}, "csc"},
    {"csrt", {"fiscal", "nfce", "tech_responsible"}, "csrt"},
}};

// The object that holds the secret's key, or nullptr when a parent is missing
// or not an object (the reader reports the latter).
boost::json::object* holderOf(boost::json::object& store, const SecretPath& path) {
  boost::json::object* current = &store;
  // For csc the walk goes store, fiscal, nfce and stops at the empty entry; csrt uses all three
  // parents and ends in tech_responsible.
  for (std::string_view parent : path.parents) {
    if (parent.empty()) {
      break;
    }
    // One lookup covers both a block that is left out and one that is present as null, since null
    // is not an object.
    boost::json::value* next = current->if_contains(parent);
    if (next == nullptr || !next->is_object()) {
      return nullptr;
    }
    current = &next->get_object();
  }
  return current;
}

// Binds a sealed value to its store and field, so a value copied into another
// store or field does not open.
std::string storeIdOf(const boost::json::object& store) {
  // Works on raw JSON because fromStorageJson needs the id before a StoreModel exists; a missing
  // or non-text id gives an empty string and is left for the reader to deal with.
  if (const auto* id = store.if_contains("id"); id != nullptr && id->is_string()) {
    return std::string(id->get_string());
  }
  return {};
}

std::string contextOf(const boost::json::object& store, const SecretPath& path) {
  // For store "s1" and the path csrt this gives "StoreModel/s1/csrt". Sealing and opening must
  // arrive at the same text.
  return "StoreModel/" + storeIdOf(store) + "/" + std::string(path.name);
}

std::optional<FieldCipher> cipherFrom(const FieldKeyProvider& keys) {
  // No key is an expected state, passed on as an empty optional so that callers choose what to do
  // without a cipher.
  if (auto key = keys.fieldKey()) {
    return FieldCipher(std::move(*key));
  }
  return std::nullopt;
}

}  // namespace

StoreModel StoreModel::fromJson(const boost::json::object& json) {
  RecordReader r(json, "StoreModel");
  StoreModel out;
  out.id = r.text("id");
  out.tenantId = r.text("tenant_id");
  out.name = r.text("name");
  out.description = r.optText("description");
  out.whatsapp = r.optText("whatsapp");
  out.digitalMenuEnabled = r.boolean("digital_menu_enabled");
  out.url = r.optText("url");
  out.tz = r.text("tz");
  out.dailyRevenueGoalCents = r.optInteger("daily_revenue_goal_cents");
  out.slug = r.optText("slug");
  out.palette = r.text("palette");
  out.colorScheme = r.text("color_scheme");
  out.logo = r.optText("logo");
  out.favicon = r.optText("favicon");
  out.imageDesktop = r.optText("image_desktop");
  out.imageMobile = r.optText("image_mobile");
  out.video = r.optText("video");
  out.youtube = r.optText("youtube");
  out.address = r.optRecord<StoreAddress>("address");
  out.config = r.record<StoreConfig>("config");
  out.fiscal = r.optRecord<StoreFiscal>("fiscal");
  out.deliveryOpeningHours = r.records<StoreOpeningHour>("delivery_opening_hours");
  out.balconyOpeningHours = r.records<StoreOpeningHour>("balcony_opening_hours");
  out.isActive = r.boolean("is_active");
  out.createdAt = r.dateTime("created_at");
  out.updatedAt = r.dateTime("updated_at");
  return out;
}

boost::json::object StoreModel::toJson() const {
  return RecordWriter()
      .text("id", id)
      .text("tenant_id", tenantId)
      .text("name", name)
      .text("description", description)
      .text("whatsapp", whatsapp)
      .boolean("digital_menu_enabled", digitalMenuEnabled)
      .text("url", url)
      .text("tz", tz)
      .integer("daily_revenue_goal_cents", dailyRevenueGoalCents)
      .text("slug", slug)
      .text("palette", palette)
      .text("color_scheme", colorScheme)
      .text("logo", logo)
      .text("favicon", favicon)
      .text("image_desktop", imageDesktop)
      .text("image_mobile", imageMobile)
      .text("video", video)
      .text("youtube", youtube)
      .record("address", address)
      .record("config", config)
      .record("fiscal", fiscal)
      .records("delivery_opening_hours", deliveryOpeningHours)
      .records("balcony_opening_hours", balconyOpeningHours)
      .boolean("is_active", isActive)
      .dateTime("created_at", createdAt)
      .dateTime("updated_at", updatedAt)
      .take();
}

boost::json::object StoreModel::toStorageJson(const FieldKeyProvider& keys) const {
  boost::json::object json = toJson();
  // The key is fetched once for both codes, and before it is known whether the store has any.
  const std::optional<FieldCipher> cipher = cipherFrom(keys);
  for (const SecretPath& path : kSecretPaths) {
    boost::json::object* holder = holderOf(json, path);
    boost::json::value* value = holder != nullptr ? holder->if_contains(path.key) : nullptr;
    // An unset code has no text to seal, so it is skipped without a warning.
    if (value == nullptr || !value->is_string()) {
      continue;
    }
    if (cipher) {
      *value = cipher->seal(value->get_string(), contextOf(json, path));
    } else {
      // Dropping the key is what keeps the plain code out of the saved copy. stable_erase keeps
      // the order of the remaining keys, which erase would not.
      holder->stable_erase(path.key);
      createLogger("StoreModel")
          ->warn("store {}: no field key available; NFC-e {} left out of the saved copy", id,
                 path.name);
    }
  }
  return json;
}

StoreModel StoreModel::fromStorageJson(const boost::json::object& json,
                                       const FieldKeyProvider& keys) {
  // The input is const, so codes are opened or removed in a copy; that copy holds them in plain
  // text until it is read into the model.
  boost::json::object opened = json;
  std::optional<FieldCipher> cipher;
  bool keyAsked = false;
  for (const SecretPath& path : kSecretPaths) {
    boost::json::object* holder = holderOf(opened, path);
    boost::json::value* value = holder != nullptr ? holder->if_contains(path.key) : nullptr;
    // Anything but a sealed text is left to the ordinary reader: a plain text
    // (a copy saved before the codes were sealed) reads as it is and is sealed
    // on the next save; a value of the wrong type fails the reader as usual.
    if (value == nullptr || !value->is_string() || !FieldCipher::isSealed(value->get_string())) {
      continue;
    }
    // The key is requested only once a sealed code turns up, and at most once. The flag is needed
    // because an empty cipher could mean either "not asked yet" or "asked, no key".
    if (!keyAsked) {
      cipher = cipherFrom(keys);
      keyAsked = true;
    }
    std::optional<std::string> plain;
    if (cipher) {
      plain = cipher->open(value->get_string(), contextOf(opened, path));
    }
    if (plain) {
      *value = *plain;
    } else {
      // With the sealed text removed, the reader sees no code at all; left in place, the sealed
      // text would be taken for the code itself.
      holder->stable_erase(path.key);
      createLogger("StoreModel")
          ->warn("store {}: saved NFC-e {} could not be decrypted ({}); read without it",
                 storeIdOf(opened), path.name,
                 cipher ? "wrong key or altered value" : "no field key available");
    }
  }
  return fromJson(opened);
}

boost::json::object StoreModel::toDisplayJson() const {
  boost::json::object json = toJson();
  // Without this test a store that has no fiscal block would dereference an empty optional; such a
  // store has no codes to mask.
  if (fiscal) {
    json["fiscal"] = fiscal->toDisplayJson();
  }
  return json;
}

std::optional<GeoPoint> StoreModel::point() const {
  // The address is tested first because its location can only be looked at when there is an
  // address.
  if (!address || !address->location) {
    return std::nullopt;
  }
  return GeoPoint{address->location->lat, address->location->lng};
}

}  // namespace pdv
