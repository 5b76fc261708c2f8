#pragma once
// The signed-in user of the session, kept on the device as camelCase JSON in
// the user-data preference. It never holds a token or a password.

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pdv {

struct AuthTenant {
  std::string id;
  std::string name;
  std::string company;

  static AuthTenant fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool operator==(const AuthTenant&) const = default;
};

struct AuthStore {
  std::string id;
  std::string name;

  static AuthStore fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool operator==(const AuthStore&) const = default;
};

struct AuthUser {
  std::string id;
  std::string name;
  std::optional<std::string> email;
  std::optional<std::string> username;
  AuthTenant tenant;
  std::vector<AuthStore> stores;  // in the order received
  bool isActive = true;

  // Strict; keys it does not know (the login identity merged into the same
  // preference) are ignored.
  static AuthUser fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  bool operator==(const AuthUser&) const = default;
};

}  // namespace pdv
