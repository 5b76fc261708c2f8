#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/models/auth/membership.h"
#include "core/models/auth/token_pair.h"

namespace pdv {

// The login reply: tokens at the top level, the user under "user", the tenant
// the login is scoped to under "scope", and the user's memberships.
struct LoginResult {
  TokenPair tokens;
  std::string id;
  std::string name;
  std::optional<std::string> email;
  std::optional<std::string> username;
  std::optional<std::string> tenantId;
  std::vector<Membership> memberships;

  // Tolerant like TokenPair: an absent or null "user" or "scope" reads as an
  // empty object; only values of the wrong JSON type fail.
  static LoginResult fromJson(const boost::json::object& json);

  boost::json::object describe() const;
};

}  // namespace pdv
