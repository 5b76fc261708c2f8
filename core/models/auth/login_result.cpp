#include "core/models/auth/login_result.h"

#include "core/models/json/record_reader.h"

namespace pdv {

namespace {

boost::json::value textOrNull(const std::optional<std::string>& text) {
  return text ? boost::json::value(*text) : boost::json::value(nullptr);
}

}  // namespace

LoginResult LoginResult::fromJson(const boost::json::object& json) {
  RecordReader r(json, "LoginResult");
  LoginResult out;
  out.tokens = TokenPair::fromJson(json);

  const boost::json::object user = r.mapOr("user");
  RecordReader u(user, "LoginResult.user");
  out.id = u.textOr("id", "");
  out.name = u.textOr("name", "");
  out.email = u.optText("email");
  out.username = u.optText("username");

  const boost::json::object scope = r.mapOr("scope");
  out.tenantId = RecordReader(scope, "LoginResult.scope").optText("tenant_id");

  (void)r.optTexts("roles");
  out.memberships = r.recordsOr<Membership>("memberships");
  return out;
}

boost::json::object LoginResult::describe() const {
  boost::json::object out;
  out["tokens"] = tokens.describe();
  out["id"] = id;
  out["name"] = name;
  out["email"] = textOrNull(email);
  out["username"] = textOrNull(username);
  out["tenantId"] = textOrNull(tenantId);
  boost::json::array list;
  for (const Membership& m : memberships) {
    list.emplace_back(m.describe());
  }
  out["memberships"] = std::move(list);
  return out;
}

}  // namespace pdv
