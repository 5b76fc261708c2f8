#pragma once
// Building request addresses from outside values, and the one rule on which
// addresses may carry a session's token.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pdv {

// `text` as exactly one path segment: everything but the unreserved
// characters is percent-encoded, and a segment of dots only ("." or "..")
// has its dots encoded too, so no value can climb out of its place or
// start a query.
std::string escapeUriPathSegment(std::string_view text);

// `url` with its query replaced by `query`, each key and value
// percent-encoded, in the given order (an empty list leaves no query). Built
// with GLib's URI functions; nothing when `url` is not an absolute address.
std::optional<std::string> withUriQuery(
    std::string_view url, const std::vector<std::pair<std::string, std::string>>& query);

// https, or plain http to a loopback host (127.0.0.0/8, ::1, localhost),
// which only a local test server can answer.
bool isHttpsOrLoopbackAddress(std::string_view url);

}  // namespace pdv
