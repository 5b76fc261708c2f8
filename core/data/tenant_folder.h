#pragma once
// A tenant id becomes a folder name (snapshot files, outgoing queue) only
// when it is a plain path segment, so an id from the server or a stored
// preference can never point a write outside the data directory.

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace pdv {

class UnsafeTenantIdError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Letters, digits, "-" and "_", 1 to 64 characters; or a UUID in the
// canonical 8-4-4-4-12 form (either case).
bool isSafeTenantId(std::string_view tenantId);

// `base / tenantId`, checked: throws UnsafeTenantIdError for an unsafe id or
// a result that would not lie under `base`. The message never quotes the id.
std::filesystem::path tenantFolder(const std::filesystem::path& base, std::string_view tenantId);

}  // namespace pdv
