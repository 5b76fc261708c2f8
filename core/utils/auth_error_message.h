#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// The operator's sentence for a failed sign-in step: HTTP statuses of an
// AuthException, TLS, socket, time-out and protocol failures
// (NetworkException), unreadable replies (JSON errors), then a general
// sentence. `companyLogin` selects the wording for a company sign-in.
// `apiBaseUrl` is the configured REST address whose host the certificate
// hint names; nothing means the production configuration's.
std::string authErrorMessage(const std::exception_ptr& error, bool companyLogin = false,
                             std::optional<std::string_view> apiBaseUrl = std::nullopt);

}  // namespace pdv
