/*
 * Answers the sign-in, session, password and tenant calls of a terminal from the server's own
 * user, tenant and store rows. A successful login hands out the server's access token together
 * with a numbered refresh token; refresh and tenant switch take such a refresh token and answer
 * with a new pair, while the listing calls ask for the access token. The handlers share one State,
 * which is filled from the sessions file before the routes are registered, so that numbering and
 * earlier sessions carry on after a restart.
 */
#include "tools/standin-server/standin_auth.h"

#include <glib.h>

#include <algorithm>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>

namespace pdv::standin {

namespace {

using boost::json::array;
using boost::json::object;
using boost::json::value;

// Trims blanks at both ends and lowers ASCII letters only, whatever the locale: " LOJA Sul "
// becomes "loja sul", while accented letters keep their case.
std::string lower(std::string_view text) {
  std::string out;
  const auto begin = text.find_first_not_of(" \t\r\n");
  const auto end = text.find_last_not_of(" \t\r\n");
  // Empty or blank text returns here, since substr below would throw for a start of npos.
  if (begin == std::string_view::npos) {
    return out;
  }
  for (char c : text.substr(begin, end - begin + 1)) {
    out.push_back(static_cast<char>(g_ascii_tolower(c)));
  }
  return out;
}

RestResponse message(unsigned status, std::string text) {
  return RestResponse::json(object{{"message", std::move(text)}}, status);
}

const object* bodyOf(const RestRequest& request) {
  return request.json && request.json->is_object() ? &request.json->get_object() : nullptr;
}

}  // namespace

// Owned jointly by the StandinAuth object and each route handler. The server is a plain pointer
// that State does not own, and rows are read from it at each call, so changed rows show at once.
struct StandinAuth::State {
  StandinServer* server = nullptr;
  StandinAuthOptions options;
  // In order of issue, with the tokens read from the sessions file first.
  std::vector<std::string> issued;
  // A revoked token also stays in `issued`; refreshValid looks at both.
  std::set<std::string> revoked;
  std::vector<std::string> recoveries;
  // The number of the last refresh token given out; tokenPair raises it before use, so the first
  // one is 1.
  int counter = 0;

  // The user with the configured id, or the first user row when none is configured; null when
  // there is no match. The pointer leads to the row itself, so use it before the rows are changed.
  const object* user() const {
    for (const value& row : server->rows(ResourceType::users)) {
      if (!row.is_object()) {
        continue;
      }
      if (!options.userId || jsonText(row.get_object(), "id") == *options.userId) {
        return &row.get_object();
      }
    }
    return nullptr;
  }

  std::vector<const object*> tenants() const {
    std::vector<const object*> out;
    for (const value& row : server->rows(ResourceType::tenants)) {
      if (row.is_object()) {
        out.push_back(&row.get_object());
      }
    }
    return out;
  }

  const object* tenant(std::string_view id) const {
    for (const object* t : tenants()) {
      if (jsonText(*t, "id") == id) {
        return t;
      }
    }
    return nullptr;
  }

  array storesOf(std::string_view tenantId) const {
    array out;
    for (const value& row : server->rows(ResourceType::stores)) {
      if (row.is_object() && jsonText(row.get_object(), "tenant_id") == tenantId) {
        out.push_back(object{{"id", jsonText(row.get_object(), "id")},
                             {"name", jsonText(row.get_object(), "name")}});
      }
    }
    return out;
  }

