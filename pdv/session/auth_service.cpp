/*
 * Builds the requests of the sign-in API, sends them and turns the replies into the session's
 * models. Each operation takes the same path: jsonPost or bearerGet makes the request, exchange
 * sends it, ensureOk checks the status, and the operations with a result then pass the body
 * through objectBody to a conversion. The status comes first, so a failed reply is never converted
 * as if it were a result. Calls share just the base address and the HTTP client, which no method
 * here changes after construction.
 */
#include "pdv/session/auth_service.h"

#include <glib.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <map>

#include "core/exceptions/auth_exception.h"
#include "core/models/json/json_format_error.h"
#include "core/net/soup_http_client.h"
#include "core/providers/core_providers.h"
#include "core/providers/time_providers.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Percent-encodes everything except letters, digits and "-._~", so a value can't end its parameter
// or start another: "São & Cia" becomes "S%C3%A3o%20%26%20Cia".
std::string queryValue(std::string_view text) {
  // The view need not end in a NUL, which GLib expects, hence the temporary string. The result is
  // a new GLib allocation, copied and then released with g_free.
  char* escaped = g_uri_escape_string(std::string(text).c_str(), nullptr, FALSE);
  std::string out(escaped);
  g_free(escaped);
  return out;
}

// Appends the pairs in the given order, "?" before the first and "&" before the rest: page=2 and
// name="a b" give "?page=2&name=a%20b". Only values are escaped, so keys must be URL-safe already,
// and the address must not carry a query of its own. An empty list leaves the address unchanged.
std::string withQuery(std::string url,
                      const std::vector<std::pair<std::string, std::string>>& query) {
  char separator = '?';
  for (const auto& [key, value] : query) {
    url += separator;
    url += key;
    url += '=';
    url += queryValue(value);
    separator = '&';
  }
  return url;
}

// The body is serialised here, so the request owns its text and doesn't depend on the JSON object
// while it is being sent.
HttpRequest jsonPost(std::string url, const boost::json::object& body) {
  HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  request.body = boost::json::serialize(body);
  request.contentType = "application/json";
  request.timeout = AuthService::kTimeout;
  return request;
}

// The token goes into the header and not the address, and the request has no body.
HttpRequest bearerGet(std::string url, const std::string& accessToken) {
  HttpRequest request;
  request.method = "GET";
  request.url = std::move(url);
  request.headers.emplace_back("Authorization", "Bearer " + accessToken);
  request.timeout = AuthService::kTimeout;
  return request;
}

// Redirect codes count as failures too: 204 passes, 304 throws. The server's message is taken from
// the raw body, which has not been parsed at this point.
void ensureOk(const HttpResponse& response, const char* failure) {
  if (response.status >= 200 && response.status <= 299) {
    return;
  }
  throw AuthException(failure, response.status,
                      AuthException::serverMessageFromBody(response.body));
}

// A success body must be a JSON object; anything else is a format error for
// the caller.
boost::json::object objectBody(const HttpResponse& response) {
  // Malformed text, an empty body included, makes parse itself throw; the check below handles
  // valid JSON of another kind, such as a list. Operations that expect no content must therefore
  // not call this function.
  boost::json::value parsed = boost::json::parse(response.body);
  if (!parsed.is_object()) {
    throw JsonFormatError("AuthService: the reply is not a JSON object");
  }
  // get_object gives a reference into the local value, so without the move the whole object would
  // be copied.
  return std::move(parsed.get_object());
}

// Takes the client by value: the coroutine's own copy of the pointer keeps it alive until the
// reply arrives, whoever else lets go of it.
Task<HttpResponse> exchange(std::shared_ptr<HttpClient> http, HttpRequest request) {
  co_return co_await http->send(std::move(request));
}

}  // namespace

