#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace pdv {

// A manifest without its required text fields.
class UpdateManifestFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An optional manifest field of the wrong JSON type.
class UpdateManifestTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The published release of the desktop build, as the static file server's
// manifest.json describes it.
struct UpdateManifest {
  std::string version{};
  std::string url{};
  std::string sha256{};  // lower-case hexadecimal
  std::optional<std::int64_t> sizeBytes{};
  std::optional<std::string> releaseNotes{};

  // Throws UpdateManifestFormatError "Update manifest missing required
  // fields: version, url, sha256" unless all three are strings, and
  // UpdateManifestTypeError for a "sizeBytes" or "releaseNotes" of another
  // type. Fractional sizes are truncated toward zero; unknown keys and
  // "publishedAt" are not kept.
  static UpdateManifest fromJson(const boost::json::object& object);
  boost::json::object toJson() const;

  bool operator==(const UpdateManifest&) const = default;
};

}  // namespace pdv
