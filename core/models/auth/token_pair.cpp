#include "core/models/auth/token_pair.h"

#include "core/exceptions/app_exception.h"
#include "core/models/json/record_reader.h"

namespace pdv {

namespace {

const char* masked(const std::string& token) {
  return token.empty() ? "" : kMaskedToken;
}

}  // namespace

TokenPair TokenPair::fromJson(const boost::json::object& json) {
  RecordReader r(json, "TokenPair");
  TokenPair out;
  out.accessToken = r.textOr("access_token", "");
  out.refreshToken = r.textOr("refresh_token", "");
  (void)r.optText("token_type");
  out.expiresIn = r.integerOr("expires_in", 0);
  return out;
}

void TokenPair::ensureComplete() const {
  if (!isComplete()) {
    throw AppException(
        "O servidor de acesso não enviou as credenciais da sessão. Tente entrar "
        "novamente.",
        "SIGN_IN_TOKENS_MISSING");
  }
}

boost::json::object TokenPair::describe() const {
  boost::json::object out;
  out["accessToken"] = masked(accessToken);
  out["refreshToken"] = masked(refreshToken);
  out["expiresIn"] = expiresIn;
  return out;
}

}  // namespace pdv
