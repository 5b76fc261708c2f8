// The inbox media rules: cache file names and size texts, the download's
// file name, MIME and blocked-type helpers, the bubble's duration text and
// preview decoding.

#include <boost/json.hpp>

#include "base/encoding/base64.h"
#include "pdv/display/media_size_text.h"
#include "pdv/inbox/media_bubble_rules.h"
#include "pdv/inbox/media_cache.h"
#include "pdv/inbox/media_download.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// The view borrows the characters of the given string and copies nothing, so that string has to
// outlive every use of the result. The lambdas below meet this by passing their own by-value
// parameters, which live until the call returns. An absent text stays absent and does not become
// an empty view.
std::optional<std::string_view> probeMediaView(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

}  // namespace

void registerInboxMediaEntries(ProbeRegistry& registry) {
  registry.addFunction("formatMediaBytes",
                       [](std::int64_t bytes) { return formatMediaBytes(bytes); });
  registry.addFunction("MediaCache._fileName", [](std::string id, std::optional<std::string> hint) {
    return mediaCacheFileName(id, probeMediaView(hint));
  });
  registry.setRequiredArity("MediaCache._fileName", 1);
  // Headers as an object of lower-case names.
  registry.addFunction("mediaFilenameFrom", [](json::object headers) {
    MediaResponseHeaders list;
    for (const auto& member : headers) {
      // The kind is checked before get_string, which is only meant for string values. A header
      // such as {"content-length": 12} therefore ends in a UsageError.
      if (!member.value().is_string()) {
        throw UsageError("header values are texts");
      }
      // Name and value are copied into strings of their own, in the object's order. Names are not
      // lower-cased here, so the caller must already write them that way.
      list.emplace_back(std::string(member.key()), std::string(member.value().get_string()));
    }
    return mediaFilenameFrom(list);
  });
  registry.addFunction("mediaExtensionForMime", [](std::optional<std::string> mime) {
    return mediaExtensionForMime(probeMediaView(mime));
  });
  registry.addFunction("mediaFilenameHasExtension",
                       [](std::string name) { return mediaFilenameHasExtension(name); });
  registry.addFunction("isBlockedMediaType", [](std::optional<std::string> name) {
    return isBlockedMediaType(probeMediaView(name));
  });
  registry.addFunction("isOpenableMediaPath",
                       [](std::string path) { return isOpenableMediaPath(path); });
  registry.addFunction("MediaBubble._clock",
                       [](double seconds) { return mediaDurationText(seconds); });
  // The decoded bytes as Base64, or null.
  registry.addFunction(
      "MediaBubble._decodeThumbnail", [](std::string text) -> std::optional<std::string> {
        // The test below asks whether decoding gave a result, not how long it is.
        const auto bytes = decodeMediaThumbnail(text);
        return bytes ? std::optional<std::string>(base64Encode(*bytes)) : std::nullopt;
      });
}

}  // namespace pdv::probe