  // The tokens of earlier runs, one JSON line each ({"refresh_token": …});
  // the numbering goes on after the last one. A line that cannot be read
  // is passed over.
  void loadSessions() {
    // Without a file, sessions last only as long as this state.
    if (!options.sessionsFile) {
      return;
    }
    std::ifstream in(*options.sessionsFile);
    const std::string prefix = "standin-refresh-";
    for (std::string line; std::getline(in, line);) {
      boost::system::error_code error;
      const value parsed = boost::json::parse(line, error);
      if (error || !parsed.is_object()) {
        continue;
      }
      const std::string token = jsonText(parsed.get_object(), "refresh_token");
      // rfind from position 0 matches only at the start, so this is a prefix test; a token of
      // another form leaves `digits` empty and is skipped.
      const std::string digits = token.rfind(prefix, 0) == 0 ? token.substr(prefix.size()) : "";
      // At most nine digits keeps std::stoi in range: 999999999 fits a 32-bit int, while ten
      // digits could overflow and throw.
      if (digits.empty() || digits.size() > 9 ||
          digits.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      issued.push_back(token);
      // The maximum, not the last line, sets the numbering: after tokens 7 and 3 the next one is
      // 8, so no number read here is given out again.
      counter = std::max(counter, std::stoi(digits));
    }
  }

  void keepSession(const std::string& refresh) const {
    if (!options.sessionsFile) {
      return;
    }
    // Opened anew for each token in append mode, so earlier lines stay and nothing is held open
    // between logins.
    std::ofstream out(*options.sessionsFile, std::ios::app);
    out << boost::json::serialize(object{{"refresh_token", refresh}}) << '\n';
    out.flush();
    // A failed write is only reported; the login still succeeds and its token works for this run.
    if (!out) {
      std::cerr << "standin: could not keep a session in " << options.sessionsFile->string()
                << "\n";
    }
  }

  // The access token is the same in every pair; only the refresh token is new. It is remembered
  // and written to the file before the reply is built.
  object tokenPair() {
    std::string refresh = "standin-refresh-" + std::to_string(++counter);
    issued.push_back(refresh);
    keepSession(refresh);
    return object{{"access_token", server->token()},
                  {"refresh_token", refresh},
                  {"token_type", "bearer"},
                  {"expires_in", options.expiresIn}};
  }

  bool refreshValid(const std::string& token) const {
    return std::find(issued.begin(), issued.end(), token) != issued.end() &&
           !revoked.contains(token);
  }

  bool authorized(const RestRequest& request) const {
    return request.bearerToken() == server->token();
  }

  // Whether the typed identity is the demo user's: its e-mail, or the
  // company login (a tenant's slug and the user name).
  bool identityMatches(const object& body, const object& u) const {
    // The presence of "email" picks the way of login, even if its text is empty; tenant and
    // username are then not looked at.
    if (body.contains("email")) {
      return lower(jsonText(body, "email")) == lower(jsonText(u, "email"));
    }
    const std::string slug = lower(jsonText(body, "tenant"));
    if (lower(jsonText(body, "username")) != lower(jsonText(u, "username"))) {
      return false;
    }
    const std::vector<const object*> all = tenants();
    // The slug may be that of any served tenant, since the demo user belongs to all of them.
    return std::any_of(all.begin(), all.end(),
                       [&](const object* t) { return lower(jsonText(*t, "slug")) == slug; });
  }

  RestResponse login(const RestRequest& request) {
    const object* body = bodyOf(request);
    // An incomplete form is answered 400 before any credentials are compared.
    if (body == nullptr || jsonText(*body, "password").empty()) {
      return message(400, "Informe o usuário e a senha");
    }
    const object* u = user();
    // An absent user, a wrong identity and a wrong password share one answer. The password must
    // match exactly, whereas identities are compared trimmed and without regard to case.
    if (u == nullptr || !identityMatches(*body, *u) ||
        jsonText(*body, "password") != options.password) {
      return message(401, "Credenciais inválidas");
    }
    // Issued only after all checks, because this call already records a session.
    object reply = tokenPair();
    reply["user"] = object{{"id", jsonText(*u, "id")},
                           {"name", jsonText(*u, "name")},
                           {"email", jsonText(*u, "email")},
                           {"username", jsonText(*u, "username")}};
    array memberships;
    std::string scoped;
    for (const object* t : tenants()) {
      const std::string id = jsonText(*t, "id");
      // The session starts in the first tenant that has an id; without one, "tenant_id" is sent as
      // null further down.
      if (scoped.empty()) {
        scoped = id;
      }
      // One membership per tenant, each as admin; tenant "t1" gets the permission id "perm-t1".
      memberships.push_back(object{{"permission_id", "perm-" + id},
                                   {"kind", "tenant"},
                                   {"tenant_id", id},
                                   {"tenant_name", jsonText(*t, "name")},
                                   {"roles", array{"admin"}}});
    }
    reply["scope"] = object{{"tenant_id", scoped.empty() ? value(nullptr) : value(scoped)}};
    reply["memberships"] = std::move(memberships);
    return RestResponse::json(std::move(reply));
  }

  RestResponse refresh(const RestRequest& request) {
    const object* body = bodyOf(request);
    if (body == nullptr || !refreshValid(jsonText(*body, "refresh_token"))) {
      return message(401, "Sessão expirada");
    }
    return RestResponse::json(tokenPair());
  }

  RestResponse switchTenant(const RestRequest& request) {
    const object* body = bodyOf(request);
    if (body == nullptr || !refreshValid(jsonText(*body, "refresh_token"))) {
      return message(401, "Sessão expirada");
    }
    // Checked after the refresh token, so an expired session gets 401 even when the tenant is
    // unknown too. The new pair does not name the tenant.
    if (tenant(jsonText(*body, "tenant_id")) == nullptr) {
      return message(403, "Sem acesso a esta empresa");
    }
    return RestResponse::json(tokenPair());
  }

  RestResponse permissions(const RestRequest& request) const {
    if (!authorized(request)) {
      return message(401, "Unauthorized");
    }
    // Without "q" every tenant is listed; an id that matches none gives an empty list, not an
    // error.
    const std::string wanted = request.queryValue("q").value_or("");
    array items;
    for (const object* t : tenants()) {
      const std::string id = jsonText(*t, "id");
      if (wanted.empty() || id == wanted) {
        items.push_back(object{{"tenant_id", id}, {"stores", storesOf(id)}});
      }
    }
    return RestResponse::json(object{{"items", std::move(items)}});
  }

  RestResponse stores(const RestRequest& request) const {
    if (!authorized(request)) {
      return message(401, "Unauthorized");
    }
    array items;
    for (const value& row : server->rows(ResourceType::stores)) {
      if (row.is_object()) {
        items.push_back(object{{"id", jsonText(row.get_object(), "id")},
                               {"name", jsonText(row.get_object(), "name")}});
      }
    }
    return RestResponse::json(object{{"items", std::move(items)}});
  }

  RestResponse tenantList(const RestRequest& request) const {
    if (!authorized(request)) {
      return message(401, "Unauthorized");
    }
    // strtoll yields 0 for text that is no number, and the maximum lifts that and negative values
    // to 1, so "abc" and "-3" both mean the first page. The limit is treated alike, which also
    // keeps the division below from dividing by zero.
    const std::int64_t page = std::max<std::int64_t>(
        1, std::strtoll(request.queryValue("page").value_or("1").c_str(), nullptr, 10));
    const std::int64_t limit = std::max<std::int64_t>(
        1, std::strtoll(request.queryValue("limit").value_or("60").c_str(), nullptr, 10));
    const std::string name = lower(request.queryValue("name").value_or(""));
    std::vector<const object*> matching;
    for (const object* t : tenants()) {
      // Matches any part of the name, regardless of ASCII case.
      if (name.empty() || lower(jsonText(*t, "name")).find(name) != std::string::npos) {
        matching.push_back(t);
      }
    }
    const auto total = static_cast<std::int64_t>(matching.size());
    // Rounds up: 125 tenants at 60 a page give 184 / 60 = 3 pages. No match gives 0, raised to 1
    // so that there is always a first page.
    const std::int64_t pages = std::max<std::int64_t>(1, (total + limit - 1) / limit);
    array items;
    // Page 3 of those 125 runs from index 120 to 124; page 4 would start at 180, past the end, and
    // comes back empty.
    for (std::int64_t i = (page - 1) * limit; i < std::min(total, page * limit); ++i) {
      items.push_back(object{{"id", jsonText(*matching[static_cast<std::size_t>(i)], "id")},
                             {"name", jsonText(*matching[static_cast<std::size_t>(i)], "name")}});
    }
    return RestResponse::json(
        object{{"items", std::move(items)}, {"meta", object{{"page", page}, {"pages", pages}}}});
  }

  RestResponse forgotPassword(const RestRequest& request) {
    const object* body = bodyOf(request);
    if (body == nullptr || jsonText(*body, "email").empty()) {
      return message(400, "Informe o e-mail");
    }
    // Kept as typed, for a test to read through recoveryRequests; the answer is the same whether
    // or not a user has that e-mail.
    recoveries.push_back(jsonText(*body, "email"));
    return RestResponse::json(object{{"ok", true}});
  }

  // Only answers and changes no state: login goes on comparing with options.password.
  RestResponse resetPassword(const RestRequest& request) const {
    const object* body = bodyOf(request);
    if (body == nullptr || jsonText(*body, "token") != options.resetToken) {
      return message(400, "Link de recuperação inválido ou expirado");
    }
    if (jsonText(*body, "password").size() < 8) {
      return message(400, "A senha deve ter no mínimo 8 caracteres");
    }
    return RestResponse::json(object{{"ok", true}});
  }
};

StandinAuth::StandinAuth(StandinServer& server, StandinAuthOptions options)
    : state_(std::make_shared<State>()) {
  state_->server = &server;
  state_->options = std::move(options);
  // Needs the options for the file's path, and runs before the routes exist so that no new token
  // can take a number already used.
  state_->loadSessions();
  // The handlers capture this pointer instead of `this`, so they keep working after the
  // StandinAuth object is gone; the server itself must still be there.
  std::shared_ptr<State> state = state_;
  server.handleRest("POST", "/auth/login",
                    [state](const RestRequest& r) { return state->login(r); });
  server.handleRest("POST", "/auth/refresh",
                    [state](const RestRequest& r) { return state->refresh(r); });
  server.handleRest("POST", "/auth/switch",
                    [state](const RestRequest& r) { return state->switchTenant(r); });
  server.handleRest("POST", "/auth/forgot-password",
                    [state](const RestRequest& r) { return state->forgotPassword(r); });
  server.handleRest("POST", "/auth/reset-password",
                    [state](const RestRequest& r) { return state->resetPassword(r); });
  server.handleRest("GET", "/users/me/permissions",
                    [state](const RestRequest& r) { return state->permissions(r); });
  server.handleRest("GET", "/stores", [state](const RestRequest& r) { return state->stores(r); });
  server.handleRest("GET", "/tenants",
                    [state](const RestRequest& r) { return state->tenantList(r); });
}

const std::vector<std::string>& StandinAuth::issuedRefreshTokens() const {
  return state_->issued;
}

void StandinAuth::revokeRefreshTokens() {
  // Covers the tokens issued so far, those from the sessions file included; a later login gets a
  // token that is valid again.
  state_->revoked.insert(state_->issued.begin(), state_->issued.end());
}

const std::vector<std::string>& StandinAuth::recoveryRequests() const {
  return state_->recoveries;
}

std::optional<std::string> StandinAuth::passwordFromEnvironment() {
  const char* value = std::getenv("STANDIN_DEMO_PASSWORD");
  // A variable set to nothing counts as not set, so the caller sees one case for both.
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

}  // namespace pdv::standin
