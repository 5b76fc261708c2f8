/*
 * Normalises typed identities, compares them with a stored user record and converts between the
 * two. Typed and stored text pass through the same normalisation, so case and outer spaces never
 * decide a match. The keys that writeInto sets are the ones matchesStored and fromStored read, so
 * they must change together.
 */
#include "pdv/session/login_identity.h"

#include <glib.h>

#include <optional>

#include "core/utils/text_utils.h"

namespace pdv {

namespace {

// Trimmed and lower-cased in any script, the way the server compares them.
std::string normalise(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  // g_utf8_strdown needs valid UTF-8. Other bytes get only their ASCII letters lowered and are
  // otherwise kept, so such text still compares equal to itself.
  if (!g_utf8_validate(trimmed.data(), static_cast<gssize>(trimmed.size()), nullptr)) {
    std::string out(trimmed);
    for (char& c : out) {
      c = static_cast<char>(g_ascii_tolower(c));
    }
    return out;
  }
  gchar* lowered = g_utf8_strdown(trimmed.data(), static_cast<gssize>(trimmed.size()));
  std::string out(lowered);
  g_free(lowered);
  return out;
}

std::optional<std::string> textAt(const boost::json::object& json, std::string_view key) {
  const boost::json::value* value = json.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return std::string(value->get_string());
}

}  // namespace

EmailIdentity::EmailIdentity(std::string_view text) : email(normalise(text)) {}

CompanyIdentity::CompanyIdentity(std::string_view tenantText, std::string_view usernameText)
    : tenant(normalise(tenantText)), username(normalise(usernameText)) {}

boost::json::object LoginIdentity::toJson() const {
  boost::json::object out;
  if (const auto* c = company()) {
    out["tenant"] = c->tenant;
    out["username"] = c->username;
  } else {
    // The variant holds one of two kinds, so email() is not null once company() is.
    out["email"] = email()->email;
  }
  return out;
}

bool LoginIdentity::matchesStored(const boost::json::object& stored) const {
  const std::optional<std::string> mode = textAt(stored, "login_mode");
  if (const auto* c = company()) {
    // An absent mode also differs from "company", so a record without one never matches a company
    // login.
    if (mode != "company") {
      return false;
    }
    const auto tenant = textAt(stored, "login_tenant");
    const auto username = textAt(stored, "login_username");
    // Stored "Loja " and typed "LOJA" both become "loja" and match; both parts must be present and
    // equal.
    return tenant && username && normalise(*tenant) == c->tenant &&
           normalise(*username) == c->username;
  }
  // A record without a mode is compared as an e-mail login; any other mode is refused.
  if (mode && *mode != "email") {
    return false;
  }
  const auto storedEmail = textAt(stored, "email");
  return storedEmail && normalise(*storedEmail) == email()->email;
}

LoginIdentity LoginIdentity::fromStored(const boost::json::object& stored) {
  // An unknown mode falls through to the e-mail here, although matchesStored would refuse it.
  if (textAt(stored, "login_mode") == "company") {
    return CompanyIdentity(textAt(stored, "login_tenant").value_or(""),
                           textAt(stored, "login_username").value_or(""));
  }
  return EmailIdentity(textAt(stored, "email").value_or(""));
}

void LoginIdentity::writeInto(boost::json::object& stored) const {
  if (const auto* c = company()) {
    stored["login_mode"] = "company";
    stored["login_tenant"] = c->tenant;
    stored["login_username"] = c->username;
  } else {
    // The address itself is not written: readers take it from the record's "email", which has to
    // come from the caller.
    stored["login_mode"] = "email";
  }
}

}  // namespace pdv
