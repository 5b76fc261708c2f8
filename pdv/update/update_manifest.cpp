/*
 * Converts between the release manifest's JSON and its struct, checking types on the way in.
 * fromJson() treats missing or non-text required fields as a format error and wrongly typed
 * optional fields as a type error. An optional field that is absent or null becomes an empty
 * optional, and toJson() writes that back as null, so a parsed manifest survives the round trip
 * unchanged.
 */
#include "pdv/update/update_manifest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace pdv {

namespace {

// Gives null both for a missing key and for a value that is not a string, so the caller needs a
// single test for either case. The pointer refers into the object and is valid only while that
// object is.
const boost::json::string* stringAt(const boost::json::object& object, std::string_view key) {
  const auto* value = object.if_contains(key);
  return value != nullptr ? value->if_string() : nullptr;
}

}  // namespace

UpdateManifest UpdateManifest::fromJson(const boost::json::object& object) {
  const auto* version = stringAt(object, "version");
  const auto* url = stringAt(object, "url");
  const auto* sha256 = stringAt(object, "sha256");
  if (version == nullptr || url == nullptr || sha256 == nullptr) {
    throw UpdateManifestFormatError(
        "Update manifest missing required fields: version, url, sha256");
  }
  UpdateManifest manifest;
  manifest.version = std::string(*version);
  manifest.url = std::string(*url);
  manifest.sha256 = std::string(*sha256);
  // The downloader compares digests as plain text, so "AB12" has to become "ab12" to match. The
  // lambda takes unsigned char because tolower is undefined for negative values.
  std::transform(manifest.sha256.begin(), manifest.sha256.end(), manifest.sha256.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

  if (const auto* size = object.if_contains("sizeBytes"); size != nullptr && !size->is_null()) {
    if (size->is_int64()) {
      manifest.sizeBytes = size->get_int64();
    } else if (size->is_uint64()) {
      // The cast below is reached only by values that fit; a larger one would turn into a negative
      // size.
      if (size->get_uint64() >
          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw UpdateManifestTypeError("Update manifest sizeBytes out of range");
      }
      manifest.sizeBytes = static_cast<std::int64_t>(size->get_uint64());
    } else if (size->is_double()) {
      // 1234.9 becomes 1234. The range test is written in negated form so that NaN, which fails
      // every comparison, is rejected as well; converting a value outside the range to an integer
      // would be undefined.
      const double truncated = std::trunc(size->get_double());
      // 2^63 is the first double beyond the 64-bit range.
      if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) {
        throw UpdateManifestTypeError("Update manifest sizeBytes out of range");
      }
      manifest.sizeBytes = static_cast<std::int64_t>(truncated);
    } else {
      throw UpdateManifestTypeError("Update manifest sizeBytes is not a number");
    }
  }
  if (const auto* notes = object.if_contains("releaseNotes");
      notes != nullptr && !notes->is_null()) {
    if (!notes->is_string()) {
      throw UpdateManifestTypeError("Update manifest releaseNotes is not a string");
    }
    manifest.releaseNotes = std::string(notes->get_string());
  }
  // "publishedAt" is informative only and never kept, so it is not parsed.
  return manifest;
}

boost::json::object UpdateManifest::toJson() const {
  boost::json::object out;
  out["version"] = version;
  out["url"] = url;
  out["sha256"] = sha256;
  // The key is written even without a value, so the output has the same five keys for every
  // manifest.
  out["sizeBytes"] = sizeBytes ? boost::json::value(*sizeBytes) : boost::json::value(nullptr);
  out["releaseNotes"] =
      releaseNotes ? boost::json::value(*releaseNotes) : boost::json::value(nullptr);
  return out;
}

}  // namespace pdv
