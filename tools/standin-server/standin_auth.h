#pragma once
// The sign-in REST API of the stand-in server, backed by its fixture rows
// (users, tenants, stores): /auth/login, /auth/refresh, /auth/switch,
// /auth/forgot-password, /auth/reset-password, /users/me/permissions,
// /stores and /tenants.
//
// The demo user's password is a setting of the server (a command-line
// option or an environment variable of the executable, a field here);
// nothing in the application knows it. Access tokens are the server's
// accepted bearer token, so a signed-in terminal can open the WebSocket;
// refresh tokens are issued per sign-in and can be revoked. With a sessions
// file the refresh tokens issued are kept in it, one a line, and a server
// started again on it still accepts them, as a real server keeps its
// sessions: a terminal restarted beside it stays signed in.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/standin-server/standin_server.h"

namespace pdv::standin {

struct StandinAuthOptions {
  // Required: without a password nobody can sign in.
  std::string password;
  // The user of the users fixture that signs in (its e-mail, or the
  // company login <tenant slug>/<username>); the first user when empty.
  std::optional<std::string> userId = std::nullopt;
  // Lifetime of issued access tokens, in seconds.
  std::int64_t expiresIn = 3600;
  // The token a password reset accepts.
  std::string resetToken = "standin-reset-token";
  // Where the refresh tokens issued are kept across runs; none keeps them
  // in memory only.
  std::optional<std::filesystem::path> sessionsFile = std::nullopt;
};

class StandinAuth {
 public:
  // Registers the endpoints on `server` (which must outlive this object's
  // handlers: they hold the shared state, not the server).
  StandinAuth(StandinServer& server, StandinAuthOptions options);

  // Refresh tokens issued so far, in order (tests revoke or reuse them).
  const std::vector<std::string>& issuedRefreshTokens() const;
  // A revoked refresh token is refused with 401.
  void revokeRefreshTokens();
  // Password-recovery requests received (e-mails), in order.
  const std::vector<std::string>& recoveryRequests() const;

  // The demo user's password from the environment variable
  // STANDIN_DEMO_PASSWORD, or nothing.
  static std::optional<std::string> passwordFromEnvironment();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace pdv::standin
