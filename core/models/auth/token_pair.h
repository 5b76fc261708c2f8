#pragma once

#include <boost/json/object.hpp>
#include <cstdint>
#include <string>

namespace pdv {

// The tokens of a login, refresh or tenant-switch reply. The reader is
// tolerant (a missing token reads as empty) so that the session code can tell
// the operator what went wrong; a pair with an empty token is never a usable
// sign-in: callers go through ensureComplete() before keeping it.
//
// Tokens are secrets: no writer, and describe() masks them.
struct TokenPair {
  std::string accessToken;
  std::string refreshToken;
  std::int64_t expiresIn = 0;  // seconds

  static TokenPair fromJson(const boost::json::object& json);

  bool isComplete() const { return !accessToken.empty() && !refreshToken.empty(); }
  // Throws AppException (code SIGN_IN_TOKENS_MISSING) when a token is empty.
  void ensureComplete() const;

  // Fields for developer views: a token shows as "" or as kMaskedToken.
  boost::json::object describe() const;
};

inline constexpr const char* kMaskedToken = "<redacted>";

}  // namespace pdv
