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
// characters is percent-encoded, so no value can add a segment or start a
// query. Nothing for "." and "..": every URI reader removes such a segment,
// encoded as "%2E" or not, so it cannot travel as a value; nothing for an
// empty value either, which is no segment at all.
std::optional<std::string> escapeUriPathSegment(std::string_view text);

// `url` with its query replaced by `query`, each key and value
// percent-encoded, in the given order (an empty list leaves no query). Built
// with GLib's URI functions; nothing when `url` is not an absolute address.
std::optional<std::string> withUriQuery(
    std::string_view url, const std::vector<std::pair<std::string, std::string>>& query);

// https, or plain http to a loopback host (127.0.0.0/8, ::1, localhost),
// which only a local test server can answer.
bool isHttpsOrLoopbackAddress(std::string_view url);

}  // namespace pdv
