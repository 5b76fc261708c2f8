#pragma once
// The identity an operator types at sign-in: an e-mail address, or a
// company login (the company's short name and a user name). It is sent at
// sign-in, kept with the stored session so an offline sign-in can compare a
// typed identity with the stored one, and rebuilt from it on restore.

#include <boost/json/object.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace pdv {

struct EmailIdentity {
  // Trimmed and in lower case.
  explicit EmailIdentity(std::string_view email);
  std::string email;
  bool operator==(const EmailIdentity&) const = default;
};

struct CompanyIdentity {
  // Both trimmed and in lower case.
  CompanyIdentity(std::string_view tenant, std::string_view username);
  std::string tenant;
  std::string username;
  bool operator==(const CompanyIdentity&) const = default;
};

class LoginIdentity {
 public:
  LoginIdentity(EmailIdentity identity) : value_(std::move(identity)) {}      // NOLINT
  LoginIdentity(CompanyIdentity identity) : value_(std::move(identity)) {}    // NOLINT

  bool isCompany() const { return std::holds_alternative<CompanyIdentity>(value_); }
  // Null when the identity is the other kind.
  const EmailIdentity* email() const { return std::get_if<EmailIdentity>(&value_); }
  const CompanyIdentity* company() const { return std::get_if<CompanyIdentity>(&value_); }

  // {"email": …} or {"tenant": …, "username": …}, in that order.
  boost::json::object toJson() const;
  // Whether this is the identity of the stored user record ("login_mode",
  // "login_tenant", "login_username", "email"); an absent value never
  // matches.
  bool matchesStored(const boost::json::object& storedUser) const;
  // "login_mode" "company": the company login of the record; otherwise the
  // record's e-mail (absent values read as empty text).
  static LoginIdentity fromStored(const boost::json::object& storedUser);
  // Adds "login_mode" and, for a company login, "login_tenant" and
  // "login_username" to a stored user record.
  void writeInto(boost::json::object& storedUser) const;

  bool operator==(const LoginIdentity&) const = default;

 private:
  std::variant<EmailIdentity, CompanyIdentity> value_;
};

}  // namespace pdv
