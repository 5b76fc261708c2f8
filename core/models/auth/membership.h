#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace pdv {

// A tenant the signed-in user has access to, from the login reply.
struct Membership {
  std::string permissionId;
  std::optional<std::string> tenantId;
  std::optional<std::string> tenantName;

  // Tolerant: missing or null keys read as empty/none; a value of another
  // JSON type (also a non-text element of "roles") fails.
  static Membership fromJson(const boost::json::object& json);

  boost::json::object describe() const;
};

}  // namespace pdv