// An absent or null list reads as no stores, while a value of another type is an error. Inside the
// list an element that is not an object fails the whole conversion, but an object without a text
// "id" is just passed over.
std::vector<AuthStore> storesFromJsonList(const boost::json::value* list) {
  std::vector<AuthStore> out;
  if (list == nullptr || list->is_null()) {
    return out;
  }
  if (!list->is_array()) {
    throw JsonFormatError("AuthStore list: not a JSON list");
  }
  // Maps a store id to its index in the result. Indexes stay valid when the vector grows, where
  // pointers to its elements would not.
  std::map<std::string, std::size_t> places;
  for (const boost::json::value& element : list->get_array()) {
    if (!element.is_object()) {
      throw JsonFormatError("AuthStore list: an element is not a JSON object");
    }
    const boost::json::object& item = element.get_object();
    const boost::json::value* id = item.if_contains("id");
    if (id == nullptr || !id->is_string()) {
      continue;
    }
    std::string name;
    if (const boost::json::value* n = item.if_contains("name"); n != nullptr && n->is_string()) {
      name = std::string(n->get_string());
    }
    const std::string key(id->get_string());
    // For a/"X", b/"Y", a/"Z" the result is a/"Z", b/"Y": the order of first appearance holds and
    // the last name wins. A repeat without a text name leaves the store with an empty one.
    if (auto it = places.find(key); it != places.end()) {
      out[it->second].name = std::move(name);
      continue;
    }
    places.emplace(key, out.size());
    out.push_back(AuthStore{key, std::move(name)});
  }
  return out;
}

AuthService::AuthService(std::string apiBaseUrl, std::shared_ptr<HttpClient> http)
    : apiBaseUrl_(std::move(apiBaseUrl)), http_(std::move(http)) {}

// The identity supplies the first keys, either "email" or "tenant" and "username"; the password
// and the fixed scope and app are added to the same object.
Task<LoginResult> AuthService::login(LoginIdentity identity, std::string password) {
  boost::json::object body = identity.toJson();
  body["password"] = std::move(password);
  body["scope"] = "tenant";
  body["app"] = "pdv";
  // Copied into the coroutine frame before the wait; once the reply is in, this method reads no
  // member.
  std::shared_ptr<HttpClient> http = http_;
  HttpRequest request = jsonPost(apiBaseUrl_ + "/auth/login", body);
  const HttpResponse response = co_await exchange(http, std::move(request));
  ensureOk(response, "Login failed");
  co_return LoginResult::fromJson(objectBody(response));
}

// Authenticates with the refresh token in the body and sends no access token, so it can be called
// after the access token has expired.
Task<TokenPair> AuthService::refresh(std::string refreshToken) {
  boost::json::object body;
  body["refresh_token"] = std::move(refreshToken);
  std::shared_ptr<HttpClient> http = http_;
  HttpRequest request = jsonPost(apiBaseUrl_ + "/auth/refresh", body);
  const HttpResponse response = co_await exchange(http, std::move(request));
  ensureOk(response, "Token refresh failed");
  co_return TokenPair::fromJson(objectBody(response));
}

// Like refresh, this needs the refresh token and not the access token; the tenant id names the
// target of the new pair.
Task<TokenPair> AuthService::switchTenant(std::string refreshToken, std::string tenantId) {
  boost::json::object body;
  body["refresh_token"] = std::move(refreshToken);
  body["tenant_id"] = std::move(tenantId);
  std::shared_ptr<HttpClient> http = http_;
  HttpRequest request = jsonPost(apiBaseUrl_ + "/auth/switch", body);
  const HttpResponse response = co_await exchange(http, std::move(request));
  ensureOk(response, "Tenant switch failed");
  co_return TokenPair::fromJson(objectBody(response));
}

