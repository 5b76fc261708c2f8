/*
 * Turns a tenant id into a folder directly under a base directory in two stages: isSafeTenantId
 * judges the text alone, then tenantFolder judges the joined path. Either failure throws
 * UnsafeTenantIdError. The path work is purely lexical: the disk is not consulted, so symlinks are
 * not resolved and the folder may not exist yet.
 */
#include "core/data/tenant_folder.h"

#include <algorithm>

#include "base/crypto/uuid.h"

namespace pdv {

namespace {

constexpr std::size_t kMaxSegmentLength = 64;

bool isSegmentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

}  // namespace

bool isSafeTenantId(std::string_view tenantId) {
  if (tenantId.empty()) {
    return false;
  }
  if (tenantId.size() <= kMaxSegmentLength && std::ranges::all_of(tenantId, isSegmentChar)) {
    return true;
  }
  return tenantId.size() == 36 && parseUuid(tenantId).has_value();
}

std::filesystem::path tenantFolder(const std::filesystem::path& base, std::string_view tenantId) {
  if (!isSafeTenantId(tenantId)) {
    throw UnsafeTenantIdError("tenant id is not a safe folder name (length " +
                              std::to_string(tenantId.size()) + ")");
  }
  std::filesystem::path root = base.lexically_normal();
  // A trailing slash leaves an empty last element, so the root would never equal the joined
  // folder's parent_path() and the check below would refuse every id.
  if (root.has_parent_path() && root.filename().empty()) {
    root = root.parent_path();  // "/data/cache/" -> "/data/cache"
  }
  const std::filesystem::path folder = (root / std::string(tenantId)).lexically_normal();
  // "." and ".." cannot pass the character check; this guards the rule itself.
  if (folder.parent_path() != root || folder.filename() == "." || folder.filename() == "..") {
    throw UnsafeTenantIdError("tenant folder would leave its base directory");
  }
  return folder;
}

}  // namespace pdv