// Looks for the tenant's own permission item first and asks /stores only when no item matches. A
// matching item settles the answer even when its "stores" is absent or empty: the result is then
// an empty list, without a second request.
Task<std::vector<AuthStore>> AuthService::getMyStores(std::string accessToken,
                                                      std::string tenantId) {
  constexpr const char* kFailure = "Failed to load stores";
  std::shared_ptr<HttpClient> http = http_;
  const std::string limit = std::to_string(kStoreLimit);
  HttpRequest permissions = bearerGet(
      withQuery(apiBaseUrl_ + "/users/me/permissions",
                {{"kind", "tenant"}, {"q", tenantId}, {"limit", limit}}),
      accessToken);
  HttpResponse response = co_await exchange(http, std::move(permissions));
  ensureOk(response, kFailure);
  {
    const boost::json::object body = objectBody(response);
    const boost::json::value* items = body.if_contains("items");
    // An absent or null "items" leads on to /stores; one that is not a list is an error.
    if (items != nullptr && !items->is_null()) {
      if (!items->is_array()) {
        throw JsonFormatError("Permissions: \"items\" is not a JSON list");
      }
      for (const boost::json::value& element : items->get_array()) {
        if (!element.is_object()) {
          continue;
        }
        const boost::json::object& item = element.get_object();
        const boost::json::value* tenant = item.if_contains("tenant_id");
        // The query sends the tenant id as a search text, so the item is accepted only on an exact
        // match of "tenant_id".
        if (tenant != nullptr && tenant->is_string() && tenant->get_string() == tenantId) {
          co_return storesFromJsonList(item.if_contains("stores"));
        }
      }
    }
  }
  // This request names no tenant; the access token is the only thing in it that depends on the
  // session.
  HttpRequest stores =
      bearerGet(withQuery(apiBaseUrl_ + "/stores", {{"limit", limit}}), accessToken);
  response = co_await exchange(http, std::move(stores));
  ensureOk(response, kFailure);
  const boost::json::object body = objectBody(response);
  co_return storesFromJsonList(body.if_contains("items"));
}

// The page number is sent and also handed to the conversion of the reply. Page 2 with the name "
// Loja " asks for "?page=2&limit=60&name=Loja".
Task<TenantPage> AuthService::getReachableTenants(std::string accessToken, std::int64_t page,
                                                  std::optional<std::string> name) {
  std::vector<std::pair<std::string, std::string>> query{
      {"page", std::to_string(page)}, {"limit", std::to_string(kTenantPageSize)}};
  if (name) {
    const std::string_view trimmed = trimUnicodeSpace(*name);
    if (!trimmed.empty()) {
      query.emplace_back("name", std::string(trimmed));
    }
  }
  std::shared_ptr<HttpClient> http = http_;
  HttpRequest request = bearerGet(withQuery(apiBaseUrl_ + "/tenants", query), accessToken);
  const HttpResponse response = co_await exchange(http, std::move(request));
  ensureOk(response, "Failed to load tenants");
  co_return TenantPage::fromJson(objectBody(response), page);
}

// Success is judged by the status alone and the body is not read, so an empty reply is fine.
Task<void> AuthService::requestPasswordRecovery(std::string email) {
  boost::json::object body;
  body["email"] = std::move(email);
  body["audience"] = "tenant";
  std::shared_ptr<HttpClient> http = http_;
  HttpRequest request = jsonPost(apiBaseUrl_ + "/auth/forgot-password", body);
  const HttpResponse response = co_await exchange(http, std::move(request));
  ensureOk(response, "Password recovery request failed");
}

// Both parameters are strings, with the password first: swapped arguments would compile and send
// each under the other's key.
Task<void> AuthService::confirmPasswordReset(std::string newPassword, std::string token) {
  boost::json::object body;
  body["token"] = std::move(token);
  body["password"] = std::move(newPassword);
  std::shared_ptr<HttpClient> http = http_;
  HttpRequest request = jsonPost(apiBaseUrl_ + "/auth/reset-password", body);
  const HttpResponse response = co_await exchange(http, std::move(request));
  ensureOk(response, "Password reset failed");
}

const Provider<std::shared_ptr<AuthService>> authServiceProvider{
    "authServiceProvider", [](Ref& ref) {
      const AppConfig& config = ref.watch(appConfigProvider);
      return std::make_shared<AuthService>(
          config.syncConfig.apiBaseUrl,
          std::make_shared<SoupHttpClient>(ref.watch(schedulerProvider)));
    }};

}  // namespace pdv
